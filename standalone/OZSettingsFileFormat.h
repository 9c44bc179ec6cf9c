#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>

/** The standalone program's settings file as the program writes it, and the check that a file
    is one it wrote.

    The program writes JUCE's XML properties format: a "PROPERTIES" root with one "VALUE" element
    per key below, each with the key in "name" and its text in "val", or, for a device setup, the
    setup's "DEVICESETUP" element inside instead of "val". JUCE's PropertiesFile reads far more
    than that without complaint: its binary formats (a compressed one it inflates whole, whatever
    size it names), entries under names the program never reads, elements and attributes of other
    names, which it skips. A file damaged into one of those would load as settings without the
    saved state, and the program's next quit would write its defaults over every preset in it.
    So the program has the file checked before JUCE reads it. */
struct OZSettingsFileFormat
{
    /** The keys the program writes, each at most once, and reads. */
    static constexpr const char* audioSetup = "audioSetup";
    static constexpr const char* shouldMuteInput = "shouldMuteInput";
    static constexpr const char* filterState = "filterState";
    static constexpr const char* windowX = "windowX";
    static constexpr const char* windowY = "windowY";

    /** True when the bytes are a settings file as the program writes it: UTF-8 XML (a byte-order
        mark and any line ends and blanks between elements allowed, as an editor leaves them)
        with JUCE's declaration or none, a "PROPERTIES" root holding only "VALUE" entries of the
        keys above, each once, among them the saved state, and each value in the form the program
        writes it ("0" or "1", a whole number, an empty text or a "DEVICESETUP" element; the saved
        state's text is left to the plug-in holder, which keeps a file whose state does not
        restore on its own). Nothing is decompressed, and the bytes are checked in one flat pass
        before JUCE's XML reader sees them (it would expand a DOCTYPE's entities and recurse once
        per level of nesting). */
    static bool isWrittenByTheProgram (std::string_view bytes);

    /** The same for a file; false when the file cannot be read. */
    static bool isWrittenByTheProgram (const juce::File& file);
};
