/*
 * Builds the plug-in settings pop-up and holds the drawing and sizing helpers that the standalone
 * panel also calls: the rounded body, the close button, its bounds and the title font. The close
 * button is the only control that reports, and its click reaches the listeners as
 * closeSettingsPanel.
 */
#include "OZSettingsPanelForPlugIn.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
int percentOf (float fraction, int size)
{
    // Truncates toward zero: 2.6 % of 400 is 10.4, which gives 10.
    return (int) (fraction * (float) size);
}
} // namespace

std::unique_ptr<juce::DrawableButton> OZSettingsPanelForPlugIn::makeCloseButton()
{
    const auto& icons = getIcons();
    auto button = std::make_unique<juce::DrawableButton> ("CloseSettingsWindowButton",
                                                          juce::DrawableButton::ImageFitted);
    button->setImages (icons.closeNormal.get(), nullptr, icons.closeDown.get());
    return button;
}

void OZSettingsPanelForPlugIn::paintBody (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    // The body is inset by 2 % of the width on every side, height included, and that inset is also
    // the corner radius. Width 500 gives a 10-pixel margin, a 480-wide body and a 10-pixel corner.
    const auto e = 0.02f * w;

    g.setColour (OZPalette::panelBackground);
    g.fillRoundedRectangle (e, e, juce::jmax (0.0f, w - 0.04f * w), juce::jmax (0.0f, h - 0.04f * w), e);
}

juce::Rectangle<int> OZSettingsPanelForPlugIn::closeButtonBounds (int w, int h)
{
    // Returns a square 5.2 % of the width across, with its left edge at 90 % of the width and its
    // top at 2.5 % of the height. A 500 by 400 panel gives 26 by 26 at (450, 10).
    return { w - percentOf (0.1f, w), percentOf (0.025f, h), percentOf (0.052f, w), percentOf (0.052f, w) };
}

juce::Font OZSettingsPanelForPlugIn::titleFont (int h)
{
    return getExtraBoldFont ((float) percentOf (0.026f, h), 0.1f);
}

OZSettingsPanelForPlugIn::OZSettingsPanelForPlugIn()
{
    setBufferedToImage (true);

    titleLabel = std::make_unique<juce::Label>();
    titleLabel->setText ("Settings", juce::dontSendNotification);
    addAndMakeVisible (*titleLabel);

    closeButton = makeCloseButton();
    closeButton->onClick = [this]
    { OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.closeSettingsPanel(); }); };
    addAndMakeVisible (*closeButton);

    addAndMakeVisible (midiCCComponent);
}

OZSettingsPanelForPlugIn::~OZSettingsPanelForPlugIn()
{
    titleLabel.reset();
    closeButton.reset();
}

void OZSettingsPanelForPlugIn::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZSettingsPanelForPlugIn::paint (juce::Graphics& g)
{
    paintBody (g, getWidth(), getHeight());
}

void OZSettingsPanelForPlugIn::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    closeButton->setBounds (closeButtonBounds (w, h));

    // Left-justified text in a box starting at 37 % of the width: the title is not centred.
    titleLabel->setFont (titleFont (h));
    titleLabel->setBounds (w / 2 - percentOf (0.13f, w), percentOf (0.03f, h), percentOf (0.5f, w),
                           percentOf (0.06f, h));

    // The table starts 5.2 % in from the left, directly under the title, and takes 90 % of the
    // panel's height.
    midiCCComponent.setBounds (percentOf (0.052f, w), titleLabel->getBottom(), w - percentOf (0.05f, w),
                               percentOf (0.9f, h));
}
