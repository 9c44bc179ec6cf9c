#pragma once

#include "ui/lookandfeel/OZDryWetSliderLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The dry/wet bar slider, showing its value as a percentage inside the bar. The editor attaches
    the dry/wet parameter to `slider`; until then it stands at 0.5. */
class OZDryWetSlider : public juce::Component
{
public:
    OZDryWetSlider();
    ~OZDryWetSlider() override;

    void resized() override;

    std::unique_ptr<juce::Slider> slider;
    OZDryWetSliderLAF sliderLAF;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZDryWetSlider)
};
