/*
 * Builds the processor states that the state tests share: one with every key moved off its
 * default, presets added the way the editor saves them, and the largest state the editor writes,
 * plus a helper that saves a state into a memory block. Tree writes happen under the processor's
 * state lock, and step data goes through the undo manager, so undo and redo can act on it.
 */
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
            // Levels in tenths from 0.0 to 1.0; step 4 gives 28 % 11 = 6, so 0.6, which a view
            // test reads back.
            state.setProperty (StateKeys::fader (i), (double) ((i * 7) % 11) / 10.0, undo);
            state.setProperty (StateKeys::lock (i), i % 3 == 0, undo);
            state.setProperty (StateKeys::dots (i), i % 4 == 1, undo);
        }

        // Stays within 0..127; action 33 gets 165 % 128 = 37.
        for (int i = 0; i < StateKeys::numActions; ++i)
            state.setProperty (StateKeys::ccStates (i), (i * 5) % 128, nullptr);

        state.setProperty (StateKeys::channelSelector, 5, nullptr);
        state.setProperty ("ComboBoxFastArraySize", 3, nullptr);

        for (int i = 0; i < 3; ++i)
            state.setProperty ("FastPresetList" + juce::String (i), i == 1 ? -1 : i * 4, nullptr);

        for (int k = 0; k < 16; ++k)
        {
            state.setProperty ("fastPresetState" + juce::String (k), k % 2 == 0, nullptr);
            // The name holds < > and &, which must survive being saved as XML and read back.
            state.setProperty ("fastPresetNameAssigned" + juce::String (k),
                               "Slot <" + juce::String (k) + "> & co", nullptr);
            state.setProperty ("fastPresetIsSelected" + juce::String (k), k == 4, nullptr);
        }
    }

    // Set after the lock's scope has ended, through the processor's own setter instead of the
    // tree.
    processor.setLoopRange (5, 21);

    // Parameters go through the test helper, not through the tree.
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
        // The lock is taken only after addPresetTree has returned.
        processor.addPresetTree (name);

        const juce::ScopedLock lock (processor.getStateLock());
        // The new preset is found as the last child, which holds only while addPresetTree appends
        // at the end.
        auto preset = processor.parameters.state.getChild (processor.parameters.state.getNumChildren() - 1);
        preset.setProperty ("fader0", 0.5, nullptr);
        preset.setProperty ("dots3", true, nullptr);
        preset.setProperty ("loopMin", 2, nullptr);
        preset.setProperty ("loopMax", 9, nullptr);
    }
}

/** Every key of the root, one slot-list entry per preset, and presets with every key, values as
    long as the editor writes them (levels with 17 digits) and long names beyond ASCII. */
inline void fillTheLargestState (TorvaneAudioProcessor& processor, int numPresets)
{
    // A fixed seed, so every run builds the same levels.
    juce::Random random (7);
    // Levels fall between 0.1 and 0.9, never at 0 or 1, and carry a double's full digits.
    const auto level = [&random] { return 0.1 + 0.8 * random.nextDouble(); };
    const juce::String longName =
        juce::String (juce::CharPointer_UTF8 ("Sw\xc3\xa9\xc3\xa9p \xe2\x86\x92 ")) +
        juce::String::repeatedString ("long name ", 6);

    // Presets are added before the lock is taken and before any key of the root is written.
    for (int p = 0; p < numPresets; ++p)
        processor.addPresetTree (longName + juce::String (p));

    const juce::ScopedLock lock (processor.getStateLock());
    auto state = processor.parameters.state;

    const auto setSteps = [&] (juce::ValueTree tree)
    {
        for (int i = 0; i < StateKeys::numSteps; ++i)
        {
            tree.setProperty (StateKeys::fader (i), level(), nullptr);
            tree.setProperty (StateKeys::lock (i), true, nullptr);
            tree.setProperty (StateKeys::dots (i), false, nullptr);
        }

        for (int a = 0; a < StateKeys::numActions; ++a)
            tree.setProperty (StateKeys::ccStates (a), 100 + a, nullptr);

        tree.setProperty (StateKeys::channelSelector, 17, nullptr);
    };

    // The same step data goes into the root and, below, into each preset.
    setSteps (state);
    state.setProperty (StateKeys::loopRangeMin, 12, nullptr);
    state.setProperty (StateKeys::loopRangeMax, 64, nullptr);
    state.setProperty (StateKeys::fastPresetCount, numPresets, nullptr);

    for (int k = 0; k < StateKeys::numFastPresets; ++k)
    {
        state.setProperty (StateKeys::fastPresetState (k), true, nullptr);
        state.setProperty (StateKeys::fastPresetNameAssigned (k), longName + juce::String (k), nullptr);
        state.setProperty (StateKeys::fastPresetIsSelected (k), k == 3, nullptr);
    }

    for (int row = 0; row < numPresets; ++row)
        state.setProperty (StateKeys::fastPresetList (row), row < 16 ? row : -1, nullptr);

    for (int p = 0; p < numPresets; ++p)
    {
        // The presets are the last numPresets children; with 15 children and 3 presets, children
        // 12, 13 and 14.
        auto preset = state.getChild (state.getNumChildren() - numPresets + p);
        setSteps (preset);

        for (const auto* key : { "filterRange", "resonance", "smoother", "sequenceSize", "dryWet",
                                 "numbersBeforeInfinity", "direction", "typeOfFilter" })
            preset.setProperty (key, level(), nullptr);

        preset.setProperty ("quantize", 11, nullptr);
        preset.setProperty (StateKeys::Preset::byPass, true, nullptr);
        preset.setProperty (StateKeys::Preset::infinity, true, nullptr);
        // loopMin lands between 1 and 9 and loopMax between 40.1 and 40.9, both with fractions.
        preset.setProperty (StateKeys::Preset::loopMin, level() * 10.0, nullptr);
        preset.setProperty (StateKeys::Preset::loopMax, 40.0 + level(), nullptr);
    }
}

inline juce::MemoryBlock saveState (TorvaneAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace state_test_data
