#include "StateBlock.h"

#include "StateKeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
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

/** How deep elements nest in a block this processor writes: the root, and under it the
    parameter children and the presets, which hold properties only. */
constexpr int deepestNesting = 2;

/** True when elements nest deeper than maxDepth anywhere in the text. JUCE's XML reader (and
    the tree built from it) descend one call per level, so a block of a few thousand nested
    elements would overflow the stack of the thread restoring it; this scan reads the text in one
    flat pass, before any of that. Comments, character data, processing instructions and
    declarations nest nothing; quoted attribute values may hold any character. */
bool nestsDeeperThan (const char* text, int numBytes, int maxDepth)
{
    const std::string_view xml (text, (size_t) numBytes);
    const auto skipPast = [&xml] (size_t from, std::string_view terminator)
    {
        const auto at = xml.find (terminator, from);
        return at == std::string_view::npos ? xml.size() : at + terminator.size();
    };

    int depth = 0;

    for (size_t i = xml.find ('<'); i < xml.size(); i = xml.find ('<', i))
    {
        const auto rest = xml.substr (i);

        if (rest.rfind ("<!--", 0) == 0)
        {
            i = skipPast (i + 4, "-->");
        }
        else if (rest.rfind ("<![CDATA[", 0) == 0)
        {
            i = skipPast (i + 9, "]]>");
        }
        else if (rest.rfind ("<?", 0) == 0)
        {
            i = skipPast (i + 2, "?>");
        }
        else if (rest.rfind ("<!", 0) == 0)
        {
            // A declaration, with any bracketed inner part.
            int brackets = 0;

            for (++i; i < xml.size(); ++i)
            {
                if (xml[i] == '<')
                    ++brackets;
                else if (xml[i] == '>' && brackets-- == 0)
                    break;
            }
        }
        else if (rest.rfind ("</", 0) == 0)
        {
            --depth;
            i = skipPast (i + 2, ">");
        }
        else
        {
            if (++depth > maxDepth)
                return true;

            // To the end of the tag, past quoted values; "/>" closes the element at once.
            char quote = 0;

            for (++i; i < xml.size(); ++i)
            {
                const auto c = xml[i];

                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }

            if (i < xml.size() && xml[i - 1] == '/')
                --depth;
        }
    }

    return false;
}

/** True when an element of the tree holds a property twice: the block named an attribute twice
    (a document that is not well-formed XML), or gave it once plainly and once base64-encoded.
    JUCE's reader keeps both, so the tree would hold two values under one key, of which saving
    keeps one and reading uses the other. Names are pooled, so equal names are one pointer:
    sorting the pointers brings repeats side by side, O(n log n) per element. */
bool repeatsAProperty (const juce::ValueTree& tree, std::vector<const void*>& names)
{
    const auto numProperties = tree.getNumProperties();

    if (numProperties > 1)
    {
        names.clear();

        for (int i = 0; i < numProperties; ++i)
            names.push_back (tree.getPropertyName (i).getCharPointer().getAddress());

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
    int front = 0;

    for (int i = 0; i < tree.getNumChildren(); ++i)
        if (tree.getChild (i).hasType (StateKeys::parameterType))
            tree.moveChild (i, front++, nullptr);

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
    constexpr juce::uint32 magicNumber = 0x21324356;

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

    if (numBytes == 0 || !juce::CharPointer_UTF8::isValidString (text, numBytes) ||
        nestsDeeperThan (text, numBytes, deepestNesting))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, numBytes));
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
