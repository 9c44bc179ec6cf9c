/*
 * Draws a button as a two-stroke chevron. getChevron builds the strokes from the button's size and
 * isDecrement, and drawButtonBackground picks the colour from the pressed state.
 */
#include "OZIncDecButtonsLAF.h"

#include "OZPalette.h"

std::array<juce::Line<float>, 2> OZIncDecButtonsLAF::getChevron (bool decrement, float w, float h)
{
    const juce::Point<float> c { w / 2.0f, h / 2.0f };
    // For a decrement the arms sit right of centre, so the apex points left: w 20, h 10 gives apex
    // (10, 5) and arms at (16, 3) and (16, 7).
    const auto armX = decrement ? c.x + 0.3f * w : c.x - 0.3f * w;
    return { juce::Line<float> (c, { armX, c.y - 0.2f * h }),
             juce::Line<float> (c, { armX, c.y + 0.2f * h }) };
}

void OZIncDecButtonsLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool shouldDrawButtonAsDown)
{
    g.setColour (shouldDrawButtonAsDown ? OZPalette::accent : OZPalette::dimText);

    for (const auto& line : getChevron (isDecrement, (float) button.getWidth(), (float) button.getHeight()))
        g.drawLine (line, 1.0f);
}
