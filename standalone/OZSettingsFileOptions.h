#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** How the standalone program keeps its settings file (the audio device setup, the input mute and
    the processor's state block): the program opens it with these options, and so does anything
    else that reads or writes such a file. */
struct OZSettingsFileOptions
{
    /** The options under the given application name, with the folder the program uses on this
        platform. */
    static juce::PropertiesFile::Options get (const juce::String& applicationName);
};
