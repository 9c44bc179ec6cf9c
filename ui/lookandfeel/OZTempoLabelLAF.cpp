/*
 * Draws the tempo read-out as bare text that turns grey while pressed. The button's background is
 * left empty.
 */
#include "OZTempoLabelLAF.h"

#include "OZFonts.h"
#include "OZPalette.h"

void OZTempoLabelLAF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font OZTempoLabelLAF::getTextButtonFont (juce::TextButton& button, int)
{
    // From the button's own height, whatever height JUCE passes in.
    return getExtraBoldFont (((float) button.getHeight() * 40.0f) * 0.01f, 0.1f);
}

void OZTempoLabelLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                      bool shouldDrawButtonAsDown)
{
    // A 30 px button gets a 12 px font, and the text stays on one line.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (shouldDrawButtonAsDown ? OZPalette::greyText : OZPalette::lightText);
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                      juce::Justification::centred, 1, 0.0f);
}
