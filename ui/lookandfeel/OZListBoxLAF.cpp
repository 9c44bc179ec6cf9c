/*
 * Draws a ticked box as a filled dot 80 % of the box height. drawTickBox ignores the component,
 * width and hover and press flags.
 */
#include "OZListBoxLAF.h"

#include "OZPalette.h"

void OZListBoxLAF::drawTickDot (juce::Graphics& g, float x, float y, float h, bool ticked, bool isEnabled)
{
    // An unticked box returns before any colour is set, leaving the Graphics untouched.
    if (!ticked)
        return;

    const auto side = 0.8f * h;
    g.setColour (isEnabled ? OZPalette::accent : OZPalette::disabledTick);
    g.fillEllipse (x + 0.1f, 1.5f * y, side, side);
}

void OZListBoxLAF::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float, float h,
                                bool ticked, bool isEnabled, bool, bool)
{
    drawTickDot (g, x, y, h, ticked, isEnabled);
}
