#include "MovingPlayHead.h"
#include "processor/TorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

/*  What one block of the plug-in costs next to what it cannot avoid.

    processBlock is measured with a play head that moves with the samples (120 BPM, playing), so
    the sequencer steps through the sequence as it does in a host. Beside it, two bare
    juce::dsp::StateVariableFilter filters process the same two channels with the same filter type
    and coefficients as the processor (low-pass, level-0 cutoff of the default range: 3000 Hz,
    resonance 0.5: Q 8). That is the irreducible work; everything above it is the processor's own
    overhead. After the run a table gives, per sample rate and block size, the time per stereo
    sample of each and their ratio. */

namespace
{

/** A fixed stereo test signal: two sines, different per channel, well inside full scale. */
juce::AudioBuffer<float> makeInput (int numSamples, double sampleRate)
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

/** Seconds per stereo sample and the item count, reported the same way by both benchmarks. */
void reportPerSample (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["perSample"] = benchmark::Counter (
        (double) blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void processBlockCost (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);

    TorvaneAudioProcessor processor;
    MovingPlayHead playHead;
    playHead.sampleRate = sampleRate;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);

    // A plug-in in a host gets a fresh block from the host every call; refilling it is part of
    // what is measured here (a copy of a few hundred floats), which only makes the ratio stricter.
    const auto input = makeInput (blockSize, sampleRate);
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

void bareFiltersCost (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);

    using Filter = juce::dsp::StateVariableFilter::Filter<float>;
    using Parameters = juce::dsp::StateVariableFilter::Parameters<float>;

    Parameters::Ptr parameters (new Parameters());
    parameters->type = juce::dsp::StateVariableFilter::StateVariableFilterType::lowPass;
    parameters->setCutOffFrequency (sampleRate, 3000.0f, 8.0f);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    Filter left (parameters), right (parameters);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    Filter* filters[] = { &left, &right };

    const auto input = makeInput (blockSize, sampleRate);
    juce::AudioBuffer<float> output (2, blockSize);
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
        {
            const float* in = input.getReadPointer (c);
            float* out = output.getWritePointer (c);
            juce::dsp::AudioBlock<const float> inBlock (&in, 1, (size_t) blockSize);
            juce::dsp::AudioBlock<float> outBlock (&out, 1, (size_t) blockSize);
            filters[c]->process (juce::dsp::ProcessContextNonReplacing<float> (inBlock, outBlock));
        }

        benchmark::DoNotOptimize (output.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}

void sampleRatesAndBlockSizes (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "block" });

    for (const auto rate : { 44100, 48000, 96000 })
        for (const auto block : { 64, 512, 1024 })
            b->Args ({ rate, block });
}

BENCHMARK (processBlockCost)->Apply (sampleRatesAndBlockSizes);
BENCHMARK (bareFiltersCost)->Apply (sampleRatesAndBlockSizes);

/** The console output as usual, plus the ratio table once every benchmark has run. With
    repetitions the median of each is compared, otherwise the single run. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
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

            if (counter == run.counters.end())
                continue;

            // Both families register the same argument list, so equal instance indices match.
            auto& slot = results[run.run_name.function_name][run.per_family_instance_index];

            // A median replaces the single repetitions reported before it.
            if (isMedian || !slot.fromMedian)
                slot = { run.run_name.args, counter->second.value * 1.0e9, isMedian };
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();

        const auto& processed = results["processBlockCost"];
        const auto& bare = results["bareFiltersCost"];

        if (processed.empty() || bare.empty())
            return;

        std::printf ("\n%-22s %22s %20s %8s\n", "rate/block", "processBlock ns/smp", "bare filters ns/smp",
                     "ratio");

        auto worst = 0.0;

        for (const auto& [instance, measured] : processed)
        {
            const auto other = bare.find (instance);

            if (other == bare.end() || other->second.nsPerSample <= 0.0)
                continue;

            const auto ratio = measured.nsPerSample / other->second.nsPerSample;
            worst = std::max (worst, ratio);
            std::printf ("%-22s %22.3f %20.3f %8.3f\n", measured.args.c_str(), measured.nsPerSample,
                         other->second.nsPerSample, ratio);
        }

        std::printf ("\nworst ratio %.3f (target <= 1.25)\n", worst);
    }

private:
    struct Result
    {
        std::string args;
        double nsPerSample = 0.0;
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

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
