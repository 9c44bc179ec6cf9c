/*
 * Checks the audio state view, the copy of tree values that the audio thread reads, against the
 * value tree. It starts at zero and follows writes, undo, redo, removal and a restore made on
 * another thread; it ignores the same keys inside preset children, reads zero outside its indices,
 * and turns malformed stored values into the numbers a table of cases lists. Each test writes
 * through the tree and reads the view right after, so the view must be current as soon as a write
 * returns.
 */
#include "StateTestData.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace state_test_data;

/** The view against the tree, key by key, with JUCE's own conversions of well-formed values. */
void expectViewMatchesTree (const TorvaneAudioProcessor& processor)
{
    // The expected values come from juce::var's own conversions, so this comparison covers only
    // well-formed values; malformed ones are checked by the table of cases.
    const auto& view = processor.getAudioStateView();
    const auto& state = processor.parameters.state;

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        EXPECT_FLOAT_EQ (view.getFader (i), (float) state[StateKeys::fader (i)]) << "fader " << i;
        EXPECT_EQ (view.getDot (i), (bool) state[StateKeys::dots (i)]) << "dots " << i;
    }

    for (int i = 0; i < StateKeys::numActions; ++i)
        EXPECT_EQ (view.getControllerForAction (i), (int) state[StateKeys::ccStates (i)]) << "CC " << i;

    EXPECT_EQ (view.getChannelSelector(), (int) state[StateKeys::channelSelector]);
}

TEST (StateView, OfAFreshProcessorReadsZero)
{
    TorvaneAudioProcessor processor;
    const auto& view = processor.getAudioStateView();

    EXPECT_EQ (view.getFader (0), 0.0f);
    EXPECT_FALSE (view.getDot (63));
    EXPECT_EQ (view.getControllerForAction (33), 0);
    EXPECT_EQ (view.getChannelSelector(), 0);
    expectViewMatchesTree (processor);
}

TEST (StateView, FollowsWritesUndoAndRedo)
{
    TorvaneAudioProcessor processor;
    auto& state = processor.parameters.state;
    auto& undo = processor.undoManager;
    const auto& view = processor.getAudioStateView();

    // Two transactions: the first sets fader 3 to 0.25 and dot 3, the second fader 3 to 0.75. The
    // CC and channel writes bypass the undo manager, so undo leaves them as they are.
    undo.beginNewTransaction();
    state.setProperty (StateKeys::fader (3), 0.25, &undo);
    state.setProperty (StateKeys::dots (3), true, &undo);
    undo.beginNewTransaction();
    state.setProperty (StateKeys::fader (3), 0.75, &undo);
    state.setProperty (StateKeys::ccStates (2), 64, nullptr);
    state.setProperty (StateKeys::channelSelector, 17, nullptr);

    const auto expectStep3 = [&] (float level, bool dot)
    {
        EXPECT_FLOAT_EQ (view.getFader (3), level);
        EXPECT_EQ (view.getDot (3), dot);
        expectViewMatchesTree (processor);
    };

    expectStep3 (0.75f, true);
    EXPECT_EQ (view.getControllerForAction (2), 64);
    EXPECT_EQ (view.getChannelSelector(), 17);

    // The first undo takes fader 3 back to 0.25 with the dot still set; the second undoes the
    // whole first transaction, back to 0 and false.
    undo.undo();
    expectStep3 (0.25f, true);
    undo.undo();
    expectStep3 (0.0f, false);
    undo.redo();
    expectStep3 (0.25f, true);
    undo.redo();
    expectStep3 (0.75f, true);

    // A removed key reads as zero, not as its last value.
    state.removeProperty (StateKeys::fader (3), nullptr);
    expectStep3 (0.0f, true);
}

TEST (StateView, FollowsEveryKeyAndARestoreFromAnotherThread)
{
    TorvaneAudioProcessor source;
    setEveryKey (source);
    expectViewMatchesTree (source);

    TorvaneAudioProcessor processor;
    const auto block = saveState (source);
    // The restore runs on its own thread and is joined before the checks, so the view must be
    // current once setStateInformation returns.
    std::thread ([&] { processor.setStateInformation (block.getData(), (int) block.getSize()); }).join();

    expectViewMatchesTree (processor);
    const auto& view = processor.getAudioStateView();
    // setEveryKey wrote fader 4 as (4 * 7) % 11 / 10 = 0.6, and dot 5 as true since 5 % 4 == 1.
    EXPECT_FLOAT_EQ (view.getFader (4), 0.6f);
    EXPECT_TRUE (view.getDot (5));
    EXPECT_EQ (view.getControllerForAction (33), (33 * 5) % 128);
    EXPECT_EQ (view.getChannelSelector(), 5);

    // A restore that lacks the keys brings the view back to zero.
    TorvaneAudioProcessor freshProcessor;
    // A fresh processor's block holds none of the keys set above.
    const auto fresh = saveState (freshProcessor);
    processor.setStateInformation (fresh.getData(), (int) fresh.getSize());
    EXPECT_EQ (view.getFader (4), 0.0f);
    EXPECT_FALSE (view.getDot (5));
    EXPECT_EQ (view.getControllerForAction (33), 0);
    EXPECT_EQ (view.getChannelSelector(), 0);
}

TEST (StateView, IgnoresTheSameKeysInsideChildren)
{
    TorvaneAudioProcessor processor;
    addPresets (processor, { "Preset" });
    // Child 12 is taken to be the added preset; fader 1 inside it is set to 1.0, while the root
    // has no fader 1.
    processor.parameters.state.getChild (12).setProperty (StateKeys::fader (1), 1.0, nullptr);

    // addPresets set fader0 and dots3 inside the preset; none of the preset's keys may reach the
    // view of the root.
    EXPECT_EQ (processor.getAudioStateView().getFader (0), 0.0f);
    EXPECT_EQ (processor.getAudioStateView().getFader (1), 0.0f);
    EXPECT_FALSE (processor.getAudioStateView().getDot (3));
}

TEST (StateView, ReadsZeroOutsideItsIndices)
{
    TorvaneAudioProcessor processor;
    setEveryKey (processor);
    const auto& view = processor.getAudioStateView();

    // One below the first index, one past the last step, and far beyond.
    for (int index : { -1, 64, 1000 })
    {
        EXPECT_EQ (view.getFader (index), 0.0f);
        EXPECT_FALSE (view.getDot (index));
    }

    EXPECT_EQ (view.getControllerForAction (-1), 0);
    // 34 is one past the last action index, 33.
    EXPECT_EQ (view.getControllerForAction (34), 0);
}

// One stored value and what the view should read from it: a level from getFader, a flag from
// getDot, and a number from both integer reads.
struct StoredValue
{
    const char* label;
    juce::var value;
    float level;
    bool flag;
    int number;
};

// Lets gtest name a failing case by its label instead of printing the struct's bytes.
void PrintTo (const StoredValue& row, std::ostream* os)
{
    *os << row.label;
}

class UnreadableValues : public ::testing::TestWithParam<StoredValue>
{
};

TEST_P (UnreadableValues, ReadAsZeroAndLevelsStayInsideTheirRange)
{
    const auto& [label, value, level, flag, number] = GetParam();
    TorvaneAudioProcessor processor;
    auto& state = processor.parameters.state;

    for (const auto& key :
         { StateKeys::fader (7), StateKeys::dots (7), StateKeys::ccStates (7), StateKeys::channelSelector })
    {
        // Writing "1" first means each key already holds a value, so a case that reads zero shows
        // the view replacing that value rather than keeping it.
        state.setProperty (key, "1", nullptr);
        state.setProperty (key, value, nullptr);
    }

    const auto& view = processor.getAudioStateView();
    EXPECT_FLOAT_EQ (view.getFader (7), level);
    EXPECT_EQ (view.getDot (7), flag);
    EXPECT_EQ (view.getControllerForAction (7), number);
    EXPECT_EQ (view.getChannelSelector(), number);
}

// For example, DoubleAboveOne stores 2.5, which reads as level 1.0, flag true and number 2;
// DoubleBelowZero stores -0.5, which reads as level 0, flag true and number 0; BeyondInt reads as
// int's maximum.
INSTANTIATE_TEST_SUITE_P (
    State, UnreadableValues,
    ::testing::Values (
        StoredValue { "Void", juce::var(), 0.0f, false, 0 }, StoredValue { "EmptyText", "", 0.0f, false, 0 },
        StoredValue { "Words", "abc", 0.0f, false, 0 }, StoredValue { "Nan", "nan", 0.0f, false, 0 },
        StoredValue { "Infinite", "-inf", 0.0f, false, 0 },
        StoredValue { "ExponentTooLong", "1e99999999999", 0.0f, true, 1 },
        StoredValue { "ExponentBeyondDouble", "1e400", 0.0f, true, 1 },
        StoredValue { "LowestInt", "-2147483648", 0.0f, true, std::numeric_limits<int>::min() },
        StoredValue { "BeyondInt", "99999999999", 1.0f, true, std::numeric_limits<int>::max() },
        StoredValue { "TextTrue", " true ", 0.0f, true, 0 },
        StoredValue { "TextHalf", "0.5", 0.5f, false, 0 },
        StoredValue { "DoubleAboveOne", 2.5, 1.0f, true, 2 },
        StoredValue { "DoubleBelowZero", -0.5, 0.0f, true, 0 },
        StoredValue { "DoubleNan", std::numeric_limits<double>::quiet_NaN(), 0.0f, false, 0 },
        StoredValue { "Int64", (juce::int64) 1 << 40, 1.0f, true, std::numeric_limits<int>::max() }),
    [] (const auto& row) { return std::string (row.param.label); });

TEST (StateView, ReadsDamagedValuesOfARestoredBlockAsZero)
{
    TorvaneAudioProcessor processor;
    setEveryKey (processor);

    // Damaged values in an otherwise empty block: a nan fader, a dot that is no boolean, an
    // overlong exponent and the lowest int.
    const juce::String xml = R"(<PARAMETERS fader4="nan" dots5="x" CCstates33="1e99999999999" )"
                             R"(comboChannelChangeSelector="-2147483648"/>)";
    juce::MemoryBlock block;
    // Wraps the XML in the same binary form a saved state takes, so that setStateInformation reads
    // it.
    processor.copyXmlToBinary (*juce::parseXML (xml), block);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    const auto& view = processor.getAudioStateView();
    EXPECT_EQ (view.getFader (4), 0.0f);
    EXPECT_EQ (view.getFader (0), 0.0f) << "keys missing from the block read as 0";
    EXPECT_FALSE (view.getDot (5));
    // The overlong exponent reads as 1, as in the table's ExponentTooLong row.
    EXPECT_EQ (view.getControllerForAction (33), 1);
    EXPECT_EQ (view.getChannelSelector(), std::numeric_limits<int>::min());
}
} // namespace
