#pragma once

#include <alsa/asoundlib.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <initializer_list>

namespace standalone_testing
{
/** Sound cards for machines that have none: ALSA null sinks with a fixed number of channels,
    which JUCE's own ALSA device type lists and opens like any card.

    ALSA reads its configuration from the files that ALSA_CONFIG_PATH names, and only from them.
    While one of these lives, the process sees these sinks and nothing else: not the system's
    configuration, not a ~/.asoundrc, not a sound card. Each sink is a "multi" device over the null
    plug-in, because the plain null plug-in accepts any channel count up to ALSA's limit; the
    multi device fixes it. Every sink plays and records. The MIDI sequencer keeps its usual
    definition.

    A null sink takes every block at once, so JUCE's audio thread runs flat out while one is
    open: tests keep a device open only as long as they need it. */
class ScopedAlsaNullSinks
{
public:
    explicit ScopedAlsaNullSinks (std::initializer_list<int> channelCounts)
    {
        // The sequencer, through which JUCE finds MIDI ports, as the system's configuration
        // defines it: the kernel's, where the machine has one.
        juce::String config ("seq.default { type hw }\n");

        for (auto channels : channelCounts)
        {
            config << "pcm.tvnull" << channels << " {\n"
                   << "    type multi\n"
                   << "    slaves.a { pcm { type null } channels " << channels << " }\n";

            for (int c = 0; c < channels; ++c)
                config << "    bindings." << c << " { slave a channel " << c << " }\n";

            config << "    hint { show on description \"" << nameFor (channels) << "\" }\n"
                   << "}\n";
        }

        file.getFile().replaceWithText (config);

        if (const auto* old = std::getenv ("ALSA_CONFIG_PATH"))
            previous = old;

        hadPrevious = std::getenv ("ALSA_CONFIG_PATH") != nullptr;
        ::setenv ("ALSA_CONFIG_PATH", file.getFile().getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedAlsaNullSinks()
    {
        if (hadPrevious)
            ::setenv ("ALSA_CONFIG_PATH", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("ALSA_CONFIG_PATH");
    }

    /** Whether MIDI ports can be made here: the ALSA sequencer opens (a machine without the
        kernel's sequencer, /dev/snd/seq, has no MIDI ports at all). JUCE cannot be asked: without
        a sequencer its MidiOutput::createNewDevice asserts and leaves a broken port behind. */
    static bool haveSequencer()
    {
        snd_seq_t* handle = nullptr;

        if (snd_seq_open (&handle, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0)
            return false;

        snd_seq_close (handle);
        return true;
    }

    /** The name JUCE lists the sink under: ALSA's description of it. */
    static juce::String nameFor (int channels)
    {
        return "Null sink, " + juce::String (channels) + " channels";
    }

private:
    juce::TemporaryFile file { ".conf" };
    juce::String previous;
    bool hadPrevious = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedAlsaNullSinks)
};
} // namespace standalone_testing
