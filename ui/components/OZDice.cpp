/*
 * Stacks two image buttons: a hexagon filling the whole component and, in front of it, the dice
 * inset on every side.
 */
#include "OZDice.h"

#include "ui/lookandfeel/OZIcons.h"

OZDice::OZDice()
    : diceBackgroundButton (
          std::make_unique<juce::DrawableButton> ("DiceBG", juce::DrawableButton::ImageFitted))
    , diceButton (std::make_unique<juce::DrawableButton> ("Dice", juce::DrawableButton::ImageFitted))
{
    const auto& icons = getIcons();

    // The hexagon goes in first so that the dice lies over it.
    diceBackgroundButton->setImages (icons.diceBackground.get());
    addAndMakeVisible (*diceBackgroundButton);

    diceButton->setImages (icons.diceNormal.get(), nullptr, icons.diceDown.get());
    addAndMakeVisible (*diceButton);
}

OZDice::~OZDice() = default;

void OZDice::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The inset is 13 percent of the width, used on both axes; a 300 by 300 dice gives c 39 and a
    // 222 by 222 image, and jmax keeps the sizes from going negative.
    const auto c = (int) (0.13f * (float) w);
    diceBackgroundButton->setBounds (0, 0, w, h);
    diceButton->setBounds (c, c, juce::jmax (w - 2 * c, 0), juce::jmax (h - 2 * c, 0));
}
