#include "OZSettingsFileFormat.h"

#include "processor/PlainXmlScan.h"

#include <limits>

namespace
{
/** Deeper than anything the program writes (PROPERTIES, VALUE, DEVICESETUP, MIDIINPUT): JUCE's
    XML reader calls itself once per level, so a file of a million nested elements would end the
    program at its start. */
constexpr int maxNesting = 8;

/** What JUCE writes in front of the root. */
constexpr std::string_view declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameCharacter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

/** Reads the XML text of a settings file, one character at a time, and accepts only plain
    elements: names of ASCII letters, digits and "_-:.", attributes in quotes holding no "<" and
    only the five named entities and character references, blanks between elements, and nothing
    else (no text, comments, CDATA, processing instructions or DOCTYPE). For such text JUCE's reader
    sees exactly the elements seen here, none deeper than maxNesting. */
class PlainXmlScanner
{
public:
    explicit PlainXmlScanner (std::string_view textToScan)
        : text (textToScan)
    {
    }

    bool isPlain()
    {
        skipBlanks();

        if (text.substr (pos, 5) == "<?xml")
        {
            if (text.substr (pos, declaration.size()) != declaration)
                return false;

            pos += declaration.size();
        }

        int depth = 0;
        bool rootClosed = false;

        for (;;)
        {
            skipBlanks();

            if (pos == text.size())
                return rootClosed;

            if (rootClosed || !skip ('<'))
                return false;

            if (skip ('/'))
            {
                if (!skipName())
                    return false;

                skipBlanks();

                if (depth == 0 || !skip ('>'))
                    return false;

                rootClosed = --depth == 0;
                continue;
            }

            // A start tag: "<!" and "<?" have no name.
            if (!skipName())
                return false;

            for (;;)
            {
                skipBlanks();

                if (skip ('/'))
                {
                    if (!skip ('>'))
                        return false;

                    rootClosed = depth == 0;
                    break;
                }

                if (skip ('>'))
                {
                    if (++depth > maxNesting)
                        return false;

                    break;
                }

                if (!skipAttribute())
                    return false;
            }
        }
    }

private:
    char peek() const { return pos < text.size() ? text[pos] : '\0'; }

    bool skip (char c)
    {
        if (peek() != c)
            return false;

        ++pos;
        return true;
    }

    void skipBlanks()
    {
        while (pos < text.size() && isBlank (text[pos]))
            ++pos;
    }

    bool skipName()
    {
        const auto start = pos;

        while (pos < text.size() && isNameCharacter (text[pos]))
            ++pos;

        return pos > start;
    }

    bool skipAttribute()
    {
        if (!skipName())
            return false;

        skipBlanks();

        if (!skip ('='))
            return false;

        skipBlanks();
        const auto quote = peek();

        if (quote != '"' && quote != '\'')
            return false;

        ++pos;

        for (;;)
        {
            const auto c = peek();

            if (c == quote)
            {
                ++pos;
                return true;
            }

            // JUCE's reader looks for the end of an entity past the closing quote.
            if (c == '&')
            {
                if (!skipEntity())
                    return false;

                continue;
            }

            if (c == '<' || c == '\0')
                return false;

            ++pos;
        }
    }

    bool skipEntity()
    {
        const auto length = PlainXmlScan::readableEntityLength (text, pos);
        pos += length;
        return length > 0;
    }

    std::string_view text;
    size_t pos = 0;
};

/** A whole number as JUCE's var writes an int: an optional "-" and digits, no leading zero. */
bool isWrittenInt (const juce::String& text)
{
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

    if (digits.isEmpty() || digits.length() > 10 || !digits.containsOnly ("0123456789"))
        return false;

    const auto value = text.getLargeIntValue();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() &&
           juce::String (value) == text;
}

/** One "VALUE" element as the program writes its key. */
bool isWrittenEntry (const juce::XmlElement& entry, const juce::String& key)
{
    if (!entry.hasAttribute ("val"))
    {
        // A value that is XML itself is stored as the entry's child: only the device setup is.
        const auto* child = entry.getFirstChildElement();
        return key == OZSettingsFileFormat::audioSetup && entry.getNumAttributes() == 1 &&
               entry.getNumChildElements() == 1 && child->getTagName() == "DEVICESETUP";
    }

    if (entry.getNumAttributes() != 2 || entry.getNumChildElements() != 0)
        return false;

    const auto value = entry.getStringAttribute ("val");

    if (key == OZSettingsFileFormat::filterState)
        return true;

    if (key == OZSettingsFileFormat::audioSetup)
        return value.isEmpty(); // no device chosen

    if (key == OZSettingsFileFormat::shouldMuteInput)
        return value == "0" || value == "1";

    return isWrittenInt (value); // a window position
}
} // namespace

bool OZSettingsFileFormat::isWrittenByTheProgram (std::string_view bytes)
{
    // JUCE's reader skips a byte-order mark, as editors may write one.
    if (bytes.substr (0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix (3);

    if (bytes.size() > (size_t) std::numeric_limits<int>::max())
        return false;

    // JUCE writes every control character as a character reference; a null would end the text.
    for (const auto byte : bytes)
        if ((unsigned char) byte < 0x20 && !isBlank (byte))
            return false;

    if (!juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()) ||
        !PlainXmlScanner (bytes).isPlain())
        return false;

    const auto root = juce::parseXML (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));

    if (root == nullptr || root->getTagName() != "PROPERTIES" || root->getNumAttributes() != 0)
        return false;

    const juce::StringArray keys { audioSetup, shouldMuteInput, filterState, windowX, windowY };
    juce::StringArray seen;

    for (const auto* entry : root->getChildIterator())
    {
        const auto key = entry->getStringAttribute ("name");

        if (entry->getTagName() != "VALUE" || !keys.contains (key) || seen.contains (key) ||
            !isWrittenEntry (*entry, key))
            return false;

        seen.add (key);
    }

    return seen.contains (filterState);
}

bool OZSettingsFileFormat::isWrittenByTheProgram (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (!file.loadFileAsData (bytes))
        return false;

    return isWrittenByTheProgram (
        std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
}
