#include "HostedProcessor.h"
#include "MovingPlayHead.h"
#include "processor/StateBlock.h"
#include "processor/StateKeys.h"
#include "processor/TorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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
    MovingPlayHead playHead;
    playHead.sampleRate = sampleRate;

    const auto processor = makeHostedProcessor (
        [&] (TorvaneAudioProcessor& p)
        {
            for (int i = 0; i < StateKeys::numSteps; ++i)
                p.parameters.state.setProperty (StateKeys::fader (i), stepLevel (i), nullptr);

            p.setPlayHead (&playHead);
            p.prepareToPlay (sampleRate, blockSize);
        });

    // A host hands the plug-in a fresh block every call; refilling it is measured here too (in
    // every variant).
    const auto input = makeInput (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor->processBlock (buffer, midi);
        playHead.samples += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
    processor->setPlayHead (nullptr);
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
double percentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;

    const auto at = (size_t) std::lround (fraction * (double) (values.size() - 1));
    std::nth_element (values.begin(), values.begin() + (std::ptrdiff_t) at, values.end());
    return values[at];
}

void setQuantize (TorvaneAudioProcessor& processor, int quantize)
{
    auto* parameter = processor.parameters.getParameter ("quantize");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) quantize));
}

/** A large session: many instances on one transport, each host block processing every instance in
    turn on this thread, as one core of a host does. At 300 BPM and "1/64" a new step starts every
    600 samples, so about one block of 64 in ten changes the step of every instance at once. Each
    block is timed; the counters give the median block, the median block in which every instance
    changed step, their ratio, and the cost of one instance's block without and with a step
    change, with the number of instances one core can then carry in real time. The blocks run
    back to back, but after each step change the message thread is given the time it has in real
    time to take the notifications, so that each step change finds their queues drained. */
void allInstancesChangeStep (benchmark::State& state)
{
    constexpr int numInstances = 64, blockSize = 64;
    MovingPlayHead playHead;
    playHead.sampleRate = sampleRate;
    playHead.bpm = 300.0;

    std::vector<HostedProcessor> processors;

    for (int i = 0; i < numInstances; ++i)
        processors.push_back (makeHostedProcessor (
            [&] (TorvaneAudioProcessor& p)
            {
                for (int step = 0; step < StateKeys::numSteps; ++step)
                    p.parameters.state.setProperty (StateKeys::fader (step), stepLevel (step), nullptr);

                setQuantize (p, 11);
                p.setPlayHead (&playHead);
                p.prepareToPlay (sampleRate, blockSize);
            }));

    const auto input = makeInput (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> all, changing, plain;

    for (auto _ : state)
    {
        const auto before = processors.front()->currentStep.load();
        const auto start = std::chrono::steady_clock::now();

        for (auto& processor : processors)
        {
            buffer.makeCopyOf (input, true);
            processor->processBlock (buffer, midi);
        }

        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (seconds);
        all.push_back (seconds);

        playHead.samples += blockSize;

        if (processors.front()->currentStep.load() == before)
        {
            plain.push_back (seconds);
            continue;
        }

        // In real time the next step comes 12.5 ms later, and the message thread has taken the
        // notifications by then: so it does here, outside the timed blocks.
        changing.push_back (seconds);
        std::this_thread::sleep_for (std::chrono::milliseconds (12));
    }

    const auto median = percentile (all, 0.5), withStep = percentile (changing, 0.5);
    const auto withoutStep = percentile (plain, 0.5);
    const auto blockSeconds = blockSize / sampleRate;
    state.counters["medianBlockUs"] = median * 1.0e6;
    state.counters["stepBlockUs"] = withStep * 1.0e6;
    state.counters["stepBlockP90Us"] = percentile (changing, 0.9) * 1.0e6;
    state.counters["stepVsMedian"] = median > 0.0 ? withStep / median : 0.0;
    state.counters["instanceNs"] = withoutStep / numInstances * 1.0e9;
    state.counters["instanceStepNs"] = withStep / numInstances * 1.0e9;
    state.counters["perCore"] = median > 0.0 ? blockSeconds / (median / numInstances) : 0.0;
    state.counters["perCoreAllStep"] = withStep > 0.0 ? blockSeconds / (withStep / numInstances) : 0.0;
    state.counters["stepBlocks"] = (double) changing.size();

    for (auto& processor : processors)
        processor->setPlayHead (nullptr);
}

BENCHMARK (allInstancesChangeStep)->Iterations (2000)->UseManualTime()->Unit (benchmark::kMicrosecond);

/** How long a step change takes to reach a listener on the message thread: processBlock runs in
    real time on this thread (blocks of 256 samples at 48 kHz, paced by the clock as an audio
    device paces them, 150 BPM at "1/32": a new step every 50 ms), and the listener notes when each
    step arrives. The delay runs from the start of the block in which the step changed. */
void stepNotificationDelay (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int blockSize = 256, numSteps = 60;

    struct ArrivalListener : TorvaneAudioProcessor::Listener
    {
        void stepPositionChanged (int step) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            arrivals.push_back ({ step, Clock::now() });
        }

        std::mutex mutex;
        std::vector<std::pair<int, Clock::time_point>> arrivals;
    };

    ArrivalListener listener;
    MovingPlayHead playHead;
    playHead.sampleRate = sampleRate;
    playHead.bpm = 150.0;

    const auto processor = makeHostedProcessor (
        [&] (TorvaneAudioProcessor& p)
        {
            setQuantize (p, 9);
            p.addListener (&listener);
            p.setPlayHead (&playHead);
            p.prepareToPlay (sampleRate, blockSize);
        });

    const auto input = makeInput (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<std::pair<int, Clock::time_point>> posted;
    const auto blockDuration =
        std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));

    for (auto _ : state)
    {
        auto due = Clock::now();
        const auto start = due;

        while ((int) posted.size() < numSteps + 1)
        {
            std::this_thread::sleep_until (due);
            due += blockDuration;
            const auto before = processor->currentStep.load();
            const auto blockStart = Clock::now();
            buffer.makeCopyOf (input, true);
            processor->processBlock (buffer, midi);
            playHead.samples += blockSize;

            if (processor->currentStep.load() != before)
                posted.push_back ({ processor->currentStep.load(), blockStart });
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (100)); // the last one arrives
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
    }

    callOnMessageThread ([&] { processor->removeListener (&listener); });
    processor->setPlayHead (nullptr);

    // The arrivals are the posted steps in their order, less those replaced by a newer one before
    // the message thread took them (when the audio thread ran late and caught up): each arrival is
    // matched to the next posted step of its value, and the steps passed over are counted, not
    // timed. The last one must arrive.
    std::vector<double> delays;
    size_t next = 0;

    for (const auto& [step, at] : listener.arrivals)
    {
        while (next < posted.size() && (posted[next].first != step || posted[next].second > at))
            ++next;

        if (next == posted.size())
        {
            state.SkipWithError ("a step arrived that was not posted");
            return;
        }

        delays.push_back (std::chrono::duration<double, std::milli> (at - posted[next++].second).count());
    }

    if (next != posted.size())
    {
        state.SkipWithError ("the last step change never reached the listener");
        return;
    }

    const auto replaced = (int) (posted.size() - delays.size());

    state.counters["delayMedianMs"] = percentile (delays, 0.5);
    state.counters["delayP95Ms"] = percentile (delays, 0.95);
    state.counters["delayMaxMs"] = percentile (delays, 1.0);
    state.counters["steps"] = (double) delays.size();
    state.counters["replaced"] = (double) replaced;
}

BENCHMARK (stepNotificationDelay)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

//==============================================================================
/** A processor holding n presets as the editor saves them: one child per preset with a level,
    a lock and a dot per step, the controller mapping and the preset's parameter values. */
void addPresets (TorvaneAudioProcessor& processor, int numPresets)
{
    auto& state = processor.parameters.state;
    juce::Random random (numPresets);

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        state.setProperty (StateKeys::fader (i), random.nextDouble(), nullptr);
        state.setProperty (StateKeys::lock (i), random.nextBool(), nullptr);
        state.setProperty (StateKeys::dots (i), random.nextBool(), nullptr);
    }

    for (int p = 0; p < numPresets; ++p)
    {
        processor.addPresetTree ("Preset_" + juce::String (p + 1));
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
}

HostedProcessor processorWithPresets (int numPresets)
{
    return makeHostedProcessor ([numPresets] (TorvaneAudioProcessor& processor)
                                { addPresets (processor, numPresets); });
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
            {
                slot = { run.run_name.args, value, isMedian, {} };

                for (const auto& [name, c] : run.counters)
                    slot.counters[name] = c.value;
            }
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

        const auto& instances = results["allInstancesChangeStep"];

        if (!instances.empty())
        {
            const auto& r = instances.begin()->second;
            std::printf ("\n64 instances, blocks of 64 at 48 kHz, every instance changing step together in\n"
                         "about one block in ten (300 BPM, 1/64):\n");
            std::printf ("%-34s %10.1f us\n", "median block", r.counter ("medianBlockUs"));
            std::printf ("%-34s %10.1f us (90th percentile %.1f us)\n", "median block with a step change",
                         r.counter ("stepBlockUs"), r.counter ("stepBlockP90Us"));
            std::printf ("%-34s %10.2f\n", "step-change block / median block", r.counter ("stepVsMedian"));
            std::printf ("%-34s %10.0f ns without, %.0f ns with a step change\n", "one instance's block",
                         r.counter ("instanceNs"), r.counter ("instanceStepNs"));
            std::printf ("%-34s %10.0f, %.0f when all change step in the same block\n",
                         "instances one core carries", r.counter ("perCore"), r.counter ("perCoreAllStep"));
        }

        const auto& delay = results["stepNotificationDelay"];

        if (!delay.empty())
        {
            const auto& r = delay.begin()->second;
            std::printf (
                "\nstep change to its notification on the message thread (%.0f steps, %.0f replaced\n"
                "by the next before delivery): median %.2f ms, 95th percentile %.2f ms, largest %.2f ms\n",
                r.counter ("steps"), r.counter ("replaced"), r.counter ("delayMedianMs"),
                r.counter ("delayP95Ms"), r.counter ("delayMaxMs"));
        }
    }

private:
    struct Result
    {
        std::string args;
        double value = 0.0;
        bool fromMedian = false;
        std::map<std::string, double> counters;

        double counter (const std::string& name) const
        {
            const auto found = counters.find (name);
            return found != counters.end() ? found->second : 0.0;
        }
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
