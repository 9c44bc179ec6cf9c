/*
 * Draws pill buttons: a control-fill pill that an accent pill covers while pressed, with one line
 * of text sized from the button's height.
 */
#include "OZTextButtonLAF.h"

#include "OZFonts.h"
#include "OZPalette.h"

void OZTextButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool, bool shouldDrawButtonAsDown)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto corner = 0.5f * h;

    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    // When the button is up, the transparent fill leaves the control-fill pill showing.
    g.setColour (shouldDrawButtonAsDown ? OZPalette::accent : OZPalette::transparent);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
}

juce::Font OZTextButtonLAF::getTextButtonFont (juce::TextButton& button, int)
{
    // Sized from the button's current height, whatever height JUCE asks for.
    return getExtraBoldFont (((float) button.getHeight() * 43.0f) * 0.01f, 0.1f);
}

void OZTextButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                      bool shouldDrawButtonAsDown)
{
    // A 30 px button gets a 12.9 px font.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (shouldDrawButtonAsDown ? OZPalette::lightText : OZPalette::dimText);

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // The text keeps 2 px from every edge and may be squeezed to 80 % of its width. jmax keeps the
    // area from going negative on buttons under 4 px.
    g.drawFittedText (button.getButtonText(), 2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4),
                      juce::Justification::centred, 1, 0.8f);
}
