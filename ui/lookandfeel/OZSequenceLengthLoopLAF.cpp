/*
 * Draws a loop-range slider: a dark pill clipped to its rounded shape, an accent bar spanning the
 * two thumbs, and dark holes at the bar's ends. getBar and getHoles compute that geometry.
 */
#include "OZSequenceLengthLoopLAF.h"

#include "OZPalette.h"

juce::Rectangle<float> OZSequenceLengthLoopLAF::getBar (float w, float h, float minPos, float maxPos)
{
    // The bar reaches a little past both thumbs so that the holes sit inside it.
    return { minPos - 0.012f * w, 0.0f, maxPos + 0.025f * w - minPos, h };
}

std::array<juce::Rectangle<float>, 2> OZSequenceLengthLoopLAF::getHoles (float w, float h, float minPos,
                                                                         float maxPos)
{
    // Holes are half the height and placed at h / 4, so they sit vertically centred: h 8 gives
    // 4-pixel circles at y 2.
    const auto d = h / 2.0f;
    return { juce::Rectangle<float> (minPos - 0.002f * w, h / 4.0f, d, d),
             juce::Rectangle<float> (maxPos - 0.01f * w, h / 4.0f, d, d) };
}

void OZSequenceLengthLoopLAF::drawLinearSlider (juce::Graphics& g, int, int, int, int, float,
                                                float minSliderPos, float maxSliderPos,
                                                juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();

    juce::Path pill;
    pill.addRoundedRectangle (0.0f, 0.0f, w, h, 0.5f * h);
    g.reduceClipRegion (pill);
    g.fillAll (OZPalette::track);

    g.setColour (OZPalette::accent);
    g.fillRoundedRectangle (getBar (w, h, minSliderPos, maxSliderPos), 0.5f * h);

    // The holes reuse the track colour, so they match the pill's dark fill.
    g.setColour (OZPalette::track);

    for (const auto& hole : getHoles (w, h, minSliderPos, maxSliderPos))
        g.fillEllipse (hole);
}
