#include "OZHaloPill.h"

#include "OZPalette.h"

void drawHaloPill (juce::Graphics& g, float width, float height, float cornerSize)
{
    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);
    g.reduceClipRegion (outline);

    // The rim is what the body, shifted by half a pixel right and one down, leaves uncovered;
    // the body runs 8 pixels past the bottom so the lower outline is the clip's.
    g.setColour (OZPalette::lightHalo);
    g.fillRoundedRectangle (-1.0f, -1.0f, width, height, cornerSize);

    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (0.5f, 1.0f, width, height + 8.0f, cornerSize);
}
