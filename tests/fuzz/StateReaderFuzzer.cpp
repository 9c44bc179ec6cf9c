// libFuzzer target for the state-block reader and its repairs alone: no processor runs, so it
// gets through many more inputs a second than the whole-processor target and reaches deeper into
// the reader. Besides the sanitizers it checks what the processor relies on in every tree the
// reader hands out: the tree's own type, one parameter child per parameter at the front, a value
// in each that is the very float its parameter plays for it, loop fields inside the steps, text
// that is well-formed UTF-8 (checked apart from the reader), and a tree that saves to a block
// that is accepted and reads back to the same tree (the block the processor's writer writes,
// which must be JUCE's XML writer's, byte for byte).
//
// The seed corpus is the same as the whole-processor target's (TORVANE_WRITE_SEEDS=<folder>).

#include "FuzzSupport.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlock.h"
#include "processor/StateKeys.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr const char* target = "StateReaderFuzzer";

fuzz_support::ReusedProcessor* kept = nullptr;

void checkParameterChildren (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    int front = 0;

    while (front < tree.getNumChildren() && tree.getChild (front).hasType (StateKeys::parameterType))
        ++front;

    for (int i = front; i < tree.getNumChildren(); ++i)
        if (tree.getChild (i).hasType (StateKeys::parameterType))
            fuzz_support::fail (target, "a parameter child stands after a preset");

    for (const auto* id : ParameterIds::all)
    {
        const auto child = tree.getChildWithProperty (StateKeys::parameterId, juce::String (id));

        if (!child.isValid() || tree.indexOf (child) >= front)
            fuzz_support::fail (target, "a parameter has no child at the front");
    }

    for (int i = 0; i < front; ++i)
    {
        const auto child = tree.getChild (i);
        auto* parameter = parameters.getParameter (child.getProperty (StateKeys::parameterId).toString());

        if (!child.hasProperty (StateKeys::parameterValue))
        {
            if (parameter != nullptr)
                fuzz_support::fail (target, "a parameter's child has no value");

            continue;
        }

        const auto value = child.getProperty (StateKeys::parameterValue);

        if (!StateBlock::isNumber (value))
            fuzz_support::fail (target, "a parameter value says no finite number");

        // The value is a float (the parameter state reads it as one) and the very value the
        // parameter plays for it: otherwise a restore into an instance that already plays that
        // value would keep the text, and the next save would say what does not play.
        if (parameter != nullptr)
        {
            const auto stored = (double) value;

            if (std::abs (stored) > (double) std::numeric_limits<float>::max())
                fuzz_support::fail (target, "a parameter value lies beyond the range of float");

            const auto asFloat = (float) stored;

            if (parameter->convertFrom0to1 (parameter->convertTo0to1 (asFloat)) != asFloat)
                fuzz_support::fail (target, "a parameter value is not the value the parameter plays");
        }
    }
}
/** The reader's rule on text, checked apart from the reader: the text of a block it accepts is
    the UTF-8 of its own characters (an overlong form or a cut character does not encode back to
    the same bytes), and none of them is a surrogate or lies beyond U+10FFFF. */
bool isUtf8OfCharacters (const uint8_t* data, size_t size)
{
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (data + 4);
    const auto* text = reinterpret_cast<const char*> (data + 8);
    const auto numBytes = strnlen (text, std::min (size - 8, length));
    const auto decoded = juce::String::fromUTF8 (text, (int) numBytes);

    if ((size_t) decoded.getNumBytesAsUTF8() != numBytes ||
        std::memcmp (decoded.toRawUTF8(), text, numBytes) != 0)
        return false;

    for (auto p = decoded.getCharPointer(); !p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();

        if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)
            return false;
    }

    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    fuzz_support::addDictionary (argc, argv);
    fuzz_support::initialise();
    fuzz_support::writeSeedsIfAsked();

    kept = new fuzz_support::ReusedProcessor();
    fuzz_support::destroyAtExit ([] { delete kept; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr size_t maxBlock = 1 << 20;

    if (size > maxBlock)
        return -1;

    auto& parameters = kept->processor.parameters;
    const auto tree = StateBlock::readTree (data, (int) size, parameters);

    if (!tree.isValid())
        return 0;

    if (tree.getType() != StateKeys::treeType)
        fuzz_support::fail (target, "the tree does not have the state tree's type");

    if (!isUtf8OfCharacters (data, size))
        fuzz_support::fail (target, "text that is not well-formed UTF-8 is accepted");

    checkParameterChildren (tree, parameters);

    for (const auto* key : { &StateKeys::loopRangeMin, &StateKeys::loopRangeMax })
        if (!juce::isPositiveAndNotGreaterThan (StateBlock::readLoopField (tree, *key), StateKeys::numSteps))
            fuzz_support::fail (target, "a loop field lies outside the steps");

    // What the reader accepts, saved the way getStateInformation saves it, reads back to the
    // same state; the save writes what JUCE's XML writer would have written.
    juce::MemoryBlock block;
    StateBlock::write (tree, block);

    const auto again = StateBlock::readTree (block.getData(), (int) block.getSize(), parameters);

    if (!again.isValid())
        fuzz_support::fail (target, "the block saved from an accepted tree is refused");

    if (!again.isEquivalentTo (tree))
        fuzz_support::fail (target, "a repaired tree does not read back to itself");

    // JUCE's writer costs the square of an element's properties: it is asked for small blocks
    // only, which are most inputs (the unit tests compare the two on every kind of value).
    constexpr size_t comparedWithJuce = 4096;

    if (size <= comparedWithJuce)
    {
        juce::MemoryBlock juceBlock;
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), juceBlock);

        if (block != juceBlock)
            fuzz_support::fail (target, "the state's writer and JUCE's XML writer disagree");
    }

    return 0;
}
