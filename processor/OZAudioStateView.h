#pragma once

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
    static constexpr int numSteps = 64;
    static constexpr int numActions = 34;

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

    /** Reading a property the way the audio thread's copies do.

        After a restore every property holds text from the host's block, which may be damaged.
        JUCE's own conversions overflow on numbers beyond the int range ("-2147483648" is undefined
        behaviour in its negation), and a level of "nan" or "1e300" would leave the smoothed cutoff
        NaN for good. These readers give 0 for what cannot be read, saturate integers, and keep a
        level inside 0..1. */
    static int readInt (const juce::var& value);
    static bool readFlag (const juce::var& value);
    static float readLevel (const juce::var& value);

    /** True when JUCE's own conversion of the value to a number is safe and gives a finite
        number. Text that is no number at all counts (it reads as 0); text with an exponent too
        long for JUCE's reader, "nan" and "inf" do not. */
    static bool isFiniteNumber (const juce::var& value);

    /** Keys shared with everything that reads or writes the per-step and mapping properties. */
    static const juce::Identifier& faderKey (int step);
    static const juce::Identifier& lockKey (int step);
    static const juce::Identifier& dotsKey (int step);
    static const juce::Identifier& ccStateKey (int actionIndex);
    static const juce::Identifier channelSelectorKey;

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
