#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pill-shaped background shared by many looks and components: a control-fill pill with a
    faint light rim along its top and left edges.

    Draws into the area (0, 0, width, height) with the given corner size (callers normally pass
    half the height). The graphics context's clip region is left reduced to the pill, so
    whatever the caller draws next stays inside it.
*/
void drawHaloPill (juce::Graphics& g, float width, float height, float cornerSize);
