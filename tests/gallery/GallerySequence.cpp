// The step faders, the step dots and the controls around them, at the editor's sizes.

#include "Gallery.h"
#include "ui/components/OZDotsComponent.h"
#include "ui/components/OZSequencerFadersTable.h"
#include "ui/lookandfeel/OZPalette.h"

#include <cmath>

namespace
{
using namespace gallery;

/** A sequence the way a user leaves it: levels of every height (0 and 1 among them), a few
    locked steps, a loop range and the playing step. */
struct SequenceState
{
    int numSteps, loopStart, loopEnd, currentStep;
};

void setUp (OZSequencerFadersTable& faders, OZDotsComponent& dots, const SequenceState& s)
{
    faders.numSteps = s.numSteps;
    dots.numSteps = s.numSteps;

    for (int i = 0; i < 64; ++i)
    {
        auto& f = *faders.faders[(size_t) i];
        f.value = i % 9 == 5 ? 0.0f : (i % 11 == 3 ? 1.0f : 0.5f + 0.45f * std::sin ((float) i * 0.7f));
        f.locked = i == 6 || i == 7 || i == 20 || i == 27;
        f.isCurrentStep = i == s.currentStep;
        f.setVisible (i < s.numSteps);

        auto& d = *dots.dots[(size_t) i];
        d.muted = i % 5 == 2 || i == 6;
        d.locked = f.locked;
        d.setVisible (i < s.numSteps);
    }

    faders.setActiveRange (s.loopStart, s.loopEnd);
    dots.setActiveRange (s.loopStart, s.loopEnd);
}

/** The sequence area as the editor lays it out at its two sizes: the faders with the dots under
    them, on the editor's lower background. */
bool renderSequenceArea (const juce::File& folder, const char* name, juce::Rectangle<int> fadersArea,
                         int dotsGap, int dotsHeight, const SequenceState& state)
{
    OZSequencerFadersTable faders;
    OZDotsComponent dots;
    setUp (faders, dots, state);
    faders.setSize (fadersArea.getWidth(), fadersArea.getHeight());
    dots.setSize (fadersArea.getWidth(), dotsHeight);

    const auto margin = 24;
    juce::Image image (juce::Image::ARGB, fadersArea.getWidth() + 2 * margin,
                       fadersArea.getHeight() + dotsGap + dotsHeight + 2 * margin, true);
    juce::Graphics g (image);
    g.fillAll (OZPalette::panelBackground);
    paintAt (g, faders, { (float) margin, (float) margin });
    paintAt (g, dots, { (float) margin, (float) (margin + fadersArea.getHeight() + dotsGap) });
    return save (image, folder.getChildFile (name));
}

bool renderFadersAndDots (const juce::File& folder)
{
    // 1024 x 768: faders 870 x 293, dots 15 pixels lower, 870 x 26.
    auto ok = renderSequenceArea (folder, "sequence-64-steps.png", { 870, 293 }, 15, 26, { 64, 8, 40, 12 });
    ok = renderSequenceArea (folder, "sequence-32-steps-current-outside-loop.png", { 870, 293 }, 15, 26,
                             { 32, 4, 24, 28 }) &&
         ok;
    // 820 x 615: faders 697 x 235, dots 697 x 21.
    ok = renderSequenceArea (folder, "sequence-16-steps-collapsed.png", { 697, 235 }, 12, 21,
                             { 16, 0, 16, 3 }) &&
         ok;

    // Single faders and dots, zoomed, in each state.
    Sheet sheet (360, 190);
    auto& g = sheet.g;

    struct FaderState
    {
        const char* name;
        float value;
        bool inRange, locked, current;
    };

    const FaderState faderStates[] = {
        { "0", 0.0f, true, false, false },      { "1", 1.0f, true, false, false },
        { "0.5", 0.5f, true, false, false },    { "out", 0.5f, false, false, false },
        { "locked", 0.5f, true, true, false },  { "locked out", 0.5f, false, true, false },
        { "current", 0.5f, true, false, true }, { "current out", 0.5f, false, false, true },
    };

    float x = 10.0f;

    for (const auto& s : faderStates)
    {
        FaderToPaint f;
        f.setSize (14, 120);
        f.value = s.value;
        f.inRange = s.inRange;
        f.locked = s.locked;
        f.isCurrentStep = s.current;
        caption (g, s.name, { x - 4.0f, 4.0f, 40.0f, 12.0f });
        paintAt (g, f, { x, 18.0f });
        x += 42.0f;
    }

    struct DotState
    {
        const char* name;
        bool muted, inRange;
    };

    const DotState dotStates[] = { { "lit", false, true },
                                   { "dark", true, true },
                                   { "lit out", false, false },
                                   { "dark out", true, false } };
    x = 10.0f;

    for (const auto& s : dotStates)
    {
        Dot d;
        d.setSize (14, 26);
        d.muted = s.muted;
        d.inRange = s.inRange;
        caption (g, s.name, { x - 4.0f, 144.0f, 50.0f, 12.0f });
        paintAt (g, d, { x, 158.0f });
        x += 50.0f;
    }

    return save (sheet.image, folder.getChildFile ("sequence-faders-and-dots.png")) && ok;
}

const Registration fadersAndDotsPage { "sequence faders and dots", &renderFadersAndDots };
} // namespace
