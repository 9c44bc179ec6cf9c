#include "StateBlock.h"

#include "PlainXmlScan.h"
#include "StateKeys.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

// Reading a block: the checks made before JUCE's reader sees the text, and the tree it gives.

namespace
{
/** True when an element of the tree holds a property twice: the block named an attribute twice
    (a document that is not well-formed XML). JUCE's reader keeps both, so the tree would hold
    two values under one key, of which saving keeps one and reading uses the other. No binary
    value meets a text one under one name: the scan refuses every name JUCE reads as binary.
    Names are pooled, so equal names are one pointer: sorting the pointers brings repeats side
    by side, O(n log n) per element. */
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
