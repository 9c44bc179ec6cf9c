// libFuzzer target for restoring the plug-in state from a host's block.
//
// Each input goes to a fresh processor (so a crash reproduces from its input alone), which then
// plays a block of audio with the restored state and saves it again. Beyond the sanitizers, two
// faults are caught: audio that is no longer finite, and a saved state that does not read back
// to itself.
//
// With TORVANE_WRITE_SEEDS=<folder> in the environment the program writes the seed corpus (a
// fresh state, one with presets, one with every key set, and damaged or too deeply nested blocks)
// and exits, so that no binary seeds are kept in the repository.

#include "StateTestData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
/** A transport that is playing, a little further on for every block. */
struct PlayingHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        return info;
    }

    double ppq = 0.0;
};

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();

    const auto save = [&folder] (const char* name, TorvaneAudioProcessor& processor)
    {
        const auto block = state_test_data::saveState (processor);
        folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
    };

    TorvaneAudioProcessor fresh;
    save ("fresh.bin", fresh);

    TorvaneAudioProcessor withPresets;
    juce::StringArray names { "Init", "Dark sweep", "1 < 2 & \"so\"", "PARAM" };
    names.add (juce::String (juce::CharPointer_UTF8 ("\xc3\x96lfilter")));
    state_test_data::addPresets (withPresets, names);
    save ("presets.bin", withPresets);

    // Damage that once got through: loop keys at the ends of the int range, and a character cut
    // short at the very end of the block.
    const auto writeRaw = [&folder] (const char* name, const char* xml)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (juce::jmax (1000, (int) strlen (xml))); // short ones: a length beyond the data
        out.write (xml, strlen (xml));
        folder.getChildFile (name).replaceWithData (out.getData(), out.getDataSize());
    };

    writeRaw ("damaged-loop.bin", R"(<PARAMETERS LoopRangeMin="-2147483648" LoopRangeMax="2147483647"/>)");
    writeRaw ("damaged-utf8.bin", "<PARAMETERS a=\"\xc3");

    // Nesting deeper than a state can be: a few thousand levels overflowed the reader's stack,
    // and one level too many must be refused as well.
    const auto deep = "<PARAMETERS>" + juce::String::repeatedString ("<a>", 5000) + "</PARAMETERS>";
    writeRaw ("deep-nesting.bin", deep.toRawUTF8());
    writeRaw ("three-levels.bin",
              R"(<PARAMETERS LoopRangeMin="1"><Init fader0="0.5"><x/></Init></PARAMETERS>)");

    TorvaneAudioProcessor everyKey;
    state_test_data::setEveryKey (everyKey);
    state_test_data::addPresets (everyKey, { "Slow_gate", "param" });
    save ("every-key.bin", everyKey);
}

/** Lets the delayed restore notifications of the processors already gone run now and then, so
    that they neither pile up nor escape the sanitizers. */
void runPendingMessages()
{
    static auto lastRun = juce::Time::getMillisecondCounter();

    if (juce::Time::getMillisecondCounter() - lastRun < 1000)
        return;

    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);
    lastRun = juce::Time::getMillisecondCounter();
}

[[noreturn]] void fail (const char* what)
{
    std::cerr << "StateFuzzer: " << what << std::endl;
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor's parameter state and its notifications need a message manager; this
    // thread is the message thread for the whole run. It is never shut down: libFuzzer ends
    // the process with exit(), after JUCE's own statics may be gone.
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();

    if (const auto* folder = std::getenv ("TORVANE_WRITE_SEEDS"))
    {
        writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
        delete juceInitialiser;
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr int blockSize = 64;
    constexpr size_t maxBlock = 1 << 20;

    if (size > maxBlock)
        return -1;

    juce::MemoryBlock saved;

    {
        TorvaneAudioProcessor processor;
        processor.setStateInformation (data, (int) size);

        PlayingHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (44100.0, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < 4; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.5f * std::sin (0.05f * (float) (b * blockSize + i)));

            processor.processBlock (buffer, midi);
            head.ppq += 0.37;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (!std::isfinite (buffer.getSample (c, i)))
                        fail ("the restored state makes the audio non-finite");
        }

        processor.releaseResources();
        processor.getStateInformation (saved);
    }

    // What was saved must read back to the same block.
    {
        TorvaneAudioProcessor reloaded;
        reloaded.setStateInformation (saved.getData(), (int) saved.getSize());

        if (state_test_data::saveState (reloaded) != saved)
            fail ("a saved state does not read back to itself");
    }

    runPendingMessages();
    return 0;
}
