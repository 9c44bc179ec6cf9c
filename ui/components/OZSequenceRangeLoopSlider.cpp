/*
 * Wraps a two-thumb integer slider over 0 to maximum in the loop look. Each value change becomes a
 * range check plus a loopRangeChanged call, and each drag end becomes loopRangeDragEnded.
 * Corrections go back through the slider asynchronously, so the check runs once more with the
 * fixed range.
 */
#include "OZSequenceRangeLoopSlider.h"

#include "OZListenerWalk.h"

OZSequenceRangeLoopSlider::OZSequenceRangeLoopSlider()
    : slider (std::make_unique<juce::Slider> (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox))
{
    addAndMakeVisible (*slider);
    slider->setRange (0.0, (double) maximum, 1.0);
    slider->setLookAndFeel (&loopLAF);
    slider->onValueChange = [this] { loopSliderValueChanged(); };
    slider->setMaxValue ((double) maximum, juce::sendNotificationAsync, false);
    slider->setMinValue (0.0, juce::sendNotificationAsync, false);
    slider->onDragEnd = [this]
    { OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.loopRangeDragEnded(); }); };
}

OZSequenceRangeLoopSlider::~OZSequenceRangeLoopSlider()
{
    slider->setLookAndFeel (nullptr);
}

void OZSequenceRangeLoopSlider::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZSequenceRangeLoopSlider::removeListener (Listener* l)
{
    OZListenerWalk::remove (listeners, l);
}

void OZSequenceRangeLoopSlider::loopSliderValueChanged()
{
    const auto max = slider->getMaxValue(), min = slider->getMinValue();

    // Each correction notifies asynchronously, which runs this again with the corrected range.
    if (max <= min + 2.0)
        slider->setMinValue (max - 2.0, juce::sendNotificationAsync, false);

    // With max 1 and min 0, the first check asks for min -1, which the slider's range holds at 0;
    // this check then lifts the end to 2.
    if (max <= 2.0)
        slider->setMaxValue (2.0, juce::sendNotificationAsync, false);

    // Min and max were read before the corrections, so this call reports the range as the user
    // left it.
    OZListenerWalk::callLastToFirst (listeners,
                                     [min, max] (Listener& l) { l.loopRangeChanged ((int) min, (int) max); });
}

void OZSequenceRangeLoopSlider::resized()
{
    slider->setBounds (getLocalBounds());
}
