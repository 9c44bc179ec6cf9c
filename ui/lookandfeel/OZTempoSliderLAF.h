#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header's tempo slider: a thin rounded track across the slider's whole width, accent up to
    the thumb and grey after it, with a light round thumb.

    The thumb radius JUCE asks for is used as the thumb's diameter, so the thumb's centre runs
    from half a diameter inside the left edge to half a diameter inside the right edge.
*/
class OZTempoSliderLAF : public juce::LookAndFeel_V4
{
public:
    OZTempoSliderLAF() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZTempoSliderLAF)
};
