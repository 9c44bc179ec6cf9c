// The plug-in window's costs on the message thread: opening it (construction plus the first full
// paint at 1024 x 768, what a host's "open editor" waits for) and one pass of a panel slide (what
// every 10 ms timer tick costs while a panel moves).

#include "editor/TorvaneAudioProcessorEditor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
void editorConstructionAndPaint (benchmark::State& state)
{
    TorvaneAudioProcessor processor;
    juce::Image image (juce::Image::ARGB, 1024, 768, true);

    for (auto _ : state)
    {
        TorvaneAudioProcessorEditor editor (processor);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (512, 384));
    }
}

void slideStep (benchmark::State& state)
{
    TorvaneAudioProcessor processor;
    TorvaneAudioProcessorEditor editor (processor);
    int passes = 0;

    for (auto _ : state)
    {
        // Keep a slide running: open and close the presets panel in turn.
        if (passes++ % 20 == 0)
        {
            if (editor.presetsPanelAnimation.target == 0.0f)
                editor.openPanel (TorvaneAudioProcessorEditor::Panel::presets);
            else
                editor.closePresetsPanel();
        }

        editor.timerCallback();
    }
}

BENCHMARK (editorConstructionAndPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (slideStep)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
