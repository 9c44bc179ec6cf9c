#include "OZDryWetSlider.h"

OZDryWetSlider::OZDryWetSlider()
{
    slider = std::make_unique<juce::Slider> (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    addAndMakeVisible (*slider);
    slider->setRange (0.0, 1.0, 0.001);
    slider->setLookAndFeel (&sliderLAF);
    slider->setValue (0.5, juce::sendNotificationAsync);
}

OZDryWetSlider::~OZDryWetSlider()
{
    // The slider goes while the look it wears still exists.
    slider = nullptr;
}

void OZDryWetSlider::resized()
{
    slider->setBounds (0, 0, getWidth(), getHeight());
}
