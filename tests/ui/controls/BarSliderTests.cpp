#include "LooksTestHelpers.h"
#include "ui/components/OZDryWetSlider.h"
#include "ui/components/TorvaneRangeSlider.h"
#include "ui/lookandfeel/OZBarSliderDrawing.h"
#include "ui/lookandfeel/OZPalette.h"

using namespace LooksTest;

namespace
{
// The bar sliders' size in the editor at 1024 x 768.
constexpr int rangeW = 179, rangeH = 31;
constexpr int dryWetW = 194, dryWetH = 31;

juce::Image paintRange (double value, const juce::String& caption = "Filter Range")
{
    TorvaneRangeSlider range (caption);
    range.setSize (rangeW, rangeH);
    range.slider->setValue (value, juce::dontSendNotification);
    return paintComponent (range);
}

juce::Image paintDryWet (double value)
{
    OZDryWetSlider dryWet;
    dryWet.setSize (dryWetW, dryWetH);
    dryWet.slider->setValue (value, juce::dontSendNotification);
    return paintComponent (dryWet);
}

int countIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    return countPixels (image.getClippedImage (area), colour, tolerance);
}
} // namespace

TEST (BarSlider, AccentEndStretchesTheThumbRangeOverTheWholeBar)
{
    struct Case
    {
        int x, width;
        float sliderPos, expected;
    };

    // JUCE hands a bar slider x = 1 and width = slider width - 2.
    const Case cases[] = {
        { 1, 177, 1.0f, 0.0f },                       // lowest value: no accent at all
        { 1, 177, 178.0f, 178.0f * 177.0f / 176.0f }, // highest: the right end, a little past
        { 1, 177, 89.5f, 178.0f * 88.5f / 176.0f },   // half way
        { 1, 177, 0.0f, 0.0f },                       // before the thumb range: never negative
        { 1, 1, 1.0f, 0.0f },                         // no thumb range at all
    };

    for (auto& c : cases)
        EXPECT_NEAR (OZBarSlider::accentEnd (c.x, c.width, c.sliderPos), c.expected, 1.0e-3f)
            << c.x << ", " << c.width << ", " << c.sliderPos;
}

TEST (BarSlider, NoAccentAtZeroAndAccentToTheRightEndAtOne)
{
    struct Case
    {
        const char* name;
        juce::Image (*paint) (double);
        int w, h;
    };

    const Case cases[] = {
        { "range", [] (double v) { return paintRange (v); }, rangeW, rangeH },
        { "dry/wet", [] (double v) { return paintDryWet (v); }, dryWetW, dryWetH },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        const auto empty = c.paint (0.0);
        EXPECT_EQ (countPixels (empty, OZPalette::accent, 40), 0);
        EXPECT_TRUE (pixelIs (empty, 6, c.h / 2, OZPalette::controlFill));
        EXPECT_TRUE (pixelIs (empty, c.w - 6, c.h / 2, OZPalette::controlFill));

        // Full: accent from the left end to the right end, inside the pill's outline.
        const auto full = c.paint (1.0);
        EXPECT_TRUE (pixelIs (full, 6, c.h / 2, OZPalette::accent));
        EXPECT_TRUE (pixelIs (full, c.w - 6, c.h / 2, OZPalette::accent));
        EXPECT_TRUE (pixelIs (full, c.w / 4, 2, OZPalette::accent));
        EXPECT_TRUE (pixelIs (full, c.w / 4, c.h - 2, OZPalette::accent));
        EXPECT_TRUE (pixelIs (full, c.w - 1, 1, OZPalette::transparent));
        EXPECT_TRUE (pixelIs (full, 0, c.h - 1, OZPalette::transparent));
    }
}

TEST (BarSlider, CaptionIsDimOverTheEmptyPartAndLightOverTheAccent)
{
    // A wide caption reaches well into both halves; at 0.5 the accent ends near the middle.
    const auto image = paintRange (0.5, "RESONANCE RESONANCE");
    const auto end = juce::roundToInt (OZBarSlider::accentEnd (1, rangeW - 2, 1.0f + 0.5f * (rangeW - 2)));
    const juce::Rectangle<int> accentPart (0, 0, end - 3, rangeH);
    const juce::Rectangle<int> emptyPart (end + 3, 0, rangeW - end - 3, rangeH);

    EXPECT_TRUE (pixelIs (image, end - 6, 3, OZPalette::accent));
    EXPECT_TRUE (pixelIs (image, end + 6, 3, OZPalette::controlFill));

    EXPECT_GT (countIn (image, accentPart, OZPalette::lightText, 10), 5);
    EXPECT_EQ (countIn (image, accentPart, OZPalette::dimText, 10), 0);
    EXPECT_GT (countIn (image, emptyPart, OZPalette::dimText, 10), 5);
    EXPECT_EQ (countIn (image, emptyPart, OZPalette::lightText, 10), 0);
}

TEST (BarSlider, RangeAccentEndsStraightAndDryWetAccentEndsRounded)
{
    // At a quarter the accent ends left of the centred text; just inside that end, at the top and
    // bottom edges, a straight end is still accent and a rounded one has already curved away.
    const auto range = paintRange (0.25);
    const auto rangeEnd = OZBarSlider::accentEnd (1, rangeW - 2, 1.0f + 0.25f * (rangeW - 2));

    const auto dryWetValue = 0.25;
    const auto dryWet = paintDryWet (dryWetValue);
    const auto dryWetEnd =
        OZBarSlider::accentEnd (1, dryWetW - 2, 1.0f + (float) dryWetValue * (float) (dryWetW - 2));

    const auto rx = (int) rangeEnd - 2, dx = (int) dryWetEnd - 2;
    EXPECT_TRUE (pixelIs (range, rx, 2, OZPalette::accent));
    EXPECT_TRUE (pixelIs (range, rx, rangeH - 2, OZPalette::accent));
    EXPECT_TRUE (pixelIs (dryWet, dx, dryWetH / 2, OZPalette::accent));
    EXPECT_TRUE (pixelIs (dryWet, dx, 2, OZPalette::controlFill));
    EXPECT_TRUE (pixelIs (dryWet, dx, dryWetH - 2, OZPalette::controlFill));
}

TEST (DryWetSlider, ShowsHalfAfterConstructionAndTruncatedPercentages)
{
    OZDryWetSlider dryWet;
    EXPECT_EQ (dryWet.slider->getValue(), 0.5);
    EXPECT_EQ (OZDryWetSliderLAF::percentText (dryWet.slider->getValue()), "50%");

    struct Case
    {
        double value;
        const char* text;
    };

    const Case cases[] = { { 1.0, "100%" }, { 0.999, "99%" }, { 0.004, "0%" },
                           { 0.0, "0%" },   { 0.53, "53%" },  { 0.59, "59%" },
                           { 0.015, "1%" }, { 0.5, "50%" },   { 0.9999, "99%" } };

    for (auto& c : cases)
        EXPECT_EQ (OZDryWetSliderLAF::percentText (c.value), c.text) << c.value;
}

TEST (DryWetSlider, EveryStepOfTheSliderAndOfTheParameterReadsItsOwnPercentage)
{
    // The slider snaps to steps of 0.001; the parameter holds single-precision values. A value that
    // is k tenths of a percent must read k / 10 percent either way, never one less.
    juce::Slider slider;
    slider.setRange (0.0, 1.0, 0.001);

    for (int k = 0; k <= 1000; ++k)
    {
        slider.setValue (k / 1000.0, juce::dontSendNotification);
        const juce::String expected = juce::String (k / 10) + "%";
        EXPECT_EQ (OZDryWetSliderLAF::percentText (slider.getValue()), expected) << k;
        EXPECT_EQ (OZDryWetSliderLAF::percentText ((double) (float) (k / 1000.0)), expected) << k;
    }
}
