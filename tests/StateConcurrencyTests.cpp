// The state is written on the message thread, saved and restored by a host on a thread of its
// own, and read on the audio thread. Run under ThreadSanitizer this shows the absence of data
// races; in any build it shows that no thread ever sees a value nobody wrote, nor a saved state
// that is half of one write and half of another.

#include "StateTestData.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace
{
using namespace state_test_data;

constexpr float levels[] = { 0.0f, 0.25f, 0.5f, 1.0f };
constexpr int controllers[] = { 0, 7, 64, 127 };
constexpr int channels[] = { 0, 1, 2, 17 };

template <typename T, size_t N>
bool isOneOf (T value, const T (&set)[N])
{
    return std::find (std::begin (set), std::end (set), value) != std::end (set);
}

/** One write as the editor makes it: every step, the mapping and the channel at once. */
void writeAll (TorvaneAudioProcessor& processor, int variant)
{
    auto& state = processor.parameters.state;
    auto* undo = &processor.undoManager;

    undo->beginNewTransaction();

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        state.setProperty (StateKeys::fader (i), levels[variant % 4], undo);
        state.setProperty (StateKeys::dots (i), (variant + i) % 2 == 0, undo);
    }

    for (int i = 0; i < StateKeys::numActions; ++i)
        state.setProperty (StateKeys::ccStates (i), controllers[(variant + i) % 4], nullptr);

    state.setProperty (StateKeys::channelSelector, channels[variant % 4], nullptr);
}

/** True when a saved state holds one write whole: all 64 levels alike and from the set. */
bool isOneWrite (const TorvaneAudioProcessor& processor, const juce::MemoryBlock& block)
{
    const auto xml = processor.getXmlFromBinary (block.getData(), (int) block.getSize());

    if (xml == nullptr)
        return false;

    const auto first = (float) xml->getDoubleAttribute ("fader0");

    for (int i = 0; i < StateKeys::numSteps; ++i)
        if ((float) xml->getDoubleAttribute ("fader" + juce::String (i)) != first)
            return false;

    return isOneOf (first, levels);
}

TEST (StateConcurrency, EveryThreadSeesOnlyWholeWrites)
{
    TorvaneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    processor.currentStep = 5;

    {
        const juce::ScopedLock lock (processor.getStateLock());
        writeAll (processor, 0);
    }

    std::vector<juce::MemoryBlock> blocks;

    for (int variant = 1; variant < 4; ++variant)
    {
        TorvaneAudioProcessor source;
        writeAll (source, variant);
        addPresets (source, { "Preset " + juce::String (variant) });
        blocks.push_back (saveState (source));
    }

    std::atomic<bool> stop { false };
    std::atomic<int> audioBlocks { 0 }, strangeReads { 0 }, hostCalls { 0 }, tornStates { 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 99, 127), 0);
            const auto& view = processor.getAudioStateView();

            while (!stop)
            {
                for (int i = 0; i < StateKeys::numSteps; ++i)
                    if (!isOneOf (view.getFader (i), levels))
                        ++strangeReads;

                for (int i = 0; i < StateKeys::numActions; ++i)
                    if (!isOneOf (view.getControllerForAction (i), controllers))
                        ++strangeReads;

                if (!isOneOf (view.getChannelSelector(), channels))
                    ++strangeReads;

                buffer.clear();
                buffer.setSample (0, 0, 1.0f);
                processor.processBlock (buffer, midi);
                ++audioBlocks;
            }
        });

    std::thread host (
        [&]
        {
            for (int i = 0; !stop; ++i)
            {
                if (i % 2 == 0)
                {
                    const auto& block = blocks[(size_t) (i / 2) % blocks.size()];
                    processor.setStateInformation (block.getData(), (int) block.getSize());
                }
                else if (!isOneWrite (processor, saveState (processor)))
                {
                    ++tornStates;
                }

                ++hostCalls;
            }
        });

    // The message thread: the editor's writes, undo and redo, and the timers and notifications
    // that run between them.
    const auto end = juce::Time::getMillisecondCounter() + 1500;

    for (int i = 0; juce::Time::getMillisecondCounter() < end || hostCalls < 20 || audioBlocks < 20; ++i)
    {
        {
            const juce::ScopedLock lock (processor.getStateLock());

            if (i % 5 == 3)
                processor.undoManager.undo();
            else if (i % 5 == 4)
                processor.undoManager.redo();
            else
                writeAll (processor, i);
        }

        testing_helpers::pumpMessages (1);
    }

    stop = true;
    audio.join();
    host.join();
    testing_helpers::pumpMessages (150);

    EXPECT_EQ (strangeReads.load(), 0);
    EXPECT_EQ (tornStates.load(), 0);

    // Nothing got lost on the way: the copies end up equal to the tree.
    const auto& view = processor.getAudioStateView();
    const auto& state = processor.parameters.state;

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        EXPECT_FLOAT_EQ (view.getFader (i), (float) state[StateKeys::fader (i)]);
        EXPECT_EQ (view.getDot (i), (bool) state[StateKeys::dots (i)]);
    }

    for (int i = 0; i < StateKeys::numActions; ++i)
        EXPECT_EQ (view.getControllerForAction (i), (int) state[StateKeys::ccStates (i)]);

    EXPECT_EQ (view.getChannelSelector(), (int) state[StateKeys::channelSelector]);
}
} // namespace
