// What saving costs for large blocks the state reader accepts. A block that is read is kept in the
// state, and hosts save the state on every project save and autosave, so the save of a large
// accepted block is what one project can cost every save from then on. The reader bounds each
// element by the keys it can hold, not the number of presets, so the save must cost no more than
// in proportion to the block:
//   presets256, presets1000  a state this processor writes: every key, that many presets, each
//                with every key, levels with 17 digits (the cost per preset, and that it is linear);
//   rows         a root with the entries of 100,000 rows of the presets list, of which a root
//                holds any number (the per-element lookups of the properties of one element);
//   properties   the root and 1,000 children at their property bounds, short names and values;
//   elements     250,000 empty elements;
//   escapes      the text a fresh state with one more value may hold, filled by tabs, which the
//                writer escapes one by one ("&#9;");
//   markup       the same with '<' ("&lt;").
// Each is read through the processor's restore, then saved again and again by
// getStateInformation (saveLargest), and, for comparison, by JUCE's own XML writer from the same
// tree (saveLargestWithJuceXml), the way the processor saved before (not for rows: 100,000
// properties of one element take JUCE 40 s and more). restoreHostileBlock is what
// the refusal of a root with 100,000 keys of its own costs the restore.

#include "StateTestData.h"
#include "processor/StateBlock.h"
#include "processor/StateKeys.h"
#include "processor/TorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MemoryBlock blockOf (const juce::String& text)
{
    return testing_helpers::stateBlockOf (text.toStdString());
}

juce::MemoryBlock savedBlock (TorvaneAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** The text a fresh processor saves, the root's closing tag left off. */
juce::String freshTextWithoutClosingTag()
{
    TorvaneAudioProcessor fresh;
    const auto block = savedBlock (fresh);
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9)
        .upToLastOccurrenceOf ("</PARAMETERS>", false, false);
}

/** Elements and properties in what a fresh processor saves: the root with its loop range, and
    one parameter child with an id and a value per parameter. */
constexpr int freshItems = 1 + 2 + 12 * 3;

void attributes (juce::MemoryOutputStream& out, int count)
{
    for (int i = 0; i < count; ++i)
        out << " k" << i << "=\"0\"";
}

juce::MemoryBlock withRoot (const juce::String& rootAttributes, const juce::String& children = {})
{
    return blockOf (freshTextWithoutClosingTag().replaceFirstOccurrenceOf (
                        "LoopRangeMax=\"32\"", "LoopRangeMax=\"32\"" + rootAttributes) +
                    children + "</PARAMETERS>");
}

juce::MemoryBlock withEveryPropertyAllowed()
{
    juce::MemoryOutputStream root, children;
    attributes (root, StateBlock::maxRootProperties - 2); // besides the loop range

    for (int child = 0; child < 1000; ++child)
    {
        children << "<P" << child;
        attributes (children, StateBlock::maxChildProperties);
        children << "/>";
    }

    return withRoot (root.toString(), children.toString());
}

juce::MemoryBlock withTheRowsOfAHundredThousandPresets()
{
    juce::MemoryOutputStream rows;

    for (int row = 0; row < 100000; ++row)
        rows << " FastPresetList" << row << "=\"-1\"";

    return withRoot (rows.toString());
}

juce::MemoryBlock withManyElements()
{
    juce::MemoryOutputStream children;

    for (int i = 0; i < 250000; ++i)
        children << "<e/>";

    return withRoot ({}, children.toString());
}

/** The text bound of a fresh state with one more value filled, as the save writes it, by that
    value of a character written escaped. */
juce::MemoryBlock withTextEscaped (juce::juce_wchar character, int writtenLength)
{
    const auto fresh = freshTextWithoutClosingTag() + "</PARAMETERS>";
    const auto numCharacters =
        ((int) StateBlock::maxTextBytes (freshItems + 1) - fresh.length() - (int) std::strlen (" a=\"\"")) /
        writtenLength;
    juce::MemoryOutputStream value;

    for (int i = 0; i < numCharacters; ++i)
        value << juce::String::charToString (character);

    return withRoot (" a=\"" + value.toString() + "\"");
}

juce::MemoryBlock withPresets (int numPresets)
{
    TorvaneAudioProcessor source;
    state_test_data::fillTheLargestState (source, numPresets);
    return savedBlock (source);
}

enum class Shape
{
    presets256,
    presets1000,
    rows,
    properties,
    elements,
    escapes,
    markup
};

juce::MemoryBlock largestBlock (Shape shape)
{
    switch (shape)
    {
        case Shape::presets256:
            return withPresets (256);
        case Shape::presets1000:
            return withPresets (1000);
        case Shape::rows:
            return withTheRowsOfAHundredThousandPresets();
        case Shape::properties:
            return withEveryPropertyAllowed();
        case Shape::elements:
            return withManyElements();
        case Shape::escapes:
            return withTextEscaped ('\t', 4);
        case Shape::markup:
            return withTextEscaped ('<', 4);
    }

    return {};
}

/** The processor with the block restored, or null when the reader refused it. */
std::unique_ptr<TorvaneAudioProcessor> restored (const juce::MemoryBlock& block)
{
    auto processor = std::make_unique<TorvaneAudioProcessor>();
    const auto before = processor->parameters.copyState();
    processor->setStateInformation (block.getData(), (int) block.getSize());

    if (processor->parameters.copyState().isEquivalentTo (before))
        return {};

    return processor;
}

int countItems (const juce::ValueTree& tree)
{
    auto items = 1 + tree.getNumProperties();

    for (const auto& child : tree)
        items += countItems (child);

    return items;
}

void saveLargest (benchmark::State& state, Shape shape, bool withJuceXml)
{
    // Processors are made and destroyed with the message thread held, as a host makes them on
    // it: their parameter state's timer runs there.
    std::unique_ptr<TorvaneAudioProcessor> processor;

    {
        const juce::MessageManagerLock messageThread;
        processor = restored (largestBlock (shape));
    }

    if (processor == nullptr)
    {
        state.SkipWithError ("the reader refused the block");
        return;
    }

    juce::MemoryBlock saved;

    for (auto _ : state)
    {
        if (withJuceXml)
            juce::AudioProcessor::copyXmlToBinary (*processor->parameters.copyState().createXml(), saved);
        else
            processor->getStateInformation (saved);

        benchmark::DoNotOptimize (saved.getData());
    }

    state.counters["items"] = countItems (processor->parameters.state);
    state.counters["bytes"] = (double) saved.getSize();

    const juce::MessageManagerLock messageThread;
    processor.reset();
}

void saveLargestBlock (benchmark::State& state, Shape shape)
{
    saveLargest (state, shape, false);
}

void saveLargestBlockWithJuceXml (benchmark::State& state, Shape shape)
{
    saveLargest (state, shape, true);
}

/** The block that once got in and made every later save take most of a minute: 100,000
    properties of their own on the root, about 1.5 MB. The reader refuses it (a root holds a
    few hundred keys of its own); this is what the refusal costs the host's restore. */
juce::MemoryBlock withAHundredThousandRootProperties()
{
    juce::MemoryOutputStream out;
    out << "<PARAMETERS LoopRangeMin=\"1\"";

    for (int i = 0; i < 100000; ++i)
        out << " p" << i << "=\"0.5\"";

    out << "/>";
    return blockOf (out.toString());
}

void restoreHostileBlock (benchmark::State& state)
{
    std::unique_ptr<TorvaneAudioProcessor> processor;

    {
        const juce::MessageManagerLock messageThread;
        processor = std::make_unique<TorvaneAudioProcessor>();
    }

    const auto block = withAHundredThousandRootProperties();
    const auto before = processor->parameters.copyState();

    for (auto _ : state)
        processor->setStateInformation (block.getData(), (int) block.getSize());

    if (!processor->parameters.copyState().isEquivalentTo (before))
        state.SkipWithError ("the reader accepted the block");

    state.counters["bytes"] = (double) block.getSize();

    const juce::MessageManagerLock messageThread;
    processor.reset();
}

BENCHMARK (restoreHostileBlock)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (saveLargestBlock, presets256, Shape::presets256)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, presets1000, Shape::presets1000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, rows, Shape::rows)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, properties, Shape::properties)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, elements, Shape::elements)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, escapes, Shape::escapes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, markup, Shape::markup)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, presets256, Shape::presets256)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, presets1000, Shape::presets1000)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, properties, Shape::properties)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, elements, Shape::elements)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, escapes, Shape::escapes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, markup, Shape::markup)->Unit (benchmark::kMillisecond);
} // namespace
