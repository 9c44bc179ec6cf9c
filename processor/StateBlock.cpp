#include "StateBlock.h"

#include "StateKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

namespace
{
/** JUCE's text-to-double reader adds up the exponent's digits in an int; more than nine of them
    (after leading zeros, which it skips) overflow it. */
bool hasReadableExponent (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    while (p.isDigit() || *p == '.')
        ++p;

    if (*p != 'e' && *p != 'E')
        return true;

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    while (*p == '0')
        ++p;

    int digits = 0;

    while (p.isDigit())
    {
        ++p;

        if (++digits > 6)
            return false;
    }

    return true;
}

/** The first four bytes of a block, as JUCE's copyXmlToBinary writes them ("VC2!"). */
constexpr juce::uint32 magicNumber = 0x21324356;

/** How deep elements nest in a block this processor writes: the root, and under it the
    parameter children and the presets, which hold properties only. */
constexpr int deepestNesting = 2;

/** True when the text is well-formed UTF-8 as Unicode defines it: every character in its
    shortest form, no surrogate (alone, or paired as CESU-8 writes it) and nothing above
    U+10FFFF. JUCE's own check lets those through, and its reader then decodes them into
    characters: C0 AF into "/", C0 80 into an end of the value, ED A0 80 into a lone surrogate,
    which the next save writes as a character reference that no reader accepts. */
bool isWellFormedUtf8 (std::string_view text)
{
    size_t i = 0;

    while (i < text.size())
    {
        const auto lead = (unsigned char) text[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The second byte's range rules out the overlong forms, the surrogates and what lies
        // above U+10FFFF; the bytes after it are plain continuation bytes.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4;
        else
            return false;

        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
        else if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;

        if (text.size() - i < length)
            return false;

        const auto second = (unsigned char) text[i + 1];

        if (second < low || second > high)
            return false;

        for (size_t k = 2; k < length; ++k)
            if (((unsigned char) text[i + k] & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}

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
    and character data) and refuses anything else, where the two readers could disagree on where
    an element starts or ends. Whitespace and names are taken as ASCII only: where JUCE's verdict
    on a wider character depends on the locale, the block is refused instead. Reading stops at the
    end of the root element, as JUCE's does.

    On the way it counts what the tree will hold: the attributes of each element against the
    bounds of a state block, and elements and attributes together (items), which bound the text. */
class PlainXmlScan
{
public:
    explicit PlainXmlScan (std::string_view textToScan)
        : xml (textToScan)
    {
    }

    bool accepts()
    {
        skipSpaces();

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

                skipPast (2, ">");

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

                if (tag == Tag::unreadable || depth + 1 > deepestNesting)
                    return false;

                if (tag == Tag::opened)
                    ++depth;
                else if (depth == 0)
                    return true;
            }
        }

        return true;
    }

    /** Elements and attributes read so far. */
    juce::int64 numItems() const { return items; }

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

    bool startsWithIgnoringCase (std::string_view prefix) const
    {
        const auto here = xml.substr (pos, prefix.size());
        return here.size() == prefix.size() &&
               std::equal (here.begin(), here.end(), prefix.begin(),
                           [] (char a, char b) { return std::tolower ((unsigned char) a) == b; });
    }

    /** Moves past an opening of the given length and then past the terminator, searched for
        after the opening as JUCE does ("<?>" does not close itself); false (and to the end)
        without one. */
    bool skipPast (size_t openingLength, std::string_view terminator)
    {
        const auto at = xml.find (terminator, pos + openingLength);
        pos = at == std::string_view::npos ? xml.size() : at + terminator.size();
        return at != std::string_view::npos;
    }

    void skipSpaces()
    {
        while (pos < xml.size() && isSpace (xml[pos]))
            ++pos;
    }

    bool skipName()
    {
        const auto start = pos;

        while (pos < xml.size() && isNameCharacter (xml[pos]))
            ++pos;

        return pos > start;
    }

    /** A root key of the presets list's rows, of which a root holds any number. */
    static bool isRowKey (std::string_view name)
    {
        constexpr std::string_view prefix ("FastPresetList");

        return name.size() > prefix.size() && name.substr (0, prefix.size()) == prefix &&
               std::all_of (name.begin() + (std::ptrdiff_t) prefix.size(), name.end(),
                            [] (char c) { return c >= '0' && c <= '9'; });
    }

    /** The five named entities, or a character reference to a character: JUCE reads any other
        name up to the next ';' wherever that is (and reads it as elements when it starts with
        '<'), and reads past the end of a long or malformed reference. */
    bool skipEntity()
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

        if (digits == 0 || digits > (hex ? 6u : 7u) || !isCharacter || !startsWith (";"))
            return false;

        ++pos;
        return true;
    }

    /** After a tag's name: attributes as name="value" or name='value', then '>' or "/>"; more
        attributes than the element may hold make the tag unreadable too. */
    Tag skipRestOfTag (bool isRoot)
    {
        const auto attributesAllowed =
            isRoot ? StateBlock::maxRootProperties : StateBlock::maxChildProperties;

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

            if (!(isRoot && isRowKey (xml.substr (nameStart, pos - nameStart))) &&
                ++attributes > attributesAllowed)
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

    bool skipQuotedValue()
    {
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

        return false;
    }

    std::string_view xml;
    size_t pos = 0;
    juce::int64 items = 0;
};

/** The characters JUCE's XML writer copies as they are; it escapes every other one. */
struct PlainXmlCharacters
{
    constexpr PlainXmlCharacters()
    {
        for (const auto c : std::string_view (" .,;:-()_+=?!$#@[]/|*%~{}'\\"))
            plain[(unsigned char) c] = true;

        for (int c = 0; c < 128; ++c)
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                plain[c] = true;
    }

    bool plain[256] {};
};

constexpr PlainXmlCharacters plainXmlCharacters;

/** A value as JUCE's writer escapes an attribute's: runs of plain characters copied, the four
    markup characters named, every other character (line breaks and all beyond ASCII) as a
    decimal character reference. Characters are decoded as JUCE decodes them, so that text which
    decodes to a zero ends the value there, as it does in JUCE's. */
void writeEscaped (juce::OutputStream& out, const char* p)
{
    for (;;)
    {
        const auto* run = p;

        while (plainXmlCharacters.plain[(unsigned char) *p])
            ++p;

        if (p != run)
            out.write (run, (size_t) (p - run));

        juce::CharPointer_UTF8 next (p);
        const auto c = (juce::uint32) next.getAndAdvance();
        p = next.getAddress();

        switch (c)
        {
            case 0:
                return;
            case '&':
                out.write ("&amp;", 5);
                break;
            case '"':
                out.write ("&quot;", 6);
                break;
            case '>':
                out.write ("&gt;", 4);
                break;
            case '<':
                out.write ("&lt;", 4);
                break;
            default:
            {
                char reference[16];
                auto* end = reference + sizeof (reference);
                auto* digits = end;
                *--digits = ';';

                auto rest = c;

                do
                {
                    *--digits = (char) ('0' + rest % 10);
                    rest /= 10;
                } while (rest != 0);

                *--digits = '#';
                *--digits = '&';
                out.write (digits, (size_t) (end - digits));
                break;
            }
        }
    }
}

/** The property of a tree at an index, found in constant time.

    A tree gives its values by name only, each looked up from its first property, which would
    cost the square of an element's properties; a root holds one per row the presets list ever
    had, as many as there were presets. A tree keeps its properties as an array of name and
    value pairs, in order, so the pair at an index lies that many pairs past the first; it is
    taken from there when its name is the index's name, and looked up by name otherwise. */
class PropertiesInOrder
{
public:
    using NamedValue = juce::NamedValueSet::NamedValue;
    static_assert (std::is_standard_layout_v<NamedValue>);

    explicit PropertiesInOrder (const juce::ValueTree& treeToRead)
        : tree (treeToRead)
    {
        if (tree.getNumProperties() > 0)
            if (const auto* firstValue = tree.getPropertyPointer (tree.getPropertyName (0)))
                first = reinterpret_cast<const NamedValue*> (reinterpret_cast<const char*> (firstValue) -
                                                             offsetof (NamedValue, value));
    }

    const juce::var& value (int index, const juce::Identifier& name) const
    {
        if (first != nullptr && first[index].name == name)
            return first[index].value;

        return tree.getProperty (name);
    }

private:
    const juce::ValueTree& tree;
    const NamedValue* first = nullptr;
};

/** An element as JUCE's createXml makes it and its writer writes it on a single line. */
void writeElement (juce::OutputStream& out, const juce::ValueTree& tree)
{
    const auto type = tree.getType();
    const PropertiesInOrder properties (tree);
    out.writeByte ('<');
    out << type.toString();

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = properties.value (i, name);
        out.writeByte (' ');

        if (const auto* binary = value.getBinaryData())
        {
            out.write ("base64:", 7);
            out << name.toString();
            out.write ("=\"", 2);
            writeEscaped (out, binary->toBase64Encoding().toRawUTF8());
        }
        else
        {
            out << name.toString();
            out.write ("=\"", 2);
            writeEscaped (out, value.toString().toRawUTF8());
        }

        out.writeByte ('"');
    }

    if (tree.getNumChildren() == 0)
    {
        out.write ("/>", 2);
        return;
    }

    out.writeByte ('>');

    for (const auto& child : tree)
        writeElement (out, child);

    out.write ("</", 2);
    out << type.toString();
    out.writeByte ('>');
}

/** The text of a tree's block: the declaration JUCE writes, then the tree's element. */
void writeText (juce::OutputStream& out, const juce::ValueTree& tree)
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    writeElement (out, tree);
}

/** Where a tree's text is measured without being kept. */
class ByteCounter final : public juce::OutputStream
{
public:
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return size; }

    bool write (const void*, size_t numBytes) override
    {
        size += (juce::int64) numBytes;
        return true;
    }

private:
    juce::int64 size = 0;
};

/** Elements and properties of a tree. */
juce::int64 countItems (const juce::ValueTree& tree)
{
    auto items = (juce::int64) 1 + tree.getNumProperties();

    for (const auto& child : tree)
        items += countItems (child);

    return items;
}

/** True when the text a save writes of a tree read from a block of the given size stays inside
    the bound a block is read with, so that whatever is accepted reads back once saved (the
    repair adds only parameter children, which hold fewer properties than any child may, and
    the root's bound does not depend on its children). Saving can write more text than the block
    held: the declaration, the parameter children the repair adds, and characters that take more
    bytes escaped than as they came, six at the most for one byte (a '"' inside single quotes
    becomes "&quot;", a DEL "&#127;"); values the repair writes back grow by less than the
    element they stand in. Only a block large enough to come near the bound is measured by
    writing it. */
bool savesWithinTheBounds (const juce::ValueTree& tree, int blockSize)
{
    const auto maxTextBytes = StateBlock::maxTextBytes (countItems (tree));
    constexpr juce::int64 mostBytesWrittenPerByte = 6, declarationAndAddedParameters = 4096;

    if ((juce::int64) blockSize * mostBytesWrittenPerByte + declarationAndAddedParameters <= maxTextBytes)
        return true;

    ByteCounter text;
    writeText (text, tree);
    return text.getPosition() <= maxTextBytes;
}

/** True when an element of the tree holds a property twice: the block named an attribute twice
    (a document that is not well-formed XML), or gave it once plainly and once base64-encoded.
    JUCE's reader keeps both, so the tree would hold two values under one key, of which saving
    keeps one and reading uses the other. A binary value counts under the name it is written
    with ("base64:" and its key): beside a text property of that name, saving would write the
    attribute twice. Names are pooled, so equal names are one pointer: sorting the pointers
    brings repeats side by side, O(n log n) per element. */
bool repeatsAProperty (const juce::ValueTree& tree, std::vector<const void*>& names)
{
    const auto numProperties = tree.getNumProperties();

    if (numProperties > 1)
    {
        names.clear();
        bool namesBase64 = false;

        for (int i = 0; i < numProperties; ++i)
        {
            const auto name = tree.getPropertyName (i);
            namesBase64 = namesBase64 || name.toString().startsWith ("base64:");
            names.push_back (name.getCharPointer().getAddress());
        }

        // Only a text property whose name starts "base64:" can meet a binary one (values are
        // looked up by name, so this is done for such elements alone). The written names are
        // kept while their pointers are compared.
        std::vector<juce::Identifier> writtenNames;

        for (int i = 0; namesBase64 && i < numProperties; ++i)
        {
            const auto name = tree.getPropertyName (i);

            if (tree.getProperty (name).isBinaryData())
            {
                writtenNames.emplace_back ("base64:" + name.toString());
                names[(size_t) i] = writtenNames.back().getCharPointer().getAddress();
            }
        }

        std::sort (names.begin(), names.end());

        if (std::adjacent_find (names.begin(), names.end()) != names.end())
            return true;
    }

    for (const auto& child : tree)
        if (repeatsAProperty (child, names))
            return true;

    return false;
}

/** A value that JUCE cannot turn into a finite number ("nan", or text its reader overflows on)
    would reach the audio thread as a NaN parameter: without the value, the parameter state gives
    the parameter its default. A finite value between the parameter's steps (2.5 for an int
    parameter, say) lands on the nearest step in the parameter, but the tree would keep the text,
    so the next save would disagree with what plays: it is written back as the parameter's value. */
void keepParameterValuesLegal (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        if (!child.hasType (StateKeys::parameterType) || !child.hasProperty (StateKeys::parameterValue))
            continue;

        const auto value = child.getProperty (StateKeys::parameterValue);

        if (!StateBlock::isFiniteNumber (value))
        {
            child.removeProperty (StateKeys::parameterValue, nullptr);
            continue;
        }

        if (auto* parameter = parameters.getParameter (child.getProperty (StateKeys::parameterId).toString()))
        {
            const auto stored = (float) (double) value;
            const auto legal = parameter->convertFrom0to1 (parameter->convertTo0to1 (stored));

            if (std::abs (legal - stored) > 1.0e-5f * juce::jmax (1.0f, std::abs (stored)))
                child.setProperty (StateKeys::parameterValue, legal, nullptr);
        }
    }
}

/** A tree made by this processor always has its parameter children first, and the presets'
    readers expect them there. A block without some of them would otherwise get them appended
    after its presets by the parameter state; here they are added without a value, which gives
    the default. */
void putParameterChildrenFirst (juce::ValueTree& tree,
                                const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    // Put in order in one pass: moving each to the front would cost the number of children
    // before it, the square of the children for a block that holds them last.
    std::vector<juce::ValueTree> parameterChildren, others;
    bool inOrder = true;

    for (const auto& child : tree)
    {
        if (child.hasType (StateKeys::parameterType))
        {
            inOrder = inOrder && others.empty();
            parameterChildren.push_back (child);
        }
        else
        {
            others.push_back (child);
        }
    }

    if (!inOrder)
    {
        tree.removeAllChildren (nullptr);

        for (const auto* children : { &parameterChildren, &others })
            for (const auto& child : *children)
                tree.appendChild (child, nullptr);
    }

    auto front = (int) parameterChildren.size();

    for (auto* parameter : parameters)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        if (withId == nullptr)
            continue;

        const auto& id = withId->paramID;
        const auto child = tree.getChildWithProperty (StateKeys::parameterId, id);

        if (!child.isValid() || !child.hasType (StateKeys::parameterType))
        {
            juce::ValueTree missing (StateKeys::parameterType);
            missing.setProperty (StateKeys::parameterId, id, nullptr);
            tree.addChild (missing, front++, nullptr);
        }
    }
}
} // namespace

std::unique_ptr<juce::XmlElement> StateBlock::readXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return {};

    // JUCE's string ends at a zero byte anyway; only what comes before it is checked and read.
    // Text that is not valid UTF-8 never comes from getStateInformation, and JUCE's string and XML
    // readers run past the end of the data when its last character is cut short.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto numBytes = (int) strnlen (text, (size_t) juce::jmin (sizeInBytes - 8, length));

    const std::string_view view (text, (size_t) numBytes);

    if (numBytes == 0 || !isWellFormedUtf8 (view))
        return {};

    PlainXmlScan scan (view);

    if (!scan.accepts() || numBytes > maxTextBytes (scan.numItems()))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, numBytes));
}

void StateBlock::write (const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    {
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int) magicNumber);
        out.writeInt (0);
        writeText (out, tree);
        out.writeByte (0);
    }

    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) destination.getSize() - 9);
    std::memcpy (juce::addBytesToPointer (destination.getData(), 4), &length, sizeof (length));
}

juce::ValueTree StateBlock::readTree (const void* data, int sizeInBytes,
                                      juce::AudioProcessorValueTreeState& parameters)
{
    const auto xml = readXml (data, sizeInBytes);

    // Compared with a constant rather than the live tree's type: the tree may be being replaced
    // on another thread right now. Letter case is ignored, as JUCE's own reader of plug-in states
    // does (hasTagName would too, but asserts on every root that differs only in case).
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (StateKeys::treeType.toString()))
        return {};

    auto restored = juce::ValueTree::fromXml (*xml);
    std::vector<const void*> names;

    if (repeatsAProperty (restored, names))
        return {};

    // The tree keeps its one type, which everything else compares case-sensitively.
    if (restored.getType() != StateKeys::treeType)
    {
        juce::ValueTree renamed (StateKeys::treeType);
        renamed.copyPropertiesAndChildrenFrom (restored, nullptr);
        restored = renamed;
    }

    repair (restored, parameters);

    if (!savesWithinTheBounds (restored, sizeInBytes))
        return {};

    return restored;
}

void StateBlock::repair (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    keepParameterValuesLegal (tree, parameters);
    putParameterChildrenFirst (tree, parameters.processor.getParameters());
}

int StateBlock::readLoopField (const juce::ValueTree& tree, const juce::Identifier& key)
{
    // A damaged block's keys (any int) would overflow the sequencer's arithmetic on the range.
    // Keys written by the editor are never outside 0..64; the tree itself keeps what it says.
    return juce::jlimit (0, StateKeys::numSteps, readInt (tree.getProperty (key)));
}

int StateBlock::readInt (const juce::var& value)
{
    constexpr auto lowest = (juce::int64) std::numeric_limits<int>::min();
    constexpr auto highest = (juce::int64) std::numeric_limits<int>::max();

    if (value.isString())
    {
        // The grammar of String::getIntValue (blanks, an optional "-", digits up to the first
        // other character), but saturating instead of wrapping.
        const auto text = value.toString();
        auto p = text.getCharPointer().findEndOfWhitespace();
        const auto negative = *p == '-';

        if (negative)
            ++p;

        juce::int64 magnitude = 0;

        while (p.isDigit())
            magnitude = juce::jmin (highest + 1, magnitude * 10 + (juce::int64) (p.getAndAdvance() - '0'));

        return (int) juce::jlimit (lowest, highest, negative ? -magnitude : magnitude);
    }

    if (value.isDouble())
    {
        const auto number = (double) value;
        return std::isfinite (number) ? (int) juce::jlimit ((double) lowest, (double) highest, number) : 0;
    }

    if (value.isInt64())
        return (int) juce::jlimit (lowest, highest, (juce::int64) value);

    return (int) value;
}

bool StateBlock::readFlag (const juce::var& value)
{
    if (value.isDouble())
        return isFiniteNumber (value) && (double) value != 0.0;

    if (!value.isString())
        return (bool) value;

    const auto text = value.toString().trim();
    return readInt (value) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}

float StateBlock::readLevel (const juce::var& value)
{
    return isFiniteNumber (value) ? (float) juce::jlimit (0.0, 1.0, (double) value) : 0.0f;
}

bool StateBlock::isFiniteNumber (const juce::var& value)
{
    if (value.isString() && !hasReadableExponent (value.toString()))
        return false;

    return std::isfinite ((double) value);
}
