#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The loop-range slider: a thin dark pill with an accent bar from the start thumb to the end
    thumb, each end of the bar marked by a dark hole.
*/
class OZSequenceLengthLoopLAF : public juce::LookAndFeel_V4
{
public:
    OZSequenceLengthLoopLAF() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** The accent bar for a slider of the given size with its thumbs at minPos and maxPos. */
    static juce::Rectangle<float> getBar (float width, float height, float minPos, float maxPos);

    /** The two holes at the ends of the bar. */
    static std::array<juce::Rectangle<float>, 2> getHoles (float width, float height, float minPos,
                                                           float maxPos);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSequenceLengthLoopLAF)
};
