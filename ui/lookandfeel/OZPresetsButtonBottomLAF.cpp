/*
 * Draws the fast-preset bar's empty slots as recessed rounded rectangles with dim centred text.
 * cornerFor, drawRecessedSlot and drawSlotText are static and take their colours and font as
 * arguments.
 */
#include "OZPresetsButtonBottomLAF.h"

#include "OZFonts.h"
#include "OZPalette.h"

void OZPresetsButtonBottomLAF::drawRecessedSlot (juce::Graphics& g, float w, float h, juce::Colour rim,
                                                 juce::Colour body)
{
    // The corner is 30 % of the height, so a 40-pixel slot gets 12.
    const auto corner = cornerFor (h);

    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, w, h, corner);
    // Clipping first makes the offset and oversized fills below end at the slot's rounded edge.
    g.reduceClipRegion (outline);

    g.setColour (rim);
    g.fillRoundedRectangle (-1.0f, -1.0f, w, h, corner);

    // Offset down and right, so only the rim's top and left edges stay visible.
    g.setColour (body);
    // The extra 8 pixels push the body's lower rounded corners outside the clip, so only its top
    // corners show.
    g.fillRoundedRectangle (1.3f, 1.1f, w, h + 8.0f, corner);
}

void OZPresetsButtonBottomLAF::drawSlotText (juce::Graphics& g, juce::TextButton& button, juce::Font font,
                                             juce::Colour colour)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (2),
                      juce::Justification::centred, 1, 0.8f);
}

void OZPresetsButtonBottomLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                     const juce::Colour&, bool, bool)
{
    drawRecessedSlot (g, (float) button.getWidth(), (float) button.getHeight(),
                      OZPalette::lightText.withAlpha ((juce::uint8) 0x1a), OZPalette::controlFill);
}

juce::Font OZPresetsButtonBottomLAF::getTextButtonFont (juce::TextButton& button, int)
{
    // At 43 % of the height, a 40-pixel button gets a 17.2-pixel font.
    return getExtraBoldFont (((float) button.getHeight() * 43.0f) * 0.01f, 0.1f);
}

void OZPresetsButtonBottomLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawSlotText (g, button, getTextButtonFont (button, button.getHeight()), OZPalette::dimText);
}
