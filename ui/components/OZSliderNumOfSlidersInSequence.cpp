/*
 * Builds the sequence-length control: a vertical bar slider over 2 to 64 in whole steps, starting
 * at 16. A decrement button covers its left quarter and an increment button its right quarter.
 * Each button click moves the slider by one and then tells the listeners sequenceSizeChanged.
 */
#include "OZSliderNumOfSlidersInSequence.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZPalette.h"

//==============================================================================
IncDecButton::IncDecButton (bool isDecrementButton)
    : button (std::make_unique<juce::TextButton>())
    , isDecrement (isDecrementButton)
    , buttonLAF (isDecrementButton)
{
    button->setLookAndFeel (&buttonLAF);
    addAndMakeVisible (*button);
}

IncDecButton::~IncDecButton()
{
    // Detaches the look so that the button holds no pointer to it once the member is gone.
    button->setLookAndFeel (nullptr);
}

void IncDecButton::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Each button sits 20 % of the width in from every side, so width 30 gives a 6-pixel inset and
    // an 18-wide button.
    const auto inset = (int) (0.2f * (float) w);
    button->setBounds (inset, inset, juce::jmax (w - 2 * inset, 0), juce::jmax (h - 2 * inset, 0));
}

//==============================================================================
OZSliderNumOfSlidersInSequence::OZSliderNumOfSlidersInSequence()
    : slider (std::make_unique<juce::Slider>())
{
    setBufferedToImage (true);

    slider->setSliderStyle (juce::Slider::LinearBarVertical);
    // A press does not jump the value to the pointer; only dragging changes it.
    slider->setSliderSnapsToMousePosition (false);
    slider->setRange (2.0, 64.0, 1.0);
    slider->setValue (16.0, juce::sendNotificationAsync);
    slider->setTextBoxIsEditable (true);
    // Cleared up front as well as by the look, so the first paint does not rebuild the text box.
    slider->setColour (juce::Slider::textBoxOutlineColourId, OZPalette::transparent);
    slider->setLookAndFeel (&sliderLAF);
    addAndMakeVisible (*slider);

    // Added after the slider, the buttons lie on top of its ends and take the clicks there.
    incrementButton = std::make_unique<IncDecButton> (false);
    addAndMakeVisible (*incrementButton);
    decrementButton = std::make_unique<IncDecButton> (true);
    addAndMakeVisible (*decrementButton);

    incrementButton->button->onClick = [this] { stepLength (1); };
    decrementButton->button->onClick = [this] { stepLength (-1); };
}

OZSliderNumOfSlidersInSequence::~OZSliderNumOfSlidersInSequence()
{
    slider->setLookAndFeel (nullptr);
}

void OZSliderNumOfSlidersInSequence::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZSliderNumOfSlidersInSequence::removeListener (Listener* l)
{
    OZListenerWalk::remove (listeners, l);
}

void OZSliderNumOfSlidersInSequence::stepLength (int delta)
{
    // requestedLength keeps the raw sum, so at 64 an increment stores 65 while the slider stays at
    // 64.
    requestedLength = (int) slider->getValue() + delta;
    // The slider's range keeps the length within 2..64; the owner is told regardless.
    slider->setValue ((double) requestedLength, juce::sendNotification);
    OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.sequenceSizeChanged(); });
}

void OZSliderNumOfSlidersInSequence::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Width 120 gives q = 30. The decrement button covers 0 to 30, the increment button covers 90
    // to 120, and the slider spans all 120.
    const auto q = (int) (0.25f * (float) w);
    slider->setBounds (0, 0, w, h);
    incrementButton->setBounds (w - q, 0, q, h);
    decrementButton->setBounds (0, 0, q, h);
}
