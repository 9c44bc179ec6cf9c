/*
 * Checks an XML text, without building it, against what the state block may hold. Nesting goes at
 * most two levels deep, and attribute counts are bounded by StateBlock's limits, with row keys on
 * the root exempt. Attribute names starting "base64:" are not allowed. Entities must be the five
 * named ones or numeric character references. Declarations, comments and CDATA must be closed.
 * accepts walks the text once, counting elements and attributes in items, and stops at the root's
 * closing tag.
 */
#include "PlainXmlScan.h"

#include "StateBlock.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace
{
/** How deep elements nest in a block this processor writes: the root, and under it the
    parameter children and the presets, which hold properties only. */
constexpr int deepestNesting = 2;
} // namespace

bool PlainXmlScan::accepts()
{
    skipSpaces();

    // An unterminated declaration leaves nothing readable, so the text is rejected.
    if (startsWith ("<?") && !skipPast (2, "?>"))
        return false;

    int depth = 0;

    while (pos < xml.size())
    {
        const auto c = xml[pos];

        if (c == '&')
        {
            if (!skipEntity())
                return false;
        }
        else if (c != '<')
        {
            ++pos;
        }
        else if (startsWith ("<!--"))
        {
            if (!skipPast (4, "-->"))
                return false;
        }
        else if (startsWith ("<![CDATA["))
        {
            if (!skipPast (9, "]]>"))
                return false;
        }
        else if (startsWith ("</"))
        {
            // JUCE closes the current element at any closing tag, whatever its name; without
            // a '>' it reads nothing further. Before the root it reads nothing at all.
            if (depth == 0)
                return false;

            // Without a '>' the position moves to the end, and the loop then ends and accepts.
            skipPast (2, ">");

            // The root's closing tag ends the scan, and anything after it is never examined.
            if (--depth == 0)
                return true;
        }
        else
        {
            // What is left: an element, or what JUCE reads in a way of its own (a processing
            // instruction past the declaration, a declaration, a '<' without a name).
            ++pos;

            if (!skipName())
                return false;

            ++items;
            const auto tag = skipRestOfTag (depth == 0);

            // The root opens at depth 0 and a child at depth 1. A grandchild would need a depth of
            // 3, which is over 2, so it is rejected, whether it closes itself or not.
            if (tag == Tag::unreadable || depth + 1 > deepestNesting)
                return false;

            if (tag == Tag::opened)
                ++depth;
            else if (depth == 0)
                return true;
        }
    }

    // Text that ends before the root closes, or holds no element at all, is accepted here.
    return true;
}

// Only the text is lowercased, so the prefix must be given in lower case. For example, "AMP;"
// matches "amp;".
bool PlainXmlScan::startsWithIgnoringCase (std::string_view prefix) const
{
    const auto here = xml.substr (pos, prefix.size());
    return here.size() == prefix.size() &&
           std::equal (here.begin(), here.end(), prefix.begin(),
                       [] (char a, char b) { return std::tolower ((unsigned char) a) == b; });
}

bool PlainXmlScan::skipPast (size_t openingLength, std::string_view terminator)
{
    // The search starts past the opener, so in "<!-->" the opener's own dashes cannot close the
    // comment.
    const auto at = xml.find (terminator, pos + openingLength);
    pos = at == std::string_view::npos ? xml.size() : at + terminator.size();
    return at != std::string_view::npos;
}

void PlainXmlScan::skipSpaces()
{
    while (pos < xml.size() && isSpace (xml[pos]))
        ++pos;
}

bool PlainXmlScan::skipName()
{
    const auto start = pos;

    while (pos < xml.size() && isNameCharacter (xml[pos]))
        ++pos;

    return pos > start;
}

bool PlainXmlScan::isRowKey (std::string_view name)
{
    constexpr std::string_view prefix ("FastPresetList");

    // "FastPresetList12" is a row key, while "FastPresetList" and "FastPresetListA" are not.
    return name.size() > prefix.size() && name.substr (0, prefix.size()) == prefix &&
           std::all_of (name.begin() + (std::ptrdiff_t) prefix.size(), name.end(),
                        [] (char c) { return c >= '0' && c <= '9'; });
}

// Returns the length of the entity whose '&' is at `at`, such as 5 for "&amp;", or 0 if it is not
// readable.
size_t PlainXmlScan::readableEntityLength (std::string_view xml, size_t at)
{
    PlainXmlScan scan (xml);
    scan.pos = at;
    return scan.skipEntity() ? scan.pos - at : 0;
}

bool PlainXmlScan::skipEntity()
{
    ++pos;

    for (const std::string_view name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        if (startsWithIgnoringCase (name))
        {
            pos += name.size();
            return true;
        }
    }

    if (!startsWith ("#"))
        return false;

    ++pos;
    const auto hex = startsWith ("x") || startsWith ("X");
    pos += hex ? 1 : 0;

    const auto start = pos;
    juce::uint32 code = 0;

    // At most 8 digits are read, so the code cannot overflow 32 bits: eight hex digits reach at
    // most 0xFFFFFFFF.
    while (pos < xml.size() && pos - start < 8)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) xml[pos]);

        if (digit < 0 || (!hex && digit > 9))
            break;

        code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
        ++pos;
    }

    const auto digits = pos - start;
    const auto isCharacter = code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);

    // "&#65;" passes with 2 digits. "&#x110000;" has 6 hex digits but lies past 0x10FFFF, so it
    // fails, as do zero and surrogate codes.
    if (digits == 0 || digits > (hex ? 6u : 7u) || !isCharacter || !startsWith (";"))
        return false;

    ++pos;
    return true;
}

bool PlainXmlScan::isBinaryName (std::string_view name)
{
    // Spelt as JUCE compares it, letter case included.
    constexpr std::string_view prefix ("base64:");
    return name.substr (0, prefix.size()) == prefix;
}

PlainXmlScan::Tag PlainXmlScan::skipRestOfTag (bool isRoot)
{
    // The root and child elements have separate property limits.
    const auto attributesAllowed = isRoot ? StateBlock::maxRootProperties : StateBlock::maxChildProperties;

    for (int attributes = 0;;)
    {
        skipSpaces();

        if (startsWith ("/>"))
        {
            pos += 2;
            return Tag::closed;
        }

        if (startsWith (">"))
        {
            ++pos;
            return Tag::opened;
        }

        const auto nameStart = pos;

        if (!skipName())
            return Tag::unreadable;

        ++items;
        const auto name = xml.substr (nameStart, pos - nameStart);

        // Row keys on the root do not count toward the limit.
        if (isBinaryName (name) || (!(isRoot && isRowKey (name)) && ++attributes > attributesAllowed))
            return Tag::unreadable;

        skipSpaces();

        if (!startsWith ("="))
            return Tag::unreadable;

        ++pos;
        skipSpaces();

        if (!startsWith ("\"") && !startsWith ("'"))
            return Tag::unreadable;

        if (!skipQuotedValue())
            return Tag::unreadable;
    }
}

bool PlainXmlScan::skipQuotedValue()
{
    // Only the same quote character closes the value, so the other kind may appear inside it.
    const auto quote = xml[pos++];

    while (pos < xml.size())
    {
        const auto c = xml[pos];

        if (c == quote)
        {
            ++pos;
            return true;
        }

        if (c == '&')
        {
            if (!skipEntity())
                return false;
        }
        else
        {
            ++pos;
        }
    }

    // The text ended before the closing quote.
    return false;
}
