#pragma once

#include "ui/lookandfeel/TorvaneRangeSliderLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A horizontal bar slider with its caption inside the bar ("Smoother", "Filter Range",
    "Resonance"). The editor attaches a parameter to `slider`; the value runs from 0 to 1. */
class TorvaneRangeSlider : public juce::Component
{
public:
    explicit TorvaneRangeSlider (juce::String captionText);
    ~TorvaneRangeSlider() override;

    void resized() override;

    std::unique_ptr<juce::Slider> slider;
    juce::String caption;
    TorvaneRangeSliderLAF sliderLAF;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvaneRangeSlider)
};
