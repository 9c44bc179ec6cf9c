/*
 * Wraps one bar slider, ranged 0 to 1 in steps of 0.001, that fills the component, and gives its
 * caption to the look that draws it.
 */
#include "TorvaneRangeSlider.h"

TorvaneRangeSlider::TorvaneRangeSlider (juce::String captionText)
    : caption (std::move (captionText))
{
    sliderLAF.caption = caption;

    slider = std::make_unique<juce::Slider> (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider->setRange (0.0, 1.0, 0.001);
    slider->setLookAndFeel (&sliderLAF);
    addAndMakeVisible (*slider);
}

TorvaneRangeSlider::~TorvaneRangeSlider()
{
    // The slider goes while the look it wears still exists.
    slider = nullptr;
}

void TorvaneRangeSlider::resized()
{
    slider->setBounds (0, 0, getWidth(), getHeight());
}
