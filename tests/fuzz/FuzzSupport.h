#pragma once

// What the fuzz targets share: JUCE's start-up, the seed corpus of real and damaged state blocks,
// one processor reused from input to input, and the quiet handling of JUCE's assertion lines.

#include "StateTestData.h"
#include "processor/StateBlock.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_support
{
[[noreturn]] inline void fail (const char* target, const char* what)
{
    std::cerr << target << ": " << what << std::endl;
    std::abort();
}

/** Damaged inputs make JUCE's debug assertions fire by the thousand, each a line on std::cerr;
    they are what the fuzzer is after, not failures. This filter counts them instead and prints
    one summary line when the run ends; everything else written to std::cerr passes through. */
class AssertionCounter : public std::streambuf
{
public:
    explicit AssertionCounter (std::streambuf* target)
        : out (target)
    {
    }

    void printSummary()
    {
        if (counts.empty())
            return;

        std::string summary = "JUCE assertions reached by the inputs:";

        for (const auto& [where, count] : counts)
            summary += " " + where + " x" + std::to_string (count);

        out->sputn (summary.data(), (std::streamsize) summary.size());
        out->sputc ('\n');
        out->pubsync();
    }

private:
    int overflow (int c) override
    {
        if (c == traits_type::eof())
            return 0;

        line.push_back ((char) c);

        if (c == '\n')
            flushLine();

        return c;
    }

    int sync() override
    {
        if (!line.empty() && line.back() == '\n')
            flushLine();

        return out->pubsync();
    }

    void flushLine()
    {
        // A view, not a static string: lines still arrive while the process exits (JUCE shuts down
        // in an exit handler), after a static string made on the first line would be destroyed.
        constexpr std::string_view prefix = "JUCE Assertion failure in ";

        if (line.compare (0, prefix.size(), prefix) == 0)
            ++counts[line.substr (prefix.size(), line.size() - prefix.size() - 1)];
        else
            out->sputn (line.data(), (std::streamsize) line.size());

        line.clear();
    }

    std::streambuf* out;
    std::string line;
    std::map<std::string, int> counts;
};

struct RunState
{
    juce::ScopedJuceInitialiser_GUI* juce = nullptr;
    AssertionCounter* assertions = nullptr;
    std::function<void()> destroyKept;
};

inline RunState& runState()
{
    static auto* state = new RunState();
    return *state;
}

/** Counts JUCE's assertion lines from here on. */
inline void countAssertions()
{
    auto& run = runState();
    run.assertions = new AssertionCounter (std::cerr.rdbuf());
    std::cerr.rdbuf (run.assertions);
}

/** Starts JUCE for the whole run, with this thread as the message thread, and counts JUCE's
    assertion lines from here on. */
inline void initialise()
{
    runState().juce = new juce::ScopedJuceInitialiser_GUI();
    countAssertions();
}

/** Hands over what the run keeps from input to input; call it once everything is made. libFuzzer
    ends the process with exit(): the handler registered here runs before the destructors of
    every static made so far (JUCE's leak counters among them), lets the last notifications
    arrive, destroys what was kept and shuts JUCE down, so that the run ends without leaks. */
inline void destroyAtExit (std::function<void()> destroy)
{
    runState().destroyKept = std::move (destroy);

    std::atexit (
        []
        {
            auto& run = runState();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
            run.destroyKept();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
            delete run.juce;
            run.assertions->printSummary();
        });
}

/** Lets the delayed notifications pile up no further: runs the message loop for a moment every
    half second of fuzzing. */
inline void runPendingMessages()
{
    static auto lastRun = juce::Time::getMillisecondCounter();

    if (juce::Time::getMillisecondCounter() - lastRun < 500)
        return;

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    lastRun = juce::Time::getMillisecondCounter();
}

/** A processor kept for the whole run. Constructing one costs far more than an input's work, so
    each input starts from this one, put back to a fresh processor's state: a fresh state tree,
    no undo history, the sequencer at its start values and the filters cleared. */
class ReusedProcessor
{
public:
    ReusedProcessor()
    {
        fresh = processor.parameters.copyState();

        // Everything the processor keeps is made now, before destroyAtExit registers its handler,
        // so that JUCE's leak counters of those classes outlive the handler.
        processor.prepareToPlay (44100.0, 512);
    }

    TorvaneAudioProcessor& reset (double sampleRate, int blockSize)
    {
        {
            const juce::ScopedLock lock (processor.getStateLock());
            processor.parameters.replaceState (fresh.createCopy());
        }

        processor.undoManager.clearUndoHistory();
        processor.setLoopRangeFields (0, 32);
        processor.setPlayHead (nullptr);
        processor.editorOpen = false;
        processor.effectEnabled = true;
        processor.stereoInput = true;
        processor.infinityCounter = 0;
        processor.currentStep = -1;
        processor.nextStep = 0;
        processor.tick = -1;
        processor.lastTick = -1;
        processor.wasPlaying = false;
        processor.pingPongAscending = true;
        processor.lastInfinityStep = -1;
        processor.lastStepSentToUI = -1;
        processor.smoothedCutoff = -1.0f;
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize); // as a host does first
        processor.prepareToPlay (sampleRate, blockSize);
        return processor;
    }

    TorvaneAudioProcessor processor;

private:
    juce::ValueTree fresh;
};

/** Writes the seed corpus into a folder: real states (fresh, with presets, every key set), blocks
    damaged the ways that once got through, and too deeply nested ones. No binary seeds live in
    the repository. */
inline void writeSeeds (const juce::File& folder)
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

    // Text JUCE's XML reader looped on for ever (an instruction before text inside an element),
    // and text where it found elements the nesting check had not seen (inside a document type's
    // entity, after a value without quotes).
    writeRaw ("instruction-before-text.bin",
              R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS LoopRangeMin="1"><?x?>b</PARAMETERS>)");
    writeRaw ("instruction-behind-a-declaration.bin",
              R"(<?>x </a>?><PARAMETERS LoopRangeMin="1"><?x?>b</PARAMETERS>)");
    const auto entity = R"(<!DOCTYPE PARAMETERS [<!ENTITY e ")" + juce::String::repeatedString ("<a>", 5000) +
                        R"(">]><PARAMETERS LoopRangeMin="1">&e;</PARAMETERS>)";
    writeRaw ("nesting-in-an-entity.bin", entity.toRawUTF8());
    writeRaw ("unquoted-value.bin",
              R"(<PARAMETERS LoopRangeMin="0"><PARAM id= direction" value="0.0"/>)"
              R"(<PARAM id="dryWet" value="1.0"><PARAM id="quantize" value="7.0"/></PARAM>)"
              R"(</PARAMETERS>)");

    // Characters at the edges of each UTF-8 form, which one changed byte turns into what the
    // reader must refuse: an overlong form, a surrogate, a point above U+10FFFF.
    writeRaw ("characters.bin", "<PARAMETERS LoopRangeMin=\"1\" a=\"\xc2\x80 \xdf\xbf \xe0\xa0\x80 "
                                "\xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf\" b='\xf0\x90\x80\x80 "
                                "\xf4\x8f\xbf\xbf'><Init c=\"\xe2\x82\xac\"/></PARAMETERS>");

    // Text that JUCE's check of UTF-8 let through: surrogates, alone or paired as CESU-8 writes
    // them, were saved as references that no reader accepts; overlong forms read as "/" and as
    // the end of the text.
    writeRaw ("lone-surrogate.bin", "<PARAMETERS LoopRangeMin=\"1\" a=\"x\xed\xa0\x80y\"/>");
    writeRaw ("cesu8-pair.bin",
              "<PARAMETERS LoopRangeMin=\"1\"><Init a=\"\xed\xa0\xbd\xed\xb8\x80\"/></PARAMETERS>");
    writeRaw ("overlong-slash.bin", "<PARAMETERS LoopRangeMin=\"1\" a=\"x\xc0\xafy\"/>");
    writeRaw ("overlong-zero.bin", "<PARAMETERS LoopRangeMin=\"1\" a=\"x\xc0\x80y\"/>");

    // Elements with as many properties as they may have: one more must be refused.
    juce::String full = "<PARAMETERS LoopRangeMin=\"1\"";

    for (int i = 2; i < StateBlock::maxRootProperties; ++i)
        full << " r" << i << "=\"" << i << "\"";

    full << " LoopRangeMax=\"9\"><Init";

    for (int i = 0; i < StateBlock::maxChildProperties; ++i)
        full << " p" << i << "=\"0." << i << "\"";

    full << "/></PARAMETERS>";
    writeRaw ("elements-at-their-bounds.bin", full.toRawUTF8());

    // Properties JUCE's conversion into a tree reads as binary data, allocating first the size
    // written before the ".": negative, wrapping to -1 and to a gigabyte, large, and small, on the
    // root, a parameter child and a preset. Mutations never wrote such a name by themselves.
    writeRaw ("binary-negative-size.bin", R"(<PARAMETERS LoopRangeMin="2" base64:x="-5.AAAA"/>)");
    writeRaw ("binary-size-wrapping-to-minus-one.bin",
              R"(<PARAMETERS LoopRangeMin="2" base64:x="4294967295.AAAA"/>)");
    writeRaw ("binary-size-wrapping-to-a-gigabyte.bin",
              R"(<PARAMETERS LoopRangeMin="2" base64:x="99999999999.AAAA"/>)");
    writeRaw ("binary-of-20-mb.bin", R"(<PARAMETERS LoopRangeMin="2" base64:x="20000000.AAAA"/>)");
    writeRaw ("binary-on-a-parameter.bin", R"(<PARAMETERS LoopRangeMin="2"><PARAM id="dryWet" value="0.5")"
                                           R"( base64:value="-2147483648.AAAA"/></PARAMETERS>)");
    writeRaw ("binary-on-a-preset.bin",
              R"(<PARAMETERS LoopRangeMin="2"><Init fader0="0.5" base64:fader1="3.AAAA"/></PARAMETERS>)");

    // Parameter values no float holds, and values just off a parameter's steps: each plays as
    // another value, which the saved state must say.
    writeRaw ("values-that-play-otherwise.bin",
              R"(<PARAMETERS LoopRangeMin="2"><PARAM id="resonance" value="-1e39"/>)"
              R"(<PARAM id="smoother" value="1e308"/><PARAM id="byPassButton" value="-3.5e38"/>)"
              R"(<PARAM id="dryWet" value="0.330001"/><PARAM id="direction" value="1.000001"/>)"
              R"(</PARAMETERS>)");

    // Children of other types that name a parameter by its id, which JUCE's parameter state
    // would bind the parameter to.
    writeRaw ("parameter-ids-on-other-children.bin",
              R"(<PARAMETERS LoopRangeMin="2"><PARAM id="resonance" value="0.75"/>)"
              R"(<Slow_gate id="dryWet" value="0.9" fader0="0.5"/><pARAM id="resonance" value="1e39"/>)"
              R"(<PAM id="filterRange" value="5.5"/></PARAMETERS>)");

    TorvaneAudioProcessor everyKey;
    state_test_data::setEveryKey (everyKey);
    state_test_data::addPresets (everyKey, { "Slow_gate", "param" });
    save ("every-key.bin", everyKey);
}

/** Gives libFuzzer the state block's dictionary (markup, the names a state holds, and sizes and
    numbers that once got through), unless the command line names one: libFuzzer reads its
    options after LLVMFuzzerInitialize, which may change them. */
inline void addDictionary (int* argc, char*** argv)
{
#ifdef TORVANE_FUZZ_DICTIONARY
    for (int i = 1; i < *argc; ++i)
        if (std::string_view ((*argv)[i]).substr (0, 6) == "-dict=")
            return;

    static std::string option = std::string ("-dict=") + TORVANE_FUZZ_DICTIONARY;
    static std::vector<char*> arguments;
    arguments.assign (*argv, *argv + *argc);
    arguments.insert (arguments.begin() + 1, option.data());
    arguments.push_back (nullptr);
    *argc = (int) arguments.size() - 1;
    *argv = arguments.data();
#else
    juce::ignoreUnused (argc, argv);
#endif
}

/** The seeds are written when TORVANE_WRITE_SEEDS names a folder; the program then exits. */
inline void writeSeedsIfAsked()
{
    if (const auto* folder = std::getenv ("TORVANE_WRITE_SEEDS"))
    {
        writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (folder));

        // JUCE is shut down before exit() destroys its statics.
        auto& run = runState();
        delete run.juce;
        run.juce = nullptr;
        run.assertions->printSummary();
        std::exit (0);
    }
}
} // namespace fuzz_support
