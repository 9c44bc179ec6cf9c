/*
 * Draws the tempo slider as a thin track clipped to a rounded shape, accent left of the thumb and
 * grey right of it. The round thumb is sized from the slider's height.
 */
#include "OZTempoSliderLAF.h"

#include "OZPalette.h"

int OZTempoSliderLAF::getSliderThumbRadius (juce::Slider& slider)
{
    // 30 % of the height, truncated, so a 40 px slider gets 12.
    return (int) (((float) slider.getHeight() * 30.0f) * 0.01f);
}

void OZTempoSliderLAF::drawLinearSlider (juce::Graphics& g, int, int, int, int height, float, float, float,
                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Drawn over the slider's full width: JUCE's slider area is inset by the thumb radius, which
    // would leave the track short of the slider's ends.
    const auto w = (float) juce::jmax (slider.getWidth(), 0);
    const auto trackY = 0.45f * (float) height;
    // When height equals the slider's height, the track is its middle tenth: 40 px gives trackY 18
    // and trackH 4.
    const auto trackH = juce::jmax ((float) slider.getHeight() - 0.9f * (float) height, 0.0f);

    const auto t = getSliderThumbRadius (slider);
    const auto p = slider.valueToProportionOfLength (slider.getValue());
    // With w 200 and t 12, p 0.5 puts the thumb's centre at 0.5 × 188 + 6 = 100.
    const auto thumbX = (float) (p * ((double) w - t) + t / 2.0);

    {
        juce::Graphics::ScopedSaveState state (g);
        juce::Path track;
        track.addRoundedRectangle (0.0f, trackY, w, trackH, 0.01f * w);
        // Both fills are plain rectangles. The clip gives them the track's rounded ends, and the
        // saved state drops the clip again before the thumb is drawn.
        g.reduceClipRegion (track);

        g.setColour (OZPalette::tempoTrack);
        g.fillRect (juce::Rectangle<float> (thumbX, trackY, juce::jmax (w - thumbX, 0.0f), trackH));
        g.setColour (OZPalette::accent);
        g.fillRect (juce::Rectangle<float> (0.0f, trackY, juce::jmax (thumbX, 0.0f), trackH));
    }

    g.setColour (OZPalette::lightText);
    g.fillEllipse (thumbX - (float) t * 0.5f, 0.5f * (float) height - (float) t * 0.5f, (float) t, (float) t);
}
