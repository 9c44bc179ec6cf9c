/*
 * Draws the bar-slider face. accentEnd maps the thumb position JUCE reports to the accent's right
 * edge. draw paints the halo pill and dim text, then clips to the accent area and paints the
 * accent fill and the same text in light inside it.
 */
#include "OZBarSliderDrawing.h"

#include "OZHaloPill.h"
#include "OZPalette.h"

namespace OZBarSlider
{
float accentEnd (int x, int width, float sliderPos)
{
    // Worked: x = 1, width = 100 gives from 0, to 101, span 99. A sliderPos of 1 gives 0, 50.5
    // gives 50.5, and 100 gives 101.
    const auto from = (float) x - 1.0f;
    const auto to = (float) width + 1.0f;
    const auto span = (float) (width - x);

    // A slider too narrow to have a thumb range shows no accent.
    if (span <= 0.0f)
        return 0.0f;

    // jmax turns a position left of x into no accent instead of a negative end.
    return juce::jmax (0.0f, from + (to - from) * (sliderPos - (float) x) / span);
}

void draw (juce::Graphics& g, juce::Slider& slider, const Face& face)
{
    slider.setColour (juce::Slider::textBoxOutlineColourId, OZPalette::transparent);

    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto corner = 0.5f * h;
    const auto textArea = juce::Rectangle<float> (0.0f, 0.0f, w, h).toNearestInt();

    drawHaloPill (g, w, h, corner);

    g.setFont (face.font);
    g.setColour (OZPalette::dimText);
    g.drawFittedText (face.text, textArea, juce::Justification::centred, 1, 0.0f);

    // The same text again in light, seen only through the accent part.
    const auto end = face.accentEnd;
    juce::Path accentArea;

    if (face.shape == AccentShape::roundedEnd)
        accentArea.addRoundedRectangle (0.0f, 0.0f, end, h, corner);
    else
        accentArea.addRectangle (0.0f, 0.0f, end, h);

    g.reduceClipRegion (accentArea);

    // With end 80 and fillFactor 0.5, the accent fills x 40 to 80. With fillFactor 2, it fills 0
    // to 80.
    const auto filled = juce::jmin (end, end * face.fillFactor);
    g.setColour (OZPalette::accent);
    g.fillRect (juce::Rectangle<float> (end - filled, 0.0f, filled, h));

    g.setColour (OZPalette::lightText);
    g.drawFittedText (face.text, textArea, juce::Justification::centred, 1, 0.0f);
}
} // namespace OZBarSlider
