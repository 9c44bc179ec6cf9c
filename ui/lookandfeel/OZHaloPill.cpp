#include "OZHaloPill.h"

#include "OZPalette.h"

void drawHalo (juce::Graphics& g, const juce::Path& outline, float width, float height, float rimCorner,
               float bodyCorner, juce::Colour body)
{
    g.reduceClipRegion (outline);

    // The rim is what the body, shifted by half a pixel right and one down, leaves uncovered;
    // the body runs 8 pixels past the bottom so the lower outline is the clip's.
    g.setColour (OZPalette::lightHalo);
    g.fillRoundedRectangle (-1.0f, -1.0f, width, height, rimCorner);

    g.setColour (body);
    g.fillRoundedRectangle (0.5f, 1.0f, width, height + 8.0f, bodyCorner);
}

void drawHaloPill (juce::Graphics& g, float width, float height, float cornerSize, juce::Colour body)
{
    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);
    drawHalo (g, outline, width, height, cornerSize, cornerSize, body);
}

void drawHaloPill (juce::Graphics& g, float width, float height, float cornerSize)
{
    drawHaloPill (g, width, height, cornerSize, OZPalette::controlFill);
}
