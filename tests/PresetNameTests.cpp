/*
 * Checks that preset names become tree types and come back intact. A name goes through
 * PresetNameCodec::encode to a type, and decode must return the name. A name is kept as typed only
 * when it is already a plain tree type. A processor carrying a preset child is saved and restored
 * without disturbing its twelve parameter children or their values. The tests also cover
 * addPresetTree directly, for empty names, repeated names and undo.
 */
#include "StateTestData.h"
#include "processor/PresetNameCodec.h"

#include <gtest/gtest.h>

namespace
{
using namespace state_test_data;

// One row per instantiation. The label only names the test case, since gtest case names cannot
// hold the spaces and symbols the names contain.
struct PresetName
{
    const char* label;
    juce::String name;
    bool keptAsTyped;
};

// gtest prints the parameter through this in failure messages, so a failing row shows the name
// being tested.
void PrintTo (const PresetName& row, std::ostream* os)
{
    *os << row.name;
}

class PresetNames : public ::testing::TestWithParam<PresetName>
{
};

TEST_P (PresetNames, BecomeASafeTreeTypeThatDecodesToTheName)
{
    const auto& [label, name, keptAsTyped] = GetParam();
    const auto type = PresetNameCodec::encode (name);

    EXPECT_TRUE (PresetNameCodec::isSafeTreeType (type)) << type;
    EXPECT_TRUE (juce::XmlElement::isValidXmlName (type)) << type;
    // The type equals the name exactly when the row marks it as kept. For example, "Slow_gate_2"
    // passes through unchanged, while "PARAM" in any case and "808" must be rewritten.
    EXPECT_EQ (type == name, keptAsTyped) << type;
    EXPECT_EQ (PresetNameCodec::decode (type), name) << type;
}

TEST_P (PresetNames, SurviveTheStateBlockWithoutTouchingTheParameters)
{
    const auto& name = GetParam().name;
    TorvaneAudioProcessor source;
    setParameter (source, "dryWet", 0.3f);
    addPresets (source, { name });

    TorvaneAudioProcessor restored;
    const auto block = saveState (source);
    restored.setStateInformation (block.getData(), (int) block.getSize());

    const auto& state = restored.parameters.state;
    // Twelve parameter children plus the one preset child.
    ASSERT_EQ (state.getNumChildren(), 13) << state.toXmlString();

    // The parameter children must come first, so the preset child sits last, at index 12.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE (state.getChild (i).hasType ("PARAM")) << i;

    EXPECT_EQ (PresetNameCodec::decode (state.getChild (12).getType().toString()), name);
    // The preset child's own properties survive the round trip along with its type.
    EXPECT_EQ ((double) state.getChild (12)["fader0"], 0.5);
    // Restoring the preset child must not overwrite the live parameter set before saving.
    EXPECT_FLOAT_EQ (restored.parameters.getRawParameterValue ("dryWet")->load(), 0.3f);
}

INSTANTIATE_TEST_SUITE_P (
    State, PresetNames,
    ::testing::Values (
        PresetName { "Blank", "Dark sweep", false }, PresetName { "OnlyABlank", " ", false },
        PresetName { "LessThan", "<", false }, PresetName { "Ampersand", "Rock & Roll", false },
        PresetName { "Quote", "\"Quoted\"", false }, PresetName { "Apostrophe", "It's", false },
        PresetName { "NonAsciiLetter", juce::CharPointer_UTF8 ("\xc3\x96lfilter"), false },
        PresetName { "OutsideTheBasicPlane", juce::CharPointer_UTF8 ("Gate \xf0\x9f\x8e\xb9"), false },
        PresetName { "ControlCharacter", "tab\there", false }, PresetName { "Colon", "a:b", false },
        PresetName { "LeadingDigit", "808", false }, PresetName { "ParamUpperCase", "PARAM", false },
        PresetName { "ParamLowerCase", "param", false }, PresetName { "ParamMixedCase", "pArAm", false },
        PresetName { "LooksLikeAnEscape", "_x0041_", false }, PresetName { "EscapeAtTheEnd", "a_x", false },
        PresetName { "LettersDigitsUnderscores", "Slow_gate_2", true },
        PresetName { "LeadingUnderscore", "_hidden", true }, PresetName { "DashAndDot", "v1.2-final", true },
        PresetName { "LongerThanParam", "PARAMETERS", true }, PresetName { "EndsInX", "Max_", true }),
    [] (const auto& row) { return std::string (row.param.label); });

TEST (PresetNameCodec, KeepsEscapesOfNoCharacterAsWritten)
{
    // Each escape-shaped type that names no character decodes to itself, unchanged.
    for (const auto* type : { "_x110000_", "_xD800_", "_x0000_", "_x12_", "_x1234567_" })
        EXPECT_EQ (PresetNameCodec::decode (type), type);
}

TEST (PresetTrees, AnEmptyNameAddsNothing)
{
    TorvaneAudioProcessor processor;
    processor.addPresetTree ({});

    EXPECT_EQ (processor.parameters.state.getNumChildren(), 12);
    EXPECT_TRUE (processor.presetTrees.empty());
}

// Names are not deduplicated. Each call appends a distinct child, and presetTrees holds them in
// the same order as the state's children.
TEST (PresetTrees, TheSameNameTwiceAddsTwoChildrenAtTheEnd)
{
    TorvaneAudioProcessor processor;
    processor.addPresetTree ("Twice");
    processor.addPresetTree ("Twice");

    const auto& state = processor.parameters.state;
    ASSERT_EQ (state.getNumChildren(), 14);
    EXPECT_TRUE (state.getChild (12).hasType ("Twice"));
    EXPECT_TRUE (state.getChild (13).hasType ("Twice"));
    EXPECT_NE (state.getChild (12), state.getChild (13));

    ASSERT_EQ (processor.presetTrees.size(), 2u);
    EXPECT_EQ (*processor.presetTrees[0], state.getChild (12));
    EXPECT_EQ (*processor.presetTrees[1], state.getChild (13));
}

// The preset child stays after undo, so the count is twelve parameters plus one.
TEST (PresetTrees, AreNotUndoable)
{
    TorvaneAudioProcessor processor;
    processor.undoManager.beginNewTransaction();
    processor.addPresetTree ("Kept");
    processor.undoManager.undo();

    EXPECT_EQ (processor.parameters.state.getNumChildren(), 13);
}
} // namespace
