/*
 * Gives the header bar's buttons no background and no drawable frame. Text buttons paint only
 * their label, in a semi-bold font at 40 % of the button height, centred and fitted onto one line.
 */
#include "OZHeaderButtonLAF.h"

#include "OZFonts.h"
#include "OZPalette.h"

void OZHeaderButtonLAF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font OZHeaderButtonLAF::getTextButtonFont (juce::TextButton& button, int)
{
    return getSemiBoldFont (((float) button.getHeight() * 40.0f) * 0.01f, 0.1f);
}

void OZHeaderButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                        bool shouldDrawButtonAsDown)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // Accent shows while the button is toggled on or held down; the hover flag is ignored.
    g.setColour (button.getToggleState() || shouldDrawButtonAsDown ? OZPalette::accent : OZPalette::greyText);
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                      juce::Justification::centred, 1, 0.0f);
}

void OZHeaderButtonLAF::drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool, bool) {}
