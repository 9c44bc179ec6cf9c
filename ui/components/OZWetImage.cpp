#include "OZWetImage.h"

#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"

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
    const auto c = (int) ((float) h * 100.0f * 0.01f);
    const auto corner = 0.5f * (float) h;

    // The halo pill seen through a circle centred in the component (on a wider component the
    // pill's own outline lies outside the circle).
    juce::Path circle;
    circle.addRoundedRectangle ((float) ((w - c) / 2), (float) ((h - c) / 2), (float) c, (float) c, corner);
    g.reduceClipRegion (circle);
    drawHaloPill (g, (float) w, (float) h, corner);
}

void OZWetImage::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto b = (int) (0.15f * (float) h);
    button->setBounds (b, b, juce::jmax (0, w - 2 * b), juce::jmax (0, h - 2 * b));
}
