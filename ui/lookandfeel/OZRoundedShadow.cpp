/*
 * Traces the rounded outline and hands it to the caller's DropShadow.
 */
#include "OZRoundedShadow.h"

#include "OZPalette.h"

void drawRoundedShadow (juce::Graphics& g, juce::DropShadow& shadow, juce::Rectangle<float> bounds,
                        float cornerSize, juce::Point<int> offset)
{
    juce::Path outline;
    outline.addRoundedRectangle (bounds, cornerSize);

    // Colour, radius and offset are reset on each call, so a shared shadow carries nothing between
    // uses.
    shadow.colour = OZPalette::black.withAlpha ((juce::uint8) 0x4c);
    shadow.radius = 10;
    shadow.offset = offset;
    shadow.drawForPath (g, outline);
}
