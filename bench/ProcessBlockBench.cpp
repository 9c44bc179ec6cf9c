#include "processor/TorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

static void processBlockPlaceholder (benchmark::State& state)
{
    TorvaneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();

    for (auto _ : state)
        processor.processBlock (buffer, midi);
}
BENCHMARK (processBlockPlaceholder);

BENCHMARK_MAIN();
