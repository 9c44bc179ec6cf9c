#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dry/wet bar slider: its value as a whole percentage centred in a halo pill, dim over the
    empty part and light over the accent part, which ends in a rounded end at the value. */
class OZDryWetSliderLAF : public juce::LookAndFeel_V4
{
public:
    OZDryWetSliderLAF() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** The text shown for a value of 0..1: the percentage truncated toward zero, then "%". */
    static juce::String percentText (double value);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZDryWetSliderLAF)
};
