#pragma once

#include "OZStandalonePluginHolder.h"

#include <juce_data_structures/juce_data_structures.h>

/** Keeps a settings file that the standalone program could not read beside it, before the
    program writes over it.

    The program starts at its defaults when it cannot read its settings file (damaged, cut short,
    not a settings file at all, no permission to read it), or cannot restore the processor state
    the file holds; at quit it writes those defaults in its place, and the state inside the file,
    with every preset, would be gone. So the file is kept beside it first, as
    "<name> unreadable <date> <time><suffix>" (Torvane unreadable 2024-05-01 14-03-22.settings),
    never over an earlier one. */
struct OZUnreadableSettings
{
    /** What became of the file before JUCE read it. */
    struct BeforeReading
    {
        /** Where the file was moved, or a File() when it was left in place. */
        juce::File kept;

        /** False when the file is not one the program writes but could not be moved: then the
            program opens no settings in this run, so that JUCE neither reads the file nor
            writes over it. */
        bool mayOpenSettings = true;
    };

    /** What the program does first, before JUCE's PropertiesFile reads the settings file: a file
        that is there but is not one the program writes (OZSettingsFileFormat), including one it
        cannot read, is moved aside unread. No file at all is a first start. */
    static BeforeReading keepAsideBeforeReading (const juce::File& file,
                                                 juce::Time now = juce::Time::getCurrentTime());

    /** What the program does once its window (and with it the plug-in holder) is made, before
        anything writes the settings: a file that did not load is moved aside; a file that loaded
        but whose processor state the holder could not restore is copied aside (the rest of it
        was read, and is written again at quit). When neither can be done, the holder is left
        without settings, so that nothing is written over the file in this run.
        Returns the file kept, or a File() when none was. */
    static juce::File keepIfNeeded (juce::PropertiesFile& settings, juce::OZStandalonePluginHolder& holder,
                                    juce::Time now = juce::Time::getCurrentTime());

    /** Moves the file (or puts a copy of it) beside itself under a name no file has yet; the new
        file, or a File() when that failed. */
    static juce::File keepAside (const juce::File& file, bool keepTheOriginal, juce::Time now);

private:
    /** Says in the log what became of a file that was not read or not restored. */
    static void report (const juce::String& what, const juce::File& kept);
};
