/*
 * Shows the sequence direction as three radio image toggles, each on its own round halo
 * background, and keeps them in step with a hidden slider that holds 0, 1 or 2. Switching a button
 * on writes its index into the slider synchronously. The slider's onValueChange switches the
 * button at that index on with notification, so a value set from outside drives the buttons and
 * their handlers too. paint draws a rounded shadow under each background, and resized places the
 * backgrounds in an arc with each button inset inside its background.
 */
#include "OZSquenceDirectionButtons.h"

#include "OZImageToggle.h"
#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"
#include "ui/lookandfeel/OZRoundedShadow.h"

void OZBackCirculaForButton_onlyUI::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The halo seen through a circle slightly inside the component, its rim drawn with small
    // corners so that it shows along the top and the left.
    juce::Path circle;
    // The corner of half the height rounds the inset square fully; for a 100 x 100 component this
    // gives a 98-pixel circle starting at (1, 1).
    circle.addRoundedRectangle ((w - 0.98f * w) * 0.5f, (h - 0.98f * h) * 0.5f, 0.98f * w, 0.98f * h,
                                h / 2.0f);
    drawHalo (g, circle, w, h, 0.1f * h, h / 2.0f, OZPalette::controlFill);
}

OZSquenceDirectionButtons::OZSquenceDirectionButtons()
{
    forwardBackground = std::make_unique<OZBackCirculaForButton_onlyUI>();
    pingPongBackground = std::make_unique<OZBackCirculaForButton_onlyUI>();
    backwardBackground = std::make_unique<OZBackCirculaForButton_onlyUI>();

    // The backgrounds are added before the buttons, so they sit below them in the child order and
    // are drawn first.
    for (auto* background : { forwardBackground.get(), pingPongBackground.get(), backwardBackground.get() })
        addAndMakeVisible (background);

    // All three carry the same component name.
    const auto& icons = getIcons();
    forwardButton =
        makeImageToggle ("forwardButton", icons.forwardOff.get(), icons.forwardOn.get(), radioGroup);
    pingPongButton =
        makeImageToggle ("forwardButton", icons.pingPongOff.get(), icons.pingPongOn.get(), radioGroup);
    backwardButton =
        makeImageToggle ("forwardButton", icons.backwardOff.get(), icons.backwardOn.get(), radioGroup);

    for (auto* button : { forwardButton.get(), pingPongButton.get(), backwardButton.get() })
        addAndMakeVisible (button);

    // JUCE's default range until the editor's attachment gives the parameter's.
    slider = std::make_unique<juce::Slider>();

    juce::DrawableButton* buttons[] = { forwardButton.get(), pingPongButton.get(), backwardButton.get() };
    // A new juce::Slider holds 0, so forward starts selected; the range check keeps any other
    // truncated value from indexing past the three buttons.
    const auto initial = (int) slider->getValue();

    if (initial >= 0 && initial <= 2)
        buttons[initial]->setToggleState (true, juce::sendNotification);

    // Forward and backward react to their state, so that their onClick stays free for the editor.
    // The value is written at once, inside the click, so that a gesture around the click holds it.
    forwardButton->onStateChange = [this]
    {
        // onStateChange also fires on hover and press, so only the switched-on state writes the
        // value; a button the radio group switches off writes nothing.
        if (forwardButton->getToggleState())
            slider->setValue (0.0, juce::sendNotificationSync);
    };
    pingPongButton->onClick = [this]
    {
        if (pingPongButton->getToggleState())
            slider->setValue (1.0, juce::sendNotificationSync);
    };
    backwardButton->onStateChange = [this]
    {
        if (backwardButton->getToggleState())
            slider->setValue (2.0, juce::sendNotificationSync);
    };
    // The round trip ends after one pass, because a slider already holding the value sends no
    // change and a button already on ignores being switched on again.
    slider->onValueChange = [this]
    {
        juce::DrawableButton* targets[] = { forwardButton.get(), pingPongButton.get(), backwardButton.get() };
        // The cast truncates, so 1.7 selects ping-pong and a negative or large value selects
        // nothing.
        const auto v = (int) slider->getValue();

        if (v >= 0 && v <= 2)
            targets[v]->setToggleState (true, juce::sendNotification);
    };
}

OZSquenceDirectionButtons::~OZSquenceDirectionButtons()
{
    // Children are released in this order, buttons first and the slider last, before the members
    // themselves are destroyed.
    forwardButton = nullptr;
    pingPongButton = nullptr;
    backwardButton = nullptr;
    forwardBackground = nullptr;
    pingPongBackground = nullptr;
    backwardBackground = nullptr;
    slider = nullptr;
}

void OZSquenceDirectionButtons::paint (juce::Graphics& g)
{
    // A quarter of the component's height rounds these square backgrounds' shadows into circles.
    const auto corner = ((float) getHeight() * 25.0f) * 0.01f;

    for (auto* background : { forwardBackground.get(), pingPongBackground.get(), backwardBackground.get() })
        drawRoundedShadow (g, shadow, background->getBounds().toFloat(), corner, { 4, 4 });
}

void OZSquenceDirectionButtons::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto s = (int) (0.2f * h);

    // Ping-pong is a 0.2 h square at the left edge, centred vertically: for h = 200 it is 40 x 40
    // at y = 80.
    pingPongBackground->setBounds (0, (int) (0.5f * h - 0.5f * 0.2f * h), s, s);
    const auto m = pingPongBackground->getBounds();

    // Forward and backward sit 0.16 w to the right of ping-pong, which makes the arc. For w = 300
    // and h = 200: forward is at x = 48, y = 80 - 60 + 3 = 23; backward is at y = 120 + 20 = 140.
    forwardBackground->setBounds ((int) (0.16f * w),
                                  (int) ((float) m.getY() - 0.2f * h - 0.1f * h +
                                         (float) juce::roundToInt (0.08f * (float) m.getHeight())),
                                  s, s);
    backwardBackground->setBounds (forwardBackground->getX(), (int) ((float) m.getBottom() + 0.1f * h), s, s);

    // For w = 300 the inset is 9, so each button is 22 x 22 inside its 40-pixel background. jmax
    // keeps the size at zero when the inset is larger than the background.
    const auto d = (int) (0.03f * w);

    for (auto [button, background] : { std::pair { forwardButton.get(), forwardBackground.get() },
                                       std::pair { pingPongButton.get(), pingPongBackground.get() },
                                       std::pair { backwardButton.get(), backwardBackground.get() } })
    {
        const auto area = background->getBounds();
        button->setBounds (area.getX() + d, area.getY() + d, juce::jmax (0, area.getWidth() - 2 * d),
                           juce::jmax (0, area.getHeight() - 2 * d));
    }
}
