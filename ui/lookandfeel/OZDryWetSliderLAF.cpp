#include "OZDryWetSliderLAF.h"

#include "OZBarSliderDrawing.h"
#include "OZFonts.h"

juce::String OZDryWetSliderLAF::percentText (double value)
{
    // Truncated, so that only the full value reads 100%; the small allowance keeps a value that
    // is a whole percentage in decimal but lies just below it in binary (0.53, 0.59, or any
    // single-precision parameter value) from showing one percent less.
    return juce::String ((int) (value * 100.0 + 1.0e-4)) + "%";
}

void OZDryWetSliderLAF::drawLinearSlider (juce::Graphics& g, int x, int, int width, int, float sliderPos,
                                          float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto h = (float) slider.getHeight();
    const auto percent = (float) slider.getValue() * 100.0f;

    OZBarSlider::Face face;
    face.text = percentText (slider.getValue());
    face.font = getExtraBoldFont (0.4f * h, 0.1f);
    face.accentEnd = OZBarSlider::accentEnd (x, width, sliderPos);
    face.fillFactor = percent; // 1 % and more fill the whole part from the left edge
    face.shape = OZBarSlider::AccentShape::roundedEnd;
    OZBarSlider::draw (g, slider, face);
}
