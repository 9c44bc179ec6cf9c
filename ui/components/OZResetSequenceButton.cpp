/*
 * Paints a halo pill behind an icon button, which takes its normal and pressed images from the
 * shared icon set. The button is kept inset by a tenth of the width on every side.
 */
#include "OZResetSequenceButton.h"

#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"

OZResetSequenceButton::OZResetSequenceButton()
    : button (
          std::make_unique<juce::DrawableButton> ("resetSequenceButton", juce::DrawableButton::ImageFitted))
{
    const auto& icons = getIcons();
    button->setImages (icons.resetSequenceNormal.get(), nullptr, icons.resetSequenceDown.get());
    addAndMakeVisible (*button);
}

OZResetSequenceButton::~OZResetSequenceButton() = default;

void OZResetSequenceButton::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    drawHaloPill (g, (float) getWidth(), h, 0.5f * h);
}

void OZResetSequenceButton::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Width 50 gives c = 5, so the button is 40 by 40 at (5, 5) on a 50-square pill.
    const auto c = (int) (0.1f * (float) w);
    button->setBounds (c, c, juce::jmax (w - 2 * c, 0), juce::jmax (h - 2 * c, 0));
}
