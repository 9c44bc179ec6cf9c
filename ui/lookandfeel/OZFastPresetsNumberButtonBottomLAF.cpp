/*
 * Paints the numbered fast-preset buttons from their toggle state. Off buttons reuse the recessed
 * slot and slot-text helpers of OZPresetsButtonBottomLAF, with a faint light edge, a muted fill
 * and dim text. On buttons get a rounded accent fill with light text.
 */
#include "OZFastPresetsNumberButtonBottomLAF.h"

#include "OZFonts.h"
#include "OZPalette.h"
#include "OZPresetsButtonBottomLAF.h"

void OZFastPresetsNumberButtonBottomLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                               const juce::Colour&, bool,
                                                               bool shouldDrawButtonAsDown)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    // An off button ignores the pressed flag and returns right after its recessed slot.
    if (!button.getToggleState())
    {
        OZPresetsButtonBottomLAF::drawRecessedSlot (
            g, w, h, OZPalette::lightText.withAlpha ((juce::uint8) 0x26), OZPalette::mutedFill);
        return;
    }

    const auto corner = OZPresetsButtonBottomLAF::cornerFor (h);
    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, w, h, corner);
    // The fill is clipped to the same rounded outline, and the clip is not restored here.
    g.reduceClipRegion (outline);

    // While pressed, an on button drops to 0x1a of 255, about a tenth of the accent's opacity.
    g.setColour (shouldDrawButtonAsDown ? OZPalette::accent.withAlpha ((juce::uint8) 0x1a)
                                        : OZPalette::accent);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
}

juce::Font OZFastPresetsNumberButtonBottomLAF::getTextButtonFont (juce::TextButton& button, int)
{
    // The text is 48 % of the button height: 12 pixels for a 25-pixel button.
    return getExtraBoldFont (((float) button.getHeight() * 48.0f) * 0.01f, 0.1f);
}

void OZFastPresetsNumberButtonBottomLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                                         bool)
{
    OZPresetsButtonBottomLAF::drawSlotText (g, button, getTextButtonFont (button, button.getHeight()),
                                            button.getToggleState() ? OZPalette::lightText
                                                                    : OZPalette::dimText);
}
