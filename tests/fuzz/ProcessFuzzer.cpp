// libFuzzer target for the audio path: random MIDI, parameter changes, step data, transport
// moves and audio (silence, tones, noise, NaN, infinities, huge and denormal values) through
// processBlock, in blocks of any length from 0 up to twice the prepared size.
//
// Besides the sanitizers it checks that every block whose input is finite comes out finite:
// neither a setting nor an earlier block of garbage may leave the plug-in producing NaN. (A host
// mixes a NaN into everything after it, so an output that stays non-finite is lost audio.)

#include "FuzzSupport.h"
#include "MovingPlayHead.h"
#include "processor/ParameterIds.h"
#include "processor/StateKeys.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <limits>

namespace
{
constexpr const char* target = "ProcessFuzzer";
// Each input prepares the processor at this block size, and the kept buffer holds twice as many
// samples, so playBlock can ask for blocks of up to 1024 samples without allocating.
constexpr int preparedBlockSize = 512;

// Made once in LLVMFuzzerInitialize and deleted by the exit handler. Every block borrows the
// buffer's storage through a view, and the MIDI buffer is cleared and refilled for each block.
struct Kept
{
    fuzz_support::ReusedProcessor reused;
    juce::AudioBuffer<float> buffer { 2, 2 * preparedBlockSize };
    juce::MidiBuffer midi;
};

Kept* kept = nullptr;

void changeParameter (TorvaneAudioProcessor& processor, FuzzedDataProvider& input)
{
    // Any id in the list can be drawn by its index. ConsumeProbability gives a value in [0, 1],
    // the normalised range that setValueNotifyingHost takes.
    const auto* id =
        ParameterIds::all[input.ConsumeIntegralInRange<size_t> (0, ParameterIds::all.size() - 1)];
    processor.parameters.getParameter (id)->setValueNotifyingHost (input.ConsumeProbability<float>());
}

/** Writes step data and the MIDI mapping the way the editor does, on this (the message) thread. */
void editState (TorvaneAudioProcessor& processor, FuzzedDataProvider& input)
{
    auto& state = processor.parameters.state;
    const auto step = input.ConsumeIntegralInRange (0, StateKeys::numSteps - 1);

    // This is the same lock reset takes around replaceState, and every case below writes under it.
    const juce::ScopedLock lock (processor.getStateLock());

    switch (input.ConsumeIntegralInRange (0, 4))
    {
        case 0:
            state.setProperty (StateKeys::fader (step), input.ConsumeProbability<double>(), nullptr);
            break;
        case 1:
            state.setProperty (StateKeys::dots (step), input.ConsumeBool(), nullptr);
            break;
        case 2:
        {
            // first is at most numSteps - 1, so the upper range never falls below first + 1 and
            // the loop is never empty; with first = numSteps - 1 the only choice is numSteps.
            const auto first = input.ConsumeIntegralInRange (0, StateKeys::numSteps - 1);
            processor.setLoopRangeFields (first,
                                          input.ConsumeIntegralInRange (first + 1, StateKeys::numSteps));
            break;
        }
        case 3:
            state.setProperty (
                StateKeys::ccStates (input.ConsumeIntegralInRange (0, StateKeys::numActions - 1)),
                input.ConsumeIntegralInRange (0, 127), nullptr);
            break;
        default:
            state.setProperty (StateKeys::channelSelector, input.ConsumeIntegralInRange (0, 18), nullptr);
            break;
    }
}

void moveTransport (MovingPlayHead& head, FuzzedDataProvider& input)
{
    head.playing = input.ConsumeBool();
    head.bpm = input.ConsumeFloatingPointInRange (20.0, 999.0);
    // Positions go up to 2^40 samples (about 1.1e12), far beyond the int range.
    head.samples = input.ConsumeIntegralInRange<juce::int64> (0, (juce::int64) 1 << 40);
}

// playBlock picks one kind per block. Kinds 0 and 1 consume no input, while the others consume
// some for every sample, so long blocks of those kinds use up the input quickly.
float sampleOfKind (int kind, int index, FuzzedDataProvider& input)
{
    switch (kind)
    {
        case 0:
            return 0.0f;
        case 1:
            return 0.8f * std::sin (0.03f * (float) index);
        case 2:
            return input.ConsumeFloatingPointInRange (-1.0f, 1.0f);
        case 3:
            return input.ConsumeBool() ? std::numeric_limits<float>::quiet_NaN() : 0.1f;
        case 4:
            return input.ConsumeBool() ? std::numeric_limits<float>::infinity()
                                       : -std::numeric_limits<float>::infinity();
        case 5:
            return input.ConsumeFloatingPointInRange (-1.0e30f, 1.0e30f);
        default:
            // Both values are subnormal floats, since -1.0e-40 lies below the smallest normal
            // float (about 1.18e-38).
            return input.ConsumeBool() ? std::numeric_limits<float>::denorm_min() : -1.0e-40f;
    }
}

void addMidi (juce::MidiBuffer& midi, int numSamples, FuzzedDataProvider& input)
{
    const auto count = input.ConsumeIntegralInRange (0, 8);

    for (int e = 0; e < count; ++e)
    {
        juce::uint8 bytes[3];
        // Lengths of 1 or 2 bytes give cut-short messages as well as whole ones.
        const auto length = input.ConsumeIntegralInRange (1, 3);

        // Mostly controller messages, the only ones that act, on any channel.
        bytes[0] = input.ConsumeBool() ? (juce::uint8) (0xb0 | input.ConsumeIntegralInRange (0, 15))
                                       : input.ConsumeIntegral<juce::uint8>();
        bytes[1] = input.ConsumeIntegralInRange<juce::uint8> (0, 127);
        bytes[2] = input.ConsumeIntegralInRange<juce::uint8> (0, 127);

        // With numSamples 0, jmax keeps the range at [0, 0], so the event still lands at position
        // 0.
        midi.addEvent (bytes, length, input.ConsumeIntegralInRange (0, juce::jmax (0, numSamples - 1)));
    }
}

/** Plays one block; true when every input sample was finite. */
bool playBlock (TorvaneAudioProcessor& processor, FuzzedDataProvider& input)
{
    const auto numSamples = input.ConsumeIntegralInRange (0, 2 * preparedBlockSize);
    const auto kind = input.ConsumeIntegralInRange (0, 6);

    // The view has no storage of its own and writes into kept->buffer's two channels; numSamples
    // is at most 2 * preparedBlockSize, so it fits.
    juce::AudioBuffer<float> buffer (kept->buffer.getArrayOfWritePointers(), 2, numSamples);
    bool finiteInput = true;

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto sample = sampleOfKind (kind, i, input);
            // A single non-finite sample in either channel marks the whole block, and that block's
            // output is then not checked.
            finiteInput = finiteInput && std::isfinite (sample);
            buffer.setSample (c, i, sample);
        }
    }

    // Without the clear, the events of the previous block would be played again.
    kept->midi.clear();
    addMidi (kept->midi, numSamples, input);
    processor.processBlock (buffer, kept->midi);

    if (finiteInput)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                if (!std::isfinite (buffer.getSample (c, i)))
                    fuzz_support::fail (target, "a block of finite input comes out non-finite");

    return finiteInput;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // JUCE is started before the processor is built. destroyAtExit is called only once Kept
    // exists, as FuzzSupport asks.
    fuzz_support::initialise();

    kept = new Kept();
    fuzz_support::destroyAtExit ([] { delete kept; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);

    static constexpr double sampleRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    // Each input draws one of five sample rates, while the block size stays fixed.
    auto& processor = kept->reused.reset (input.PickValueInArray (sampleRates), preparedBlockSize);

    MovingPlayHead head;
    // If the processor reports no sample rate, the play head falls back to 44100.
    head.sampleRate = processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 44100.0;
    // head lives in this call's frame, so the play head is set back to nullptr before returning.
    processor.setPlayHead (&head);
    processor.editorOpen = input.ConsumeBool();
    processor.parameters.state.setProperty (StateKeys::channelSelector, 1, nullptr);

    // An input runs at most 64 operations and stops early once its bytes are used up.
    for (int op = 0; op < 64 && input.remaining_bytes() > 0; ++op)
    {
        // Choices 4 and 5 both play a block, so a third of the operations play audio.
        switch (input.ConsumeIntegralInRange (0, 5))
        {
            case 0:
                changeParameter (processor, input);
                break;
            case 1:
                editState (processor, input);
                break;
            case 2:
                moveTransport (head, input);
                break;
            case 3:
                processor.effectEnabled = input.ConsumeBool();
                break;
            default:
                playBlock (processor, input);
                // The transport moves on a fixed 512 samples per block, whatever length was
                // played.
                head.samples += 512;
                break;
        }
    }

    processor.setPlayHead (nullptr);
    // Pending messages run at most once every half second.
    fuzz_support::runPendingMessages();
    return 0;
}
