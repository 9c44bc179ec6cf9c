#pragma once

#include "StateKeys.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

/** The values of the state tree that the audio thread needs, kept in plain atomics.

    A juce::ValueTree may not be read while another thread changes it, so the audio thread reads
    these copies instead. The view listens to the tree and refreshes a copy on every write of its
    property, on undo and redo (which are writes too) and when the tree is replaced by a restore,
    on whatever thread did the write. Missing or unreadable values read as 0 / false. */
class OZAudioStateView : private juce::ValueTree::Listener
{
public:
    static constexpr int numSteps = StateKeys::numSteps;
    static constexpr int numActions = StateKeys::numActions;

    explicit OZAudioStateView (juce::ValueTree& stateToWatch);
    ~OZAudioStateView() override;

    /** Level of a step, 0 for a step outside 0..63. */
    float getFader (int step) const noexcept;

    /** True when the step is dotted (filter off); false for a step outside 0..63. */
    bool getDot (int step) const noexcept;

    /** Controller number mapped to MIDI action i. */
    int getControllerForAction (int actionIndex) const noexcept;

    /** The MIDI channel filter: 1 any channel, 2 to 17 channels 1 to 16, anything else none. */
    int getChannelSelector() const noexcept { return channelSelector.load (std::memory_order_relaxed); }

    /** Re-reads every value from the tree. */
    void refreshAll();

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    void refreshProperty (const juce::Identifier& property);

    juce::ValueTree& state;
    std::array<std::atomic<float>, numSteps> faders {};
    std::array<std::atomic<bool>, numSteps> dots {};
    std::array<std::atomic<int>, numActions> controllers {};
    std::atomic<int> channelSelector { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZAudioStateView)
};
