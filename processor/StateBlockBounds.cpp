#include "StateBlock.h"

// The bound on the text a save writes of a restored tree.

namespace
{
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
} // namespace

bool StateBlock::savesWithinTheBounds (const juce::ValueTree& tree, int blockSize)
{
    const auto bound = maxTextBytes (countItems (tree));
    constexpr juce::int64 mostBytesWrittenPerByte = 6, declarationAndAddedParameters = 4096;

    if ((juce::int64) blockSize * mostBytesWrittenPerByte + declarationAndAddedParameters <= bound)
        return true;

    ByteCounter text;
    writeText (text, tree);
    return text.getPosition() <= bound;
}
