/*
 * Draws a captioned bar slider by filling an OZBarSlider::Face and handing it to
 * OZBarSlider::draw.
 */
#include "TorvaneRangeSliderLAF.h"

#include "OZBarSliderDrawing.h"
#include "OZFonts.h"

void TorvaneRangeSliderLAF::drawLinearSlider (juce::Graphics& g, int x, int, int width, int, float sliderPos,
                                              float, float, const juce::Slider::SliderStyle,
                                              juce::Slider& slider)
{
    const auto h = (float) slider.getHeight();

    OZBarSlider::Face face;
    // caption is read on every paint, so a change shows at the next repaint.
    face.text = caption;
    // 40 % of the slider's height, so 12 px for a 30 px slider.
    face.font = getSemiBoldFont (h * 40.0f * 0.01f, 0.1f);
    face.accentEnd = OZBarSlider::accentEnd (x, width, sliderPos);
    face.fillFactor = sliderPos; // at least 1 on a bar slider: the accent starts at the left edge
    face.shape = OZBarSlider::AccentShape::straightEnd;
    OZBarSlider::draw (g, slider, face);
}
