#include "StateBlock.h"

#include "PropertiesInOrder.h"

#include <cstring>
#include <string_view>

// The writer: a tree's block, byte for byte as JUCE's XML writer writes it.

namespace
{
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
} // namespace

void StateBlock::writeText (juce::OutputStream& out, const juce::ValueTree& tree)
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    writeElement (out, tree);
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
