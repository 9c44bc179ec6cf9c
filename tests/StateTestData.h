#pragma once

#include "TestHelpers.h"
#include "processor/TorvaneAudioProcessor.h"

/** States that the state tests and the state fuzzer's seed corpus share. */
namespace state_test_data
{
using testing_helpers::setParameter;

/** Writes every key of the tree with a value unlike its default, the way the editor does:
    under the state lock, step data through the undo manager, the rest without. */
inline void setEveryKey (TorvaneAudioProcessor& processor)
{
    auto& state = processor.parameters.state;

    {
        const juce::ScopedLock lock (processor.getStateLock());
        auto* undo = &processor.undoManager;
        undo->beginNewTransaction();

        for (int i = 0; i < StateKeys::numSteps; ++i)
        {
            state.setProperty (StateKeys::fader (i), (double) ((i * 7) % 11) / 10.0, undo);
            state.setProperty (StateKeys::lock (i), i % 3 == 0, undo);
            state.setProperty (StateKeys::dots (i), i % 4 == 1, undo);
        }

        for (int i = 0; i < StateKeys::numActions; ++i)
            state.setProperty (StateKeys::ccStates (i), (i * 5) % 128, nullptr);

        state.setProperty (StateKeys::channelSelector, 5, nullptr);
        state.setProperty ("ComboBoxFastArraySize", 3, nullptr);

        for (int i = 0; i < 3; ++i)
            state.setProperty ("FastPresetList" + juce::String (i), i == 1 ? -1 : i * 4, nullptr);

        for (int k = 0; k < 16; ++k)
        {
            state.setProperty ("fastPresetState" + juce::String (k), k % 2 == 0, nullptr);
            state.setProperty ("fastPresetNameAssigned" + juce::String (k),
                               "Slot <" + juce::String (k) + "> & co", nullptr);
            state.setProperty ("fastPresetIsSelected" + juce::String (k), k == 4, nullptr);
        }
    }

    processor.setLoopRange (5, 21);

    setParameter (processor, "typeOfFilter", 1.0f);
    setParameter (processor, "filterRange", 0.25f);
    setParameter (processor, "resonance", 0.75f);
    setParameter (processor, "smoother", 0.0f);
    setParameter (processor, "quantize", 3.0f);
    setParameter (processor, "sequenceSize", 16.0f);
    setParameter (processor, "byPassButton", 0.0f);
    setParameter (processor, "infinityButton", 1.0f);
    setParameter (processor, "numbersBeforeInfinity", 4.0f);
    setParameter (processor, "dryWet", 0.5f);
    setParameter (processor, "direction", 2.0f);
    setParameter (processor, "collapse", 1.0f);
}

/** Adds presets with a few of their keys set, as the editor's save does. */
inline void addPresets (TorvaneAudioProcessor& processor, const juce::StringArray& names)
{
    for (const auto& name : names)
    {
        processor.addPresetTree (name);

        const juce::ScopedLock lock (processor.getStateLock());
        auto preset = processor.parameters.state.getChild (processor.parameters.state.getNumChildren() - 1);
        preset.setProperty ("fader0", 0.5, nullptr);
        preset.setProperty ("dots3", true, nullptr);
        preset.setProperty ("loopMin", 2, nullptr);
        preset.setProperty ("loopMax", 9, nullptr);
    }
}

inline juce::MemoryBlock saveState (TorvaneAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace state_test_data
