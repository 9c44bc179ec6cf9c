// What one step costs to draw against the whole row: a drag repaints only the faders it touches,
// so its cost per event is a few single faders, not the row.

#include "ui/components/OZDotsComponent.h"
#include "ui/components/OZSequencerFadersTable.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
void prepareRow (OZSequencerFadersTable& table)
{
    table.setSize (870, 293);

    for (int i = 0; i < 64; ++i)
    {
        auto& f = *table.faders[(size_t) i];
        f.value = (float) ((i * 37) % 64) / 63.0f;
        f.locked = i % 7 == 3;
        f.isCurrentStep = i == 12;
    }

    table.setActiveRange (4, 40);
}

/** One fader of the editor's size at 1024 x 768, painted from scratch. */
void oneFaderPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::MessageManagerLock messageThread; // the benchmarks run beside a running message thread
    OZSequencerFadersTable table;
    prepareRow (table);
    auto& fader = *table.faders[12];
    juce::Image image (juce::Image::ARGB, fader.getWidth(), fader.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        fader.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

/** All 64 faders painted from scratch: what every drag event would cost if the row were one picture. */
void wholeRowPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::MessageManagerLock messageThread; // the benchmarks run beside a running message thread
    OZSequencerFadersTable table;
    prepareRow (table);

    for (auto& f : table.faders)
        f->setBufferedToImage (false);

    juce::Image image (juce::Image::ARGB, table.getWidth(), table.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        table.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

/** One dot of the editor's size, shadow included. */
void oneDotPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::MessageManagerLock messageThread; // the benchmarks run beside a running message thread
    OZDotsComponent dots;
    dots.setSize (870, 26);
    auto& dot = *dots.dots[5];
    juce::Image image (juce::Image::ARGB, dot.getWidth(), dot.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        dot.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
} // namespace

BENCHMARK (oneFaderPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (wholeRowPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (oneDotPaint)->Unit (benchmark::kMicrosecond);
