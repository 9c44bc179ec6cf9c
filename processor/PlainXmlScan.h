#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

/** One flat pass over a block's text that decides whether JUCE's XML reader may be given it.

    JUCE's reader trusts its input in ways a damaged block can exploit:
    - it descends one call per level of nesting, so a block of a few thousand nested elements
      overflows the stack of the thread restoring it;
    - inside an element, a processing instruction followed by text makes it loop for ever (it
      skips the instruction to look ahead, then goes back and stops in front of it again);
    - a document type declaration defines entities, whose text it reads as further elements
      (nested as deeply as the text likes, however flat the document looks);
    - a tag or an entity it cannot read ends the element early and the rest is read as content,
      so nesting hidden in what looked like a quoted value comes back.

    This pass reads the text the way JUCE's reader does, but accepts only the plain XML this
    processor writes (a leading declaration, then elements with quoted attributes, text, comments
    and character data) and refuses anything else: where the two readers could disagree on where
    an element starts or ends, and attributes that JUCE turns into binary data. Whitespace and
    names are taken as ASCII only: where JUCE's verdict on a wider character depends on the
    locale, the block is refused instead. Reading stops at the end of the root element, as JUCE's
    does.

    On the way it counts what the tree will hold: the attributes of each element against the
    bounds of a state block, and elements and attributes together (items), which bound the text. */
class PlainXmlScan
{
public:
    explicit PlainXmlScan (std::string_view textToScan)
        : xml (textToScan)
    {
    }

    /** True when the text may be given to JUCE's reader. */
    bool accepts();

    /** Elements and attributes read so far. */
    juce::int64 numItems() const { return items; }

    /** The length of the entity that starts with the '&' at xml[at], where it is one JUCE's
        reader reads as this scan does (see skipEntity); 0 where it is not. */
    static size_t readableEntityLength (std::string_view xml, size_t at);

private:
    enum class Tag
    {
        opened,
        closed,
        unreadable
    };

    static bool isSpace (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    static bool isNameCharacter (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == ':' || c == '.';
    }

    bool startsWith (std::string_view prefix) const { return xml.substr (pos, prefix.size()) == prefix; }

    bool startsWithIgnoringCase (std::string_view prefix) const;

    /** Moves past an opening of the given length and then past the terminator, searched for
        after the opening as JUCE does ("<?>" does not close itself); false (and to the end)
        without one. */
    bool skipPast (size_t openingLength, std::string_view terminator);

    void skipSpaces();
    bool skipName();

    /** A root key of the presets list's rows, of which a root holds any number. */
    static bool isRowKey (std::string_view name);

    /** A name JUCE's conversion of an element into a tree reads as a binary property: it
        allocates the size written before the value's "." first, whatever it is (a negative one
        throws std::bad_alloc, "99999999999" wraps to a gigabyte, allocated and zeroed). This
        processor never writes binary properties, so no block of its own holds one. */
    static bool isBinaryName (std::string_view name);

    /** The five named entities, or a character reference to a character: JUCE reads any other
        name up to the next ';' wherever that is (and reads it as elements when it starts with
        '<'), and reads past the end of a long or malformed reference. */
    bool skipEntity();

    /** After a tag's name: attributes as name="value" or name='value', then '>' or "/>"; more
        attributes than the element may hold make the tag unreadable too. */
    Tag skipRestOfTag (bool isRoot);

    bool skipQuotedValue();

    std::string_view xml;
    size_t pos = 0;
    juce::int64 items = 0;
};
