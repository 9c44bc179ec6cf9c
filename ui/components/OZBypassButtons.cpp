#include "OZBypassButtons.h"

#include "OZImageToggle.h"
#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

OZBypassButtons::OZBypassButtons()
{
    setBufferedToImage (true);

    const auto& icons = getIcons();
    switchButton = makeImageToggle ("byPassSwitch", icons.bypassSwitchOff.get(), icons.bypassSwitchOn.get());
    addAndMakeVisible (*switchButton);

    acrossButton = std::make_unique<juce::DrawableButton> ("byPassAcross", juce::DrawableButton::ImageFitted);
    acrossButton->setImages (icons.bypassAcrossNormal.get(), nullptr, icons.bypassAcrossDown.get());
    addAndMakeVisible (*acrossButton);

    byPassAcross();
}

OZBypassButtons::~OZBypassButtons()
{
    acrossButton->removeMouseListener (this);
}

void OZBypassButtons::addListener (Listener* listener)
{
    OZListenerWalk::add (listeners, listener);
}

void OZBypassButtons::removeListener (Listener* listener)
{
    OZListenerWalk::remove (listeners, listener);
}

void OZBypassButtons::sendBypassAcrossChanged (bool effectOn)
{
    OZListenerWalk::callLastToFirst (listeners,
                                     [effectOn] (Listener& l) { l.bypassAcrossChanged (effectOn); });
}

void OZBypassButtons::byPassAcross()
{
    // A click flips the switch first, so the listeners get its new state; the same runs when the
    // switch is set from outside with notification.
    switchButton->onClick = [this] { sendBypassAcrossChanged (switchButton->getToggleState()); };

    // Held down: the inverse of the switch. Hovering and leaving send nothing.
    acrossButton->onStateChange = [this]
    {
        if (acrossButton->getState() == juce::Button::buttonDown)
        {
            acrossInverted = true;
            sendBypassAcrossChanged (!switchButton->getToggleState());
        }
    };

    // Released over the button: the switch's own state again.
    acrossButton->onClick = [this]
    {
        acrossInverted = false;
        sendBypassAcrossChanged (switchButton->getToggleState());
    };

    acrossButton->addMouseListener (this, false);
}

void OZBypassButtons::mouseUp (const juce::MouseEvent& e)
{
    // The button has handled this release already; if it made no click, restore here.
    if (e.eventComponent == acrossButton.get() && acrossInverted)
    {
        acrossInverted = false;
        sendBypassAcrossChanged (switchButton->getToggleState());
    }
}

void OZBypassButtons::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    drawHaloPill (g, (float) getWidth(), h, 0.5f * h);

    // The circle the across button's image lies on.
    const auto d = h * 70.0f * 0.01f;
    g.setColour (OZPalette::inactiveCircle);
    g.fillEllipse ((acrossBounds.getWidth() - d) / 2.0f + acrossBounds.getX(),
                   (acrossBounds.getHeight() - d) / 2.0f + acrossBounds.getY(), d, d);
}

void OZBypassButtons::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto r1 = (int) (0.1f * (float) h);
    const auto switchWidth = (int) (0.6f * (float) w);
    switchButton->setBounds (r1, r1, juce::jmax (0, switchWidth - 2 * r1), juce::jmax (0, h - 2 * r1));

    const auto r2 = (int) (0.2f * (float) h);
    acrossButton->setBounds (
        juce::Rectangle<int> (w - (int) (0.42f * (float) w), 0, (int) (0.45f * (float) w), h).reduced (r2));
    acrossBounds = acrossButton->getBounds().toFloat();
}
