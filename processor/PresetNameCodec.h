#pragma once

#include <juce_core/juce_core.h>

/** Turns any preset name into a tree type that survives the XML of the state block, and back.

    A preset is stored as a child of the state tree whose type is its name, and a child's type
    becomes an XML tag name in the saved state. JUCE's reader only accepts tag names made of
    letters, digits, "-", ".", ":" and "_", so a name with a space would make the whole block
    unreadable; a child called "PARAM" would be taken for a parameter. Names are therefore
    encoded: every character that is not an ASCII letter or digit, "-", "." or "_" becomes
    "_xHHHH_" with its code point in hex (four to six digits), as does an "_" that starts "_x",
    a first character that may not begin an XML name, and the first character of any spelling
    of "PARAM". Everything else is kept, so ordinary names read as they were typed. */
struct PresetNameCodec
{
    static juce::String encode (const juce::String& name);
    static juce::String decode (const juce::String& type);

    /** True when a name may stand unchanged as an XML tag and is not a parameter child's type. */
    static bool isSafeTreeType (const juce::String& type);
};
