#pragma once

#include "ui/lookandfeel/OZInfinitySliderLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The infinity toggle and the number of loop passes it waits between two random sequences.
    The editor attaches the toggle and the number slider to their parameters and adds the
    decrement and increment buttons, which read and write `number`. */
class OZInfiniteButtons : public juce::Component
{
public:
    OZInfiniteButtons();
    ~OZInfiniteButtons() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Builds the number slider (called once, by the constructor). */
    void incDec();

    /** Where the accent dot that shows the toggle on is drawn, in this component's coordinates. */
    juce::Rectangle<float> onIndicatorArea() const;

    std::unique_ptr<juce::DrawableButton> infinityToggle;
    std::unique_ptr<juce::Slider> slider;

    /** The slider's value truncated to int; follows every change of the slider. */
    int number = 1;

    OZInfinitySliderLAF sliderLAF;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZInfiniteButtons)
};
