/*
 * Lets the user pick a filter type with three radio image toggles stacked on pill backgrounds,
 * with a dot marker beside the selected one. A hidden slider, ranged 0 to 2 in steps of 1, holds
 * the choice. A click only writes its index into the slider, and the slider's onValueChange calls
 * updateButtonsFromValue, which switches the matching button on without notification and lights
 * only its marker. paint draws a rounded shadow under each pill, and resized stacks the pills with
 * the buttons centred on them and the markers at the left edge.
 */
#include "OZTypeOfFilterButton.h"

#include "OZImageToggle.h"
#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"
#include "ui/lookandfeel/OZRoundedShadow.h"

void OZBackButton_onlyUI::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    drawHaloPill (g, (float) getWidth(), h, 0.5f * h);
}

void pointEllipseSelected::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (selected ? OZPalette::accent : OZPalette::transparent);
    // Each edge is inset by 0.2 pixel; jmax keeps the ellipse size at zero or more for components
    // narrower than 0.4 pixel.
    g.fillEllipse (0.2f, 0.2f, juce::jmax (0.0f, w - 0.4f), juce::jmax (0.0f, h - 0.4f));
}

OZTypeOfFilterButton::OZTypeOfFilterButton()
{
    setBufferedToImage (true);

    // The pills are added first, so the buttons and markers added after them are drawn on top.
    addAndMakeVisible (hpBackground);
    addAndMakeVisible (bpBackground);
    addAndMakeVisible (lpBackground);

    const auto& icons = getIcons();
    hpButton = makeImageToggle ("HP", icons.highPassOff.get(), icons.highPassOn.get(), radioGroup);
    bpButton = makeImageToggle ("BP", icons.bandPassOff.get(), icons.bandPassOn.get(), radioGroup);
    lpButton = makeImageToggle ("LP", icons.lowPassOff.get(), icons.lowPassOn.get(), radioGroup);

    for (auto* button : { hpButton.get(), bpButton.get(), lpButton.get() })
        addAndMakeVisible (button);

    slider = std::make_unique<juce::Slider>();
    // With an interval of 1 the value snaps to a whole step, so an incoming 1.4 is held as 1
    // (band-pass).
    slider->setRange (0.0, 2.0, 1.0);

    hpMarker = std::make_unique<pointEllipseSelected>();
    bpMarker = std::make_unique<pointEllipseSelected>();
    lpMarker = std::make_unique<pointEllipseSelected>();

    for (auto* marker : { hpMarker.get(), bpMarker.get(), lpMarker.get() })
        addAndMakeVisible (marker);

    // The slider starts at 0, so HP and its marker are on before any handler is installed.
    updateButtonsFromValue ((int) slider->getValue());

    // The buttons only write the value; the value decides which button shows as selected.
    hpButton->onClick = [this] { slider->setValue (0.0, juce::sendNotification); };
    bpButton->onClick = [this] { slider->setValue (1.0, juce::sendNotification); };
    lpButton->onClick = [this] { slider->setValue (2.0, juce::sendNotification); };
    // A click on the button that is already selected writes the same value, and the slider sends
    // no change for it.
    slider->onValueChange = [this] { updateButtonsFromValue ((int) slider->getValue()); };
}

OZTypeOfFilterButton::~OZTypeOfFilterButton()
{
    // Owned children go before the plain background members.
    hpMarker = nullptr;
    bpMarker = nullptr;
    lpMarker = nullptr;
    hpButton = nullptr;
    bpButton = nullptr;
    lpButton = nullptr;
    slider = nullptr;
}

void OZTypeOfFilterButton::updateButtonsFromValue (int type)
{
    juce::DrawableButton* buttons[] = { hpButton.get(), bpButton.get(), lpButton.get() };
    pointEllipseSelected* markers[] = { hpMarker.get(), bpMarker.get(), lpMarker.get() };

    // Checked before anything is touched, so an out-of-range value leaves both the buttons and the
    // markers as they were.
    if (type < 0 || type > 2)
        return;

    // The radio group switches the other two off, also without notification.
    buttons[type]->setToggleState (true, juce::dontSendNotification);

    for (int i = 0; i < 3; ++i)
    {
        // Exactly one marker ends up selected; each marker is repainted, so the one that was
        // switched off is cleared as well.
        markers[i]->selected = (i == type);
        markers[i]->repaint();
    }
}

void OZTypeOfFilterButton::paint (juce::Graphics& g)
{
    const auto corner = ((float) getHeight() * 25.0f) * 0.01f;

    for (auto* background : { &hpBackground, &bpBackground, &lpBackground })
        drawRoundedShadow (g, shadow, background->getBounds().toFloat(), corner, { 4, 4 });
}

void OZTypeOfFilterButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Worked for w = 300 and h = 400: each pill is 99 wide and 72 high at x = 30.
    const auto x = (int) (0.1f * w);
    const auto width = (int) (w - 0.67f * w);
    const auto height = (int) (0.18f * h);

    // With those numbers BP is at y = 165, HP at 165 - 72 - 18 = 74, and LP at 165 + 72 + 18 + 4 =
    // 259.
    bpBackground.setBounds (x, (int) (0.5f * h - 0.18f * h / 2.1f), width, height);
    const auto b = (float) bpBackground.getY();
    hpBackground.setBounds (x, (int) (b - 0.18f * h - 0.046f * h), width, height);
    lpBackground.setBounds (x,
                            (int) (b + 0.18f * h + 0.046f * h +
                                   (float) juce::roundToInt (0.06f * (float) bpBackground.getHeight())),
                            width, height);

    // With those numbers the inset is 28, so each button is 43 wide and centred at x = 58. The
    // markers are 12 square at y = pill top + 36 - 2.
    const auto inset = (int) (0.07f * h);
    const auto markerSide = (int) (0.042f * w);

    // References let one loop body lay out all three rows; copying a Row copies only the
    // references.
    struct Row
    {
        OZBackButton_onlyUI& background;
        juce::DrawableButton& button;
        pointEllipseSelected& marker;
    };

    for (auto row : { Row { hpBackground, *hpButton, *hpMarker }, Row { bpBackground, *bpButton, *bpMarker },
                      Row { lpBackground, *lpButton, *lpMarker } })
    {
        // Each button is centred on its pill; each marker sits at the left edge, beside its pill.
        const auto area = row.background.getBounds();
        const auto c = juce::jmax (0, area.getWidth() - 2 * inset);
        row.button.setBounds (area.getX() + area.getWidth() / 2 - c / 2, area.getY(), c, area.getHeight());

        const auto markerY =
            area.getY() + area.getHeight() / 2 - juce::roundToInt (0.021f * (float) area.getWidth());
        row.marker.setBounds (0, markerY, markerSide, markerSide);
    }
}
