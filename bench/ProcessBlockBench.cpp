#include "MovingPlayHead.h"
#include "processor/StateBlock.h"
#include "processor/StateKeys.h"
#include "processor/TorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

/*  What one block of the plug-in costs next to what it cannot avoid, and what saving and
    restoring a state with presets costs, and what the state block's checks add to JUCE's XML
    reader.

    processBlock runs as in a host: a play head moving with the samples (120 BPM, playing, "1/16"),
    step levels that differ from step to step so the cutoff keeps moving, and a message thread
    that runs all along and takes the posted notifications, so posting costs what it costs in a
    host. Beside it, with the same moving cutoff and the same coefficient updates once per block:
    - juceFilters: two bare juce::dsp::StateVariableFilter filters, one channel after the other;
    - tptLimit: a hand-written topology-preserving state-variable filter with the same
      coefficients and arithmetic, both channels in one loop with their state in registers: about
      what the hardware allows for this filter.
    Run with --benchmark_enable_random_interleaving=true and repetitions (scripts/bench.sh does),
    so that the variants are measured interleaved under the same machine load. The table at the
    end gives, per block size, the median time per stereo sample of each and both ratios. */

namespace
{
constexpr double sampleRate = 48000.0;

/** A fixed stereo test signal: two sines, different per channel, well inside full scale. */
juce::AudioBuffer<float> makeInput (int numSamples)
{
    juce::AudioBuffer<float> input (2, numSamples);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = (double) i / sampleRate;
            const auto f = c == 0 ? 440.0 : 1375.0;
            input.setSample (c, i,
                             (float) (0.4 * std::sin (juce::MathConstants<double>::twoPi * f * t) +
                                      0.2 * std::sin (juce::MathConstants<double>::twoPi * 4.1 * f * t)));
        }

    return input;
}

double stepLevel (int step)
{
    return (double) (step % 8) / 7.0;
}

/** The cutoff the processor follows with its defaults (low-pass, range 0.5, smoother 0.5,
    resonance 0.5: Q 8), moved once per block from the level of the step under the play head. */
struct MovingCutoff
{
    float next (juce::int64 samplesSoFar)
    {
        const auto steps = (double) samplesSoFar / sampleRate * 2.0 * 4.0; // 120 BPM, four per beat
        const auto v = (float) stepLevel ((int) steps % 32);
        const auto target = 3000.0f + (50.0f - 3000.0f) * v;
        smoothed = smoothed < 0.0f ? target : smoothed - (1.0f - 0.9f * 0.5f) * (smoothed - target);
        return juce::jlimit (1.0f, (float) sampleRate * 0.49f, smoothed);
    }

    float smoothed = -1.0f;
};

constexpr float q = 8.0f;

void reportPerSample (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["perSample"] = benchmark::Counter (
        (double) blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void processBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);

    TorvaneAudioProcessor processor;

    for (int i = 0; i < StateKeys::numSteps; ++i)
        processor.parameters.state.setProperty (StateKeys::fader (i), stepLevel (i), nullptr);

    MovingPlayHead playHead;
    playHead.sampleRate = sampleRate;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);

    // A host hands the plug-in a fresh block every call; refilling it is measured here too (in
    // every variant).
    const auto input = makeInput (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        playHead.samples += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
    processor.setPlayHead (nullptr);
}

void juceFilters (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);

    using Filter = juce::dsp::StateVariableFilter::Filter<float>;
    using Parameters = juce::dsp::StateVariableFilter::Parameters<float>;

    Parameters::Ptr parameters (new Parameters());
    parameters->type = juce::dsp::StateVariableFilter::StateVariableFilterType::lowPass;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    Filter left (parameters), right (parameters);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    Filter* filters[] = { &left, &right };
    const auto input = makeInput (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize), output (2, blockSize);
    const juce::ScopedNoDenormals noDenormals;
    MovingCutoff cutoff;
    juce::int64 samples = 0;

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        parameters->setCutOffFrequency (sampleRate, cutoff.next (samples), q);

        for (int c = 0; c < 2; ++c)
        {
            const float* in = buffer.getReadPointer (c);
            float* out = output.getWritePointer (c);
            juce::dsp::AudioBlock<const float> inBlock (&in, 1, (size_t) blockSize);
            juce::dsp::AudioBlock<float> outBlock (&out, 1, (size_t) blockSize);
            filters[c]->process (juce::dsp::ProcessContextNonReplacing<float> (inBlock, outBlock));
        }

        samples += blockSize;
        benchmark::DoNotOptimize (output.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}

/** The same filter written out by hand: g = tan (pi fc / fs), R2 = 1 / Q, h = 1 / (1 + R2 g + g²),
    the low-pass output of the trapezoidal integrators. Not shipped, only measured. */
struct TptLowPass
{
    void setCutoff (float cutoffHz)
    {
        g = (float) std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate);
        r2 = 1.0f / q;
        h = 1.0f / (1.0f + r2 * g + g * g);
    }

    void processStereo (const float* __restrict inL, const float* __restrict inR, float* __restrict outL,
                        float* __restrict outR, int n)
    {
        auto s1l = s[0], s2l = s[1], s1r = s[2], s2r = s[3];
        const auto gg = g, rr = r2, hh = h;

        for (int i = 0; i < n; ++i)
        {
            const auto hpL = (inL[i] - s1l * rr - s1l * gg - s2l) * hh;
            const auto hpR = (inR[i] - s1r * rr - s1r * gg - s2r) * hh;
            const auto bpL = hpL * gg + s1l;
            const auto bpR = hpR * gg + s1r;
            s1l = hpL * gg + bpL;
            s1r = hpR * gg + bpR;
            const auto lpL = bpL * gg + s2l;
            const auto lpR = bpR * gg + s2r;
            s2l = bpL * gg + lpL;
            s2r = bpR * gg + lpR;
            outL[i] = lpL;
            outR[i] = lpR;
        }

        s[0] = s1l;
        s[1] = s2l;
        s[2] = s1r;
        s[3] = s2r;
    }

    float g = 0.0f, r2 = 1.0f, h = 1.0f;
    float s[4] {};
};

void tptLimit (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto input = makeInput (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize), output (2, blockSize);
    const juce::ScopedNoDenormals noDenormals;
    TptLowPass filter;
    MovingCutoff cutoff;
    juce::int64 samples = 0;

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        filter.setCutoff (cutoff.next (samples));
        filter.processStereo (buffer.getReadPointer (0), buffer.getReadPointer (1),
                              output.getWritePointer (0), output.getWritePointer (1), blockSize);
        samples += blockSize;
        benchmark::DoNotOptimize (output.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}

void blockSizes (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block" });

    for (const auto block : { 1, 16, 64, 512, 4096 })
        b->Args ({ block });
}

BENCHMARK (processBlock)->Apply (blockSizes);
BENCHMARK (juceFilters)->Apply (blockSizes);
BENCHMARK (tptLimit)->Apply (blockSizes);

//==============================================================================
/** A processor holding n presets as the editor saves them: one child per preset with a level,
    a lock and a dot per step, the controller mapping and the preset's parameter values. */
std::unique_ptr<TorvaneAudioProcessor> processorWithPresets (int numPresets)
{
    auto processor = std::make_unique<TorvaneAudioProcessor>();
    auto& state = processor->parameters.state;
    juce::Random random (numPresets);

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        state.setProperty (StateKeys::fader (i), random.nextDouble(), nullptr);
        state.setProperty (StateKeys::lock (i), random.nextBool(), nullptr);
        state.setProperty (StateKeys::dots (i), random.nextBool(), nullptr);
    }

    for (int p = 0; p < numPresets; ++p)
    {
        processor->addPresetTree ("Preset_" + juce::String (p + 1));
        auto preset = state.getChild (state.getNumChildren() - 1);

        for (int i = 0; i < StateKeys::numSteps; ++i)
        {
            preset.setProperty (StateKeys::fader (i), random.nextDouble(), nullptr);
            preset.setProperty (StateKeys::lock (i), random.nextBool(), nullptr);
            preset.setProperty (StateKeys::dots (i), random.nextBool(), nullptr);
        }

        for (int a = 0; a < StateKeys::numActions; ++a)
            preset.setProperty (StateKeys::ccStates (a), random.nextInt (128), nullptr);

        for (const auto* key : { "filterRange", "resonance", "smoother", "dryWet" })
            preset.setProperty (key, random.nextDouble(), nullptr);

        for (const auto* key :
             { "comboChannelChangeSelector", "quantize", "sequenceSize", "byPass", "infinity",
               "numbersBeforeInfinity", "direction", "typeOfFilter", "loopMin", "loopMax" })
            preset.setProperty (key, random.nextInt (8), nullptr);
    }

    return processor;
}

void stateSave (benchmark::State& state)
{
    const auto processor = processorWithPresets ((int) state.range (0));
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        processor->getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }

    state.counters["bytes"] = (double) block.getSize();
}

void stateRestore (benchmark::State& state)
{
    const auto processor = processorWithPresets ((int) state.range (0));
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    const auto children = processor->parameters.state.getNumChildren();

    for (auto _ : state)
        processor->setStateInformation (block.getData(), (int) block.getSize());

    if (processor->parameters.state.getNumChildren() != children)
        state.SkipWithError ("the state did not restore");
}

/** The XML of a saved block read by JUCE's reader alone, and through the state block's reader,
    which checks the text in one pass before handing it to the same JUCE reader: the difference
    is what the checks cost. */
void stateXml (benchmark::State& state, bool checked)
{
    const auto processor = processorWithPresets ((int) state.range (0));
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    const auto* text = static_cast<const char*> (block.getData()) + 8;
    const auto numBytes = (int) block.getSize() - 9;

    for (auto _ : state)
    {
        auto xml = checked ? StateBlock::readXml (block.getData(), (int) block.getSize())
                           : juce::parseXML (juce::String::fromUTF8 (text, numBytes));

        if (xml == nullptr)
            state.SkipWithError ("the block did not read");

        benchmark::DoNotOptimize (xml.get());
    }
}

/** The checks alone, over the whole text: the same block with one element nested too deeply
    just before the root's closing tag, which the checks refuse, so JUCE's reader never runs. */
void stateXmlChecksOnly (benchmark::State& state)
{
    const auto processor = processorWithPresets ((int) state.range (0));
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    auto text =
        juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);
    text = text.replace ("</PARAMETERS>", "<a><b/></a></PARAMETERS>");
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);

    for (auto _ : state)
    {
        if (StateBlock::readXml (block.getData(), (int) block.getSize()) != nullptr)
            state.SkipWithError ("the block was not refused");
    }

    state.counters["bytes"] = (double) block.getSize();
}

void stateXmlJuceOnly (benchmark::State& state)
{
    stateXml (state, false);
}

void stateXmlChecked (benchmark::State& state)
{
    stateXml (state, true);
}

void presetCounts (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "presets" })->Unit (benchmark::kMillisecond);

    for (const auto presets : { 0, 16, 64 })
        b->Args ({ presets });
}

BENCHMARK (stateSave)->Apply (presetCounts);
BENCHMARK (stateRestore)->Apply (presetCounts);
BENCHMARK (stateXmlJuceOnly)->Apply (presetCounts);
BENCHMARK (stateXmlChecked)->Apply (presetCounts);
BENCHMARK (stateXmlChecksOnly)->Apply (presetCounts);

//==============================================================================
/** The console output as usual, then the tables from the medians (or the single runs). */
class TableReporter : public benchmark::ConsoleReporter
{
public:
    TableReporter()
        : ConsoleReporter (isatty (fileno (stdout)) ? OutputOptions (OO_Tabular | OO_Color) : OO_Tabular)
    {
    }

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            const auto isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !isMedian))
                continue;

            const auto counter = run.counters.find ("perSample");
            const auto value = counter != run.counters.end() ? counter->second.value * 1.0e9
                                                             : run.GetAdjustedRealTime(); // in the run's unit

            // Keyed by the order of registration, so the tables list the sizes as registered.
            auto& slot = results[run.run_name.function_name][run.per_family_instance_index];

            if (isMedian || !slot.fromMedian)
                slot = { run.run_name.args, value, isMedian };
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();

        const auto& processed = results["processBlock"];
        const auto& bare = results["juceFilters"];
        const auto& limit = results["tptLimit"];

        if (!processed.empty())
        {
            std::printf ("\n%-12s %16s %16s %16s %12s %12s\n", "block", "processBlock", "JUCE filters",
                         "TPT limit", "vs JUCE", "vs limit");
            std::printf ("%-12s %16s %16s %16s\n", "", "ns/smp", "ns/smp", "ns/smp");

            for (const auto& [instance, measured] : processed)
            {
                const auto juce = bare.count (instance) != 0 ? bare.at (instance).value : 0.0;
                const auto tpt = limit.count (instance) != 0 ? limit.at (instance).value : 0.0;
                std::printf ("%-12s %16.3f %16.3f %16.3f %12.3f %12.3f\n", measured.args.c_str(),
                             measured.value, juce, tpt, juce > 0.0 ? measured.value / juce : 0.0,
                             tpt > 0.0 ? measured.value / tpt : 0.0);
            }
        }

        const auto& saves = results["stateSave"];
        const auto& restores = results["stateRestore"];

        const auto& parsed = results["stateXmlJuceOnly"];
        const auto& checked = results["stateXmlChecked"];
        const auto& checksOnly = results["stateXmlChecksOnly"];
        const auto valueOf = [] (const std::map<int64_t, Result>& table, int64_t instance)
        { return table.count (instance) != 0 ? table.at (instance).value : 0.0; };

        if (!saves.empty() || !restores.empty())
        {
            std::printf ("\n%-14s %12s %12s %14s %14s %14s\n", "presets", "save ms", "restore ms",
                         "JUCE XML ms", "checked XML ms", "checks ms");

            for (const auto& [instance, measured] : restores)
                std::printf ("%-14s %12.3f %12.3f %14.3f %14.3f %14.3f\n", measured.args.c_str(),
                             valueOf (saves, instance), measured.value, valueOf (parsed, instance),
                             valueOf (checked, instance), valueOf (checksOnly, instance));
        }
    }

private:
    struct Result
    {
        std::string args;
        double value = 0.0;
        bool fromMedian = false;
    };

    std::map<std::string, std::map<int64_t, Result>> results;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // The message thread runs for the whole run, as in a host: the processors' notifications and
    // timers are handled while the benchmarks run on a thread of their own.
    const juce::ScopedJuceInitialiser_GUI juce;

    std::thread runner (
        []
        {
            TableReporter reporter;
            benchmark::RunSpecifiedBenchmarks (&reporter);
            benchmark::Shutdown();
            juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        });

    juce::MessageManager::getInstance()->runDispatchLoop();
    runner.join();
    return 0;
}
