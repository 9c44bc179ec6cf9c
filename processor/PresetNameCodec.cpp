/*
 * Turns a preset name into a tree type and back: encode writes "_xHHHH_" for each character that
 * may not stand in an XML name or would open an escape, and decode turns every valid escape back
 * into its character. isSafeTreeType checks a type against the same character rules, without
 * decoding.
 */
#include "PresetNameCodec.h"

namespace
{
bool isAsciiLetter (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

bool mayStandInName (juce::juce_wchar c) noexcept
{
    return isAsciiLetter (c) || isAsciiDigit (c) || c == '-' || c == '.' || c == '_';
}

bool mayStartName (juce::juce_wchar c) noexcept
{
    return isAsciiLetter (c) || c == '_';
}

juce::String escape (juce::juce_wchar c)
{
    // The code point in upper-case hex, padded to four digits: a space (0x20) becomes "_x0020_".
    return "_x" + juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4) + "_";
}

/** Reads an escape "_xHHHH_" (four to six hex digits) at index i; returns its length, or 0. */
int readEscape (const juce::String& text, int i, juce::juce_wchar& result)
{
    if (text[i] != '_' || text[i + 1] != 'x')
        return 0;

    int end = i + 2;

    // At most six digits are taken, so a longer run of hex digits fails the '_' check below and is
    // no escape.
    while (end < text.length() && end - (i + 2) < 6 &&
           juce::CharacterFunctions::getHexDigitValue (text[end]) >= 0)
        ++end;

    const auto digits = end - (i + 2);

    if (digits < 4 || text[end] != '_')
        return 0;

    // A tree type read from a damaged block may hold what no encoding made: a code point that
    // is no character stays as it is written.
    const auto code = text.substring (i + 2, end).getHexValue32();

    // Zero, a code point above U+10FFFF or a surrogate is not decoded; decode then copies its
    // characters as they stand.
    if (code <= 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;

    result = (juce::juce_wchar) code;
    return end + 1 - i;
}
} // namespace

juce::String PresetNameCodec::encode (const juce::String& name)
{
    juce::String result;
    const auto isParamSpelling = name.equalsIgnoreCase ("PARAM");

    for (int i = 0; i < name.length(); ++i)
    {
        const auto c = name[i];
        // An '_' before 'x' is escaped so that decode never reads typed text as an escape; name[i
        // + 1] past the end gives 0.
        const auto startsEscape = c == '_' && name[i + 1] == 'x';
        const auto mustEscape =
            !mayStandInName (c) || startsEscape || (i == 0 && (!mayStartName (c) || isParamSpelling));

        result += mustEscape ? escape (c) : juce::String::charToString (c);
    }

    return result;
}

juce::String PresetNameCodec::decode (const juce::String& type)
{
    juce::String result;

    for (int i = 0; i < type.length();)
    {
        juce::juce_wchar c = 0;

        if (const auto length = readEscape (type, i, c); length > 0)
        {
            result += juce::String::charToString (c);
            i += length;
        }
        else
        {
            result += juce::String::charToString (type[i]);
            ++i;
        }
    }

    return result;
}

bool PresetNameCodec::isSafeTreeType (const juce::String& type)
{
    // The empty check comes first, before type[0] is read.
    if (type.isEmpty() || type.equalsIgnoreCase ("PARAM") || !mayStartName (type[0]))
        return false;

    for (auto p = type.getCharPointer(); !p.isEmpty(); ++p)
        if (!mayStandInName (*p))
            return false;

    return true;
}
