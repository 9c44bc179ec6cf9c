// libFuzzer target for the state-block reader and its repairs alone: no processor runs, so it
// gets through many more inputs a second than the whole-processor target and reaches deeper into
// the reader. Besides the sanitizers it checks what the processor relies on in every tree the
// reader hands out: the tree's own type, one parameter child per parameter at the front, only
// finite parameter values that the parameters can take, loop fields inside the steps, and a
// tree that saves to a block that reads back to the same tree.
//
// The seed corpus is the same as the whole-processor target's (TORVANE_WRITE_SEEDS=<folder>).

#include "FuzzSupport.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlock.h"
#include "processor/StateKeys.h"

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

        if (!child.hasProperty (StateKeys::parameterValue))
            continue;

        const auto value = child.getProperty (StateKeys::parameterValue);

        if (!StateBlock::isFiniteNumber (value))
            fuzz_support::fail (target, "a parameter value is not a finite number");

        if (auto* parameter = parameters.getParameter (child.getProperty (StateKeys::parameterId).toString()))
        {
            const auto stored = (float) (double) value;
            const auto legal = parameter->convertFrom0to1 (parameter->convertTo0to1 (stored));

            if (std::abs (legal - stored) > 1.0e-5f * juce::jmax (1.0f, std::abs (stored)))
                fuzz_support::fail (target, "a parameter value is one the parameter cannot take");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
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

    checkParameterChildren (tree, parameters);

    for (const auto* key : { &StateKeys::loopRangeMin, &StateKeys::loopRangeMax })
        if (!juce::isPositiveAndNotGreaterThan (StateBlock::readLoopField (tree, *key), StateKeys::numSteps))
            fuzz_support::fail (target, "a loop field lies outside the steps");

    // A repaired tree, saved the way getStateInformation saves it, reads back unchanged.
    const auto xml = tree.createXml();
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    const auto again = StateBlock::readTree (block.getData(), (int) block.getSize(), parameters);

    if (!again.isEquivalentTo (tree))
        fuzz_support::fail (target, "a repaired tree does not read back to itself");

    return 0;
}
