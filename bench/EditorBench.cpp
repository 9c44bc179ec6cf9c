// The plug-in window's costs on the message thread: opening it (construction plus the first full
// paint at 1024 x 768, what a host's "open editor" waits for) and one pass of a panel slide (what
// every 10 ms timer tick costs while a panel moves), and the mark of the playing step moving on with
// the repaint it causes (what each step of a playing sequence costs).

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

/** The area of the window that a fader covers. */
juce::Rectangle<int> faderArea (TorvaneAudioProcessorEditor& editor, int step)
{
    auto& fader = *editor.fadersTable.faders[(size_t) step];
    return editor.getLocalArea (&fader, fader.getLocalBounds());
}

/** What the window's message thread does for each step the sequence plays: the mark moves from
    one fader to the next, then the window is painted where that left it dirty (the two faders),
    the way the window's peer paints the area repainted since its last paint. At 1/64 and 300 bpm a
    step lasts 12.5 ms. */
void stepMarkAndRepaint (benchmark::State& state)
{
    TorvaneAudioProcessor processor;
    TorvaneAudioProcessorEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true); // every cached picture filled once, as on screen
    }

    int step = 0;

    for (auto _ : state)
    {
        const auto previous = step;
        step = (step + 1) % 32;
        editor.stepPositionChanged (step);

        juce::Graphics g (image);
        g.reduceClipRegion (faderArea (editor, previous).getUnion (faderArea (editor, step)));
        editor.paintEntireComponent (g, true);
    }

    benchmark::DoNotOptimize (image.getPixelAt (0, 0));
}

/** The same, with the faders table alone painted where the mark moved: the share of the faders
    in stepMarkAndRepaint, the rest being the window's own background and shadows. */
void stepMarkAndFadersTableRepaint (benchmark::State& state)
{
    TorvaneAudioProcessor processor;
    TorvaneAudioProcessorEditor editor (processor);
    auto& table = editor.fadersTable;
    juce::Image image (juce::Image::ARGB, table.getWidth(), table.getHeight(), true);

    {
        juce::Graphics g (image);
        table.paintEntireComponent (g, true);
    }

    int step = 0;

    for (auto _ : state)
    {
        const auto previous = step;
        step = (step + 1) % 32;
        editor.stepPositionChanged (step);

        juce::Graphics g (image);
        g.reduceClipRegion (
            table.faders[(size_t) previous]->getBounds().getUnion (table.faders[(size_t) step]->getBounds()));
        table.paintEntireComponent (g, true);
    }

    benchmark::DoNotOptimize (image.getPixelAt (0, 0));
}

/** The same step change followed by a paint of the whole window: the most a step could cost. */
void stepMarkAndWholeWindowPaint (benchmark::State& state)
{
    TorvaneAudioProcessor processor;
    TorvaneAudioProcessorEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    int step = 0;

    for (auto _ : state)
    {
        step = (step + 1) % 32;
        editor.stepPositionChanged (step);

        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }

    benchmark::DoNotOptimize (image.getPixelAt (0, 0));
}

/** The step change alone: the marks set and the repaints asked for. */
void stepMarkOnly (benchmark::State& state)
{
    TorvaneAudioProcessor processor;
    TorvaneAudioProcessorEditor editor (processor);
    int step = 0;

    for (auto _ : state)
    {
        step = (step + 1) % 32;
        editor.stepPositionChanged (step);
    }
}

BENCHMARK (editorConstructionAndPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (slideStep)->Unit (benchmark::kMicrosecond);
BENCHMARK (stepMarkAndRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (stepMarkAndFadersTableRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (stepMarkAndWholeWindowPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (stepMarkOnly)->Unit (benchmark::kMicrosecond);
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
