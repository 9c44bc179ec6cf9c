/*
 * Builds a toggling image button and hands ownership to the caller, who adds it to a parent and
 * keeps it alive while shown.
 */
#include "OZImageToggle.h"

#include "ui/lookandfeel/OZPalette.h"

std::unique_ptr<juce::DrawableButton> makeImageToggle (const juce::String& name, const juce::Drawable* normal,
                                                       const juce::Drawable* normalOn, int radioGroupId)
{
    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
    // The fifth argument is the normal-on image; the three nulls leave over, down and disabled
    // unset.
    button->setImages (normal, nullptr, nullptr, nullptr, normalOn);
    button->setClickingTogglesState (true);
    button->setRadioGroupId (radioGroupId);
    button->setColour (juce::DrawableButton::backgroundOnColourId, OZPalette::transparent);
    return button;
}
