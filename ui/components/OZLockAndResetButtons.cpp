/*
 * Builds a key button that toggles on click and shows its on-image, and a momentary reset button
 * that shows its down-image while pressed, and sets them side by side over a halo pill drawn
 * behind them.
 */
#include "OZLockAndResetButtons.h"

#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

OZLockAndResetButtons::OZLockAndResetButtons()
    : keyButton (std::make_unique<juce::DrawableButton> ("key", juce::DrawableButton::ImageFitted))
    , resetLockButton (
          std::make_unique<juce::DrawableButton> ("reset lock", juce::DrawableButton::ImageFitted))
{
    const auto& icons = getIcons();

    keyButton->setClickingTogglesState (true);
    keyButton->setImages (icons.keyOff.get(), nullptr, nullptr, nullptr, icons.keyOn.get());
    // Only the image tells that the key is on.
    keyButton->setColour (juce::DrawableButton::backgroundOnColourId, OZPalette::transparent);
    addAndMakeVisible (*keyButton);

    // The third image is the down one; this button does not toggle, so it shows that image only
    // while held.
    resetLockButton->setImages (icons.resetLockNormal.get(), nullptr, icons.resetLockDown.get());
    addAndMakeVisible (*resetLockButton);
}

OZLockAndResetButtons::~OZLockAndResetButtons() = default;

void OZLockAndResetButtons::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    drawHaloPill (g, (float) getWidth(), h, 0.5f * h);
}

void OZLockAndResetButtons::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto fw = (float) w;
    // Widths are half the component minus a fraction: with w = 200, the key spans 20 to 90 and the
    // reset button 124 to 182, a gap between them.
    keyButton->setBounds ((int) (0.1f * fw), 0, w / 2 - (int) (0.15f * fw), h);
    resetLockButton->setBounds (w / 2 + (int) (0.12f * fw), 0, w / 2 - (int) (0.21f * fw), h);
}
