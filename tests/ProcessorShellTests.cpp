/*
 * Pins the processor's host-facing surface. The twelve parameters must match the table in order:
 * id, name, int or float kind, range, default and the 0.01 step of float parameters. The state
 * tree starts with twelve PARAM children and integer loop-range properties, and the runtime fields
 * have fixed starting values. The program calls accept any index and change nothing, there is one
 * stereo bus per side, and a parameterised case table decides which bus layouts are accepted. The
 * editor and the plug-in entry point must each produce objects tied to this processor.
 */
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// minimum, maximum and defaultValue are in the parameter's own units, not normalised 0 to 1.
struct ParameterRow
{
    const char* id;
    const char* name;
    bool isInt;
    float minimum, maximum, defaultValue;
};

// The host-visible table, in the order hosts list it.
const ParameterRow parameterTable[] = {
    { "typeOfFilter", "Type Of Filter", true, 0, 2, 2 },
    { "filterRange", "Filter Range", false, 0, 1, 0.5f },
    { "resonance", "Resonance", false, 0, 1, 0.5f },
    { "smoother", "Smoother", false, 0, 1, 0.5f },
    { "quantize", "Quantize", true, 1, 11, 7 },
    { "sequenceSize", "Sequence Size", true, 2, 64, 32 },
    { "byPassButton", "ByPass", true, 0, 1, 1 },
    { "infinityButton", "Infinity", true, 0, 1, 0 },
    { "numbersBeforeInfinity", "Number Before Infinity", true, 1, 64, 1 },
    { "dryWet", "Dry/Wet", false, 0, 1, 1.0f },
    { "direction", "Direction", true, 0, 2, 0 },
    { "collapse", "Collapse", true, 0, 1, 0 },
};

// Row i is compared with parameter i, so reordering either the table or the processor's layout
// fails here.
TEST (ProcessorShell, ParametersFollowTheTableInOrder)
{
    TorvaneAudioProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->paramID, row.id);
        // The length limit of 100 is well above any table name, so the full name is compared.
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_TRUE (ranged->getLabel().isEmpty());
        // Each parameter must be exactly one of the two kinds; the buttons are ints here.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr, row.isInt);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (ranged) != nullptr, !row.isInt);
        EXPECT_FLOAT_EQ (ranged->getNormalisableRange().start, row.minimum);
        EXPECT_FLOAT_EQ (ranged->getNormalisableRange().end, row.maximum);
        // The default is read normalised, then converted back to units to compare with the table.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue);

        if (!row.isInt)
        {
            // Only float parameters are checked for the step; int ranges step by whole numbers
            // anyway.
            EXPECT_FLOAT_EQ (ranged->getNormalisableRange().interval, 0.01f);
        }
    }
}

// Example: 0.123 is normalised, set, and read back as 0.12 because the range's interval is 0.01.
TEST (ProcessorShell, FloatParametersSnapToHundredths)
{
    TorvaneAudioProcessor processor;

    for (const auto* id : { "filterRange", "resonance", "smoother", "dryWet" })
    {
        auto* param = processor.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (0.123f));
        EXPECT_NEAR (processor.parameters.getRawParameterValue (id)->load(), 0.12f, 1.0e-6f) << id;
    }
}

TEST (ProcessorShell, FreshStateTree)
{
    TorvaneAudioProcessor processor;
    const auto& state = processor.parameters.state;

    EXPECT_EQ (state.getType().toString(), "PARAMETERS");
    ASSERT_EQ (state.getNumChildren(), 12);

    // JUCE keeps the parameter children in the order of their ids, not of the layout.
    juce::StringArray ids;

    for (const auto& child : state)
    {
        EXPECT_EQ (child.getType().toString(), "PARAM");
        ids.add (child["id"].toString());
    }

    for (const auto& row : parameterTable)
        EXPECT_TRUE (ids.contains (row.id)) << row.id;

    // The loop range must be stored as int properties, not doubles. Its maximum of 32 matches the
    // sequenceSize default in the table.
    EXPECT_TRUE (state["LoopRangeMin"].isInt());
    EXPECT_TRUE (state["LoopRangeMax"].isInt());
    EXPECT_EQ ((int) state["LoopRangeMin"], 0);
    EXPECT_EQ ((int) state["LoopRangeMax"], 32);
    EXPECT_EQ (processor.loopStart.load(), 0);
    EXPECT_EQ (processor.loopEnd.load(), 32);
    EXPECT_EQ (processor.nextStep.load(), 0);
    EXPECT_FALSE (processor.editorOpen.load());
    EXPECT_TRUE (processor.effectEnabled.load());
    EXPECT_TRUE (processor.stereoInput.load());
    EXPECT_DOUBLE_EQ (processor.bpm.load(), 100.0);
    EXPECT_FLOAT_EQ (processor.smoothedCutoff, -1.0f);
    EXPECT_FALSE (processor.standaloneClock.running);
    EXPECT_FLOAT_EQ (processor.standaloneClock.position, 0.0f);
    EXPECT_FALSE (processor.standaloneClock.isTimerRunning());
}

TEST (ProcessorShell, IdentityAndPrograms)
{
    TorvaneAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Torvane");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Out-of-range indices such as -1 and 7 are included. Every call is ignored: the program stays
    // 0 and its name stays "Default".
    for (int index : { -1, 0, 1, 7 })
    {
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "Renamed");
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getProgramName (index), "Default");
    }

    // Exactly one bus per side, each defaulting to stereo.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

// Channel sets are named rather than stored: gtest keeps its parameters past JUCE's leak check.
enum class Set
{
    disabled,
    mono,
    stereo,
    quad,
    surround,
    lcr
};

// Set::disabled breaks out of the switch to the final return, as would any value outside the enum.
juce::AudioChannelSet channelSet (Set set)
{
    switch (set)
    {
        case Set::mono:
            return juce::AudioChannelSet::mono();
        case Set::stereo:
            return juce::AudioChannelSet::stereo();
        case Set::quad:
            return juce::AudioChannelSet::quadraphonic();
        case Set::surround:
            return juce::AudioChannelSet::create5point1();
        case Set::lcr:
            return juce::AudioChannelSet::createLCR();
        case Set::disabled:
            break;
    }

    return juce::AudioChannelSet::disabled();
}

struct LayoutCase
{
    const char* name;
    Set input, output;
    bool accepted;
};

class BusLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// One bus on each side, built from the row's two channel sets.
TEST_P (BusLayout, FollowsTheRule)
{
    TorvaneAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet (GetParam().input));
    layout.outputBuses.add (channelSet (GetParam().output));
    EXPECT_EQ (processor.checkBusesLayoutSupported (layout), GetParam().accepted);
}

// Of these cases only matching mono and matching stereo pairs are accepted. Mismatched, disabled
// or multichannel layouts are refused.
INSTANTIATE_TEST_SUITE_P (
    ProcessorShell, BusLayout,
    ::testing::Values (LayoutCase { "MonoToMono", Set::mono, Set::mono, true },
                       LayoutCase { "StereoToStereo", Set::stereo, Set::stereo, true },
                       LayoutCase { "MonoToStereo", Set::mono, Set::stereo, false },
                       LayoutCase { "StereoToMono", Set::stereo, Set::mono, false },
                       LayoutCase { "DisabledToStereo", Set::disabled, Set::stereo, false },
                       LayoutCase { "DisabledToDisabled", Set::disabled, Set::disabled, false },
                       LayoutCase { "QuadToQuad", Set::quad, Set::quad, false },
                       LayoutCase { "SurroundToSurround", Set::surround, Set::surround, false },
                       LayoutCase { "LcrToLcr", Set::lcr, Set::lcr, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ProcessorShell, EditorIsCreatedForTheProcessor)
{
    TorvaneAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getAudioProcessor(), &processor);
    // The processor is told about the editor while it still exists, before the unique_ptr destroys
    // it at scope end.
    processor.editorBeingDeleted (editor.get());
}

TEST (ProcessorShell, PluginEntryMakesAProcessor)
{
    // Runs the plug-in's entry function as a host would, owning the returned processor.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<TorvaneAudioProcessor*> (processor.get()), nullptr);
}
} // namespace
