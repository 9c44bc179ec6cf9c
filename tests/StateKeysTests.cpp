/*
 * Pins the spelling of each state key and the lookups from a key back to its index, then checks
 * that the processor's parameters carry the IDs of ParameterIds::all in the same order. Every
 * expectation is a literal text or index, so a renamed key, a changed range or a reordered
 * parameter fails here.
 */
#include "processor/ParameterIds.h"
#include "processor/StateKeys.h"
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

// Saved states from hosts' projects are read by these spellings: a key that changes loses data.
TEST (StateKeys, SpellIndexedKeysAsTheSavedStatesDo)
{
    struct Case
    {
        const juce::Identifier& key;
        const char* text;
    };

    const Case cases[] = { { StateKeys::fader (0), "fader0" },
                           { StateKeys::fader (63), "fader63" },
                           { StateKeys::lock (10), "lock10" },
                           { StateKeys::dots (63), "dots63" },
                           { StateKeys::ccStates (33), "CCstates33" },
                           { StateKeys::fastPresetState (15), "fastPresetState15" },
                           { StateKeys::fastPresetNameAssigned (0), "fastPresetNameAssigned0" },
                           { StateKeys::fastPresetIsSelected (7), "fastPresetIsSelected7" },
                           { StateKeys::loopRangeMin, "LoopRangeMin" },
                           { StateKeys::loopRangeMax, "LoopRangeMax" },
                           { StateKeys::channelSelector, "comboChannelChangeSelector" },
                           { StateKeys::fastPresetCount, "ComboBoxFastArraySize" } };

    // Compares as text through toString, so a mismatch prints both spellings.
    for (const auto& c : cases)
        EXPECT_EQ (c.key.toString(), juce::String (c.text));

    // The slot list starts with a capital letter, unlike the indexed keys in the table, and its
    // index here, 120, lies past the last step index 63.
    EXPECT_EQ (StateKeys::fastPresetList (120).toString(), "FastPresetList120");
}

TEST (StateKeys, FindTheIndexOfEveryKeyAndNoneOfAnother)
{
    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        EXPECT_EQ (StateKeys::faderIndex (StateKeys::fader (i)), i);
        EXPECT_EQ (StateKeys::dotsIndex (StateKeys::dots (i)), i);
        // A fader key asked of dotsIndex gives -1, so each lookup matches only its own prefix.
        EXPECT_EQ (StateKeys::dotsIndex (StateKeys::fader (i)), -1);
    }

    for (int i = 0; i < StateKeys::numActions; ++i)
        EXPECT_EQ (StateKeys::ccStatesIndex (StateKeys::ccStates (i)), i);

    // Keys made from text elsewhere are the same identifiers.
    EXPECT_EQ (StateKeys::faderIndex (juce::Identifier ("fader17")), 17);
    // fader64 is one past the last step, so the lookup checks the number's range and not only the
    // prefix.
    EXPECT_EQ (StateKeys::faderIndex (juce::Identifier ("fader64")), -1);
    EXPECT_EQ (StateKeys::ccStatesIndex (StateKeys::lock (3)), -1);
}

TEST (ParameterIds, NameEveryParameterOfTheLayoutInOrder)
{
    TorvaneAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    // An assertion, so that the loop below never indexes past the shorter of the two lists.
    ASSERT_EQ ((size_t) parameters.size(), ParameterIds::all.size());

    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
    {
        // The cast yields nullptr for a parameter without an ID, which ends the test at the
        // assertion below.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[(int) i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, juce::String (ParameterIds::all[i]));
    }
}
