#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The captioned filter bar sliders: the caption centred in a halo pill, dim over the empty part
    and light over the accent part, which ends straight at the value. */
class TorvaneRangeSliderLAF : public juce::LookAndFeel_V4
{
public:
    TorvaneRangeSliderLAF() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** Set by the owner right after construction. */
    juce::String caption;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvaneRangeSliderLAF)
};
