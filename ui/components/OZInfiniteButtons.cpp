#include "OZInfiniteButtons.h"

#include "OZImageToggle.h"
#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

OZInfiniteButtons::OZInfiniteButtons()
{
    const auto& icons = getIcons();
    infinityToggle = makeImageToggle ("Infinity", icons.infinityOff.get(), icons.infinityOn.get());
    addAndMakeVisible (*infinityToggle);

    // Also runs when the toggle is set with notification from outside, so the indicator follows.
    infinityToggle->onClick = [this] { repaint(); };

    incDec();
}

OZInfiniteButtons::~OZInfiniteButtons()
{
    // The slider goes while the look it wears still exists.
    slider = nullptr;
    infinityToggle = nullptr;
}

void OZInfiniteButtons::incDec()
{
    slider = std::make_unique<juce::Slider>();
    slider->setRange (1.0, 100.0, 1.0);

    // Dragging up raises the number, by the distance moved rather than to the value under the mouse.
    slider->setSliderStyle (juce::Slider::LinearBarVertical);
    slider->setSliderSnapsToMousePosition (false);

    // The value label stays (a click without a drag opens its editor) but the look draws it invisibly.
    slider->setLookAndFeel (&sliderLAF);
    addAndMakeVisible (*slider);

    number = (int) slider->getValue();
    slider->onValueChange = [this] { number = (int) slider->getValue(); };
}

juce::Rectangle<float> OZInfiniteButtons::onIndicatorArea() const
{
    // A small accent dot under the crossing of the infinity sign, just above the pill's lower
    // edge, so that it stays clear of the sign and inside the component.
    const auto toggle = infinityToggle->getBounds();
    const auto d = (int) (0.08f * (float) toggle.getWidth());
    const auto x = toggle.getX() + toggle.getWidth() / 2 - (int) (0.025f * (float) toggle.getWidth());
    const auto y = toggle.getBottom() - d - juce::jmax (1, (int) (0.05f * (float) toggle.getHeight()));
    return { (float) x, (float) y, (float) d, (float) d };
}

void OZInfiniteButtons::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    drawHaloPill (g, (float) getWidth(), h, 0.5f * h);

    if (infinityToggle->getToggleState())
    {
        g.setColour (OZPalette::accent);
        g.fillEllipse (onIndicatorArea());
    }

    // The circle the number is drawn on.
    const auto d = (int) ((float) getHeight() * 70.0f * 0.01f);
    const auto area = slider->getBounds();
    g.setColour (OZPalette::inactiveCircle);
    g.fillEllipse ((float) (area.getX() + (area.getWidth() - d) / 2),
                   (float) (area.getY() + (area.getHeight() - d) / 2), (float) d, (float) d);
}

void OZInfiniteButtons::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    infinityToggle->setBounds ((int) (0.04f * w), 0, (int) (0.6f * w), (int) h);

    const auto area = juce::Rectangle<float> (w - 0.42f * w, 0.0f, 0.45f * w, h).reduced (0.2f * h);
    slider->setBounds (juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                       juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()));
}
