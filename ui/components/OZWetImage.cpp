/*
 * Shows the fixed wet icon in a drawable button inset by 15 percent of the height, over a round
 * halo background that paint draws.
 */
#include "OZWetImage.h"

#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

OZWetImage::OZWetImage()
{
    button = std::make_unique<juce::DrawableButton> ("wetImage", juce::DrawableButton::ImageFitted);
    button->setImages (getIcons().wet.get());
    addAndMakeVisible (*button);
}

OZWetImage::~OZWetImage() = default;

void OZWetImage::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // c equals the height, so for an 80 x 60 component the circle is 60 across at x = 10, y = 0.
    const auto c = (int) ((float) h * 100.0f * 0.01f);
    const auto corner = 0.5f * (float) h;

    // The halo pill's fills seen through a circle centred in the component.
    juce::Path circle;
    circle.addRoundedRectangle ((float) ((w - c) / 2), (float) ((h - c) / 2), (float) c, (float) c, corner);
    drawHalo (g, circle, (float) w, (float) h, corner, corner, OZPalette::controlFill);
}

void OZWetImage::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // For h = 60 the inset is 9; jmax keeps the size at zero or more for very narrow components.
    const auto b = (int) (0.15f * (float) h);
    button->setBounds (b, b, juce::jmax (0, w - 2 * b), juce::jmax (0, h - 2 * b));
}
