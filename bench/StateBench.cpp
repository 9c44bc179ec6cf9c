// What saving costs for the largest blocks the state reader accepts. A block that is read is kept
// in the state, and hosts save the state on every project save and autosave, so the save of the
// largest accepted block is what one damaged or hostile project can cost every save from then on.
//
// The blocks sit at the reader's bounds (StateBlock), each shaped to make one kind of work as
// large as the bounds allow:
//   presets      the largest state this processor writes: every key, as many presets as the
//                bounds are made for, each with every key, levels with 17 digits;
//   properties   every element at its property bound, as many elements and properties as a
//                block may hold, short names and values (the most properties and per-element
//                lookups);
//   elements     as many empty elements as a block may hold;
//   escapes      the text bound filled by one value of tabs, which the writer escapes one by
//                one ("&#9;");
//   markup       the same with '<' ("&lt;").
// Each is read through the processor's restore, then saved again and again by
// getStateInformation (saveLargest), and, for comparison, by JUCE's own XML writer from the same
// tree (saveLargestWithJuceXml), the way the processor saved before. restoreHostileBlock is what
// the refusal of a block far beyond the bounds costs the restore.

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

juce::MemoryBlock withEveryPropertyAllowed()
{
    juce::MemoryOutputStream out;
    const auto rootProperties = StateBlock::maxRootProperties - 2; // besides the loop range
    attributes (out, rootProperties);
    out << ">";
    const auto fresh = freshTextWithoutClosingTag().replaceFirstOccurrenceOf (
        "LoopRangeMax=\"32\">", "LoopRangeMax=\"32\"" + out.toString());

    out.reset();
    out << fresh;

    for (int left = StateBlock::maxItems - freshItems - rootProperties, child = 0; left > 0; ++child)
    {
        const auto properties = juce::jmin (left - 1, StateBlock::maxChildProperties);
        out << "<P" << child;
        attributes (out, properties);
        out << "/>";
        left -= 1 + properties;
    }

    out << "</PARAMETERS>";
    return blockOf (out.toString());
}

juce::MemoryBlock withEveryElementAllowed()
{
    juce::MemoryOutputStream out;
    out << freshTextWithoutClosingTag();

    for (int i = freshItems; i < StateBlock::maxItems; ++i)
        out << "<e/>";

    out << "</PARAMETERS>";
    return blockOf (out.toString());
}

/** The text bound filled, as the save writes it, by one value of a character written escaped. */
juce::MemoryBlock withTextEscaped (juce::juce_wchar character, int writtenLength)
{
    const auto fresh = freshTextWithoutClosingTag() + "</PARAMETERS>";
    const auto numCharacters =
        (StateBlock::maxTextBytes - fresh.length() - (int) std::strlen (" a=\"\"")) / writtenLength;
    const auto value = juce::String::repeatedString (juce::String::charToString (character), numCharacters);
    return blockOf (
        fresh.replaceFirstOccurrenceOf ("LoopRangeMax=\"32\"", "LoopRangeMax=\"32\" a=\"" + value + "\""));
}

juce::MemoryBlock withTheLargestState()
{
    TorvaneAudioProcessor source;
    state_test_data::fillTheLargestState (source, StateBlock::presetsAtMost);
    return savedBlock (source);
}

enum class Shape
{
    presets,
    properties,
    elements,
    escapes,
    markup
};

juce::MemoryBlock largestBlock (Shape shape)
{
    switch (shape)
    {
        case Shape::presets:
            return withTheLargestState();
        case Shape::properties:
            return withEveryPropertyAllowed();
        case Shape::elements:
            return withEveryElementAllowed();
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
    properties of their own on the root, about 1.5 MB. The reader now refuses it; this is what the
    refusal costs the host's restore. */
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

BENCHMARK_CAPTURE (saveLargestBlock, presets, Shape::presets)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, properties, Shape::properties)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, elements, Shape::elements)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, escapes, Shape::escapes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlock, markup, Shape::markup)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, presets, Shape::presets)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, properties, Shape::properties)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, elements, Shape::elements)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, escapes, Shape::escapes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (saveLargestBlockWithJuceXml, markup, Shape::markup)->Unit (benchmark::kMillisecond);
} // namespace
