// libFuzzer target for restoring the plug-in state from a host's block, with a whole processor.
//
// Each input is restored into one processor kept for the run (put back to a fresh processor's
// state first), which then plays a few blocks of audio with the restored state and saves it
// again. Beyond the sanitizers, three faults are caught: audio that is no longer finite, a block
// that saves differently once restored a second time, and a saved state that does not read back
// to the same state and the same block.
//
// With TORVANE_WRITE_SEEDS=<folder> in the environment the program writes the seed corpus and
// exits, so that no binary seeds are kept in the repository.

#include "FuzzSupport.h"
#include "MovingPlayHead.h"

#include <cmath>

namespace
{
constexpr const char* target = "StateFuzzer";
constexpr int blockSize = 64;

struct Kept
{
    fuzz_support::ReusedProcessor player, reloaded;
};

Kept* kept = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    fuzz_support::addDictionary (argc, argv);
    fuzz_support::initialise();
    fuzz_support::writeSeedsIfAsked();

    kept = new Kept();
    fuzz_support::destroyAtExit ([] { delete kept; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr size_t maxBlock = 1 << 20;

    if (size > maxBlock)
        return -1;

    auto& processor = kept->player.reset (44100.0, blockSize);
    processor.setStateInformation (data, (int) size);

    // Restored again into an instance that now holds what the block plays, it saves the same
    // block: a value kept as the block wrote it, though it plays as another, would be saved the
    // second time only (JUCE's parameter state writes back the values a restore changes).
    const auto once = state_test_data::saveState (processor);
    processor.setStateInformation (data, (int) size);

    if (state_test_data::saveState (processor) != once)
        fuzz_support::fail (target, "a block restored twice saves another block the second time");

    MovingPlayHead head;
    processor.setPlayHead (&head);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < 4; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.5f * std::sin (0.05f * (float) (b * blockSize + i)));

        processor.processBlock (buffer, midi);
        head.samples += 8158; // 0.37 of a beat at 120 bpm

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                if (!std::isfinite (buffer.getSample (c, i)))
                    fuzz_support::fail (target, "the restored state makes the audio non-finite");
    }

    processor.setPlayHead (nullptr);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // What was saved must read back to the same state, and save to the same block.
    auto& reloaded = kept->reloaded.reset (44100.0, blockSize);
    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());

    if (!reloaded.parameters.copyState().isEquivalentTo (processor.parameters.copyState()))
        fuzz_support::fail (target, "a saved state does not read back to the same state");

    if (state_test_data::saveState (reloaded) != saved)
        fuzz_support::fail (target, "a saved state does not read back to itself");

    fuzz_support::runPendingMessages();
    return 0;
}
