#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pill-shaped background shared by many looks and components: a control-fill pill with a
    faint light rim along its top and left edges.

    Draws into the area (0, 0, width, height) with the given corner size (callers normally pass
    half the height). The graphics context's clip region is left reduced to the pill, so
    whatever the caller draws next stays inside it.
*/
void drawHaloPill (juce::Graphics& g, float width, float height, float cornerSize);

/** The same halo pill with a body of another colour (the panels behind the step sequence use the
    panel background). */
void drawHaloPill (juce::Graphics& g, float width, float height, float cornerSize, juce::Colour body);

/** The halo in its general form: the clip region is reduced to `outline`, then the rim (the area
    (-1, -1, width, height) with rimCorner) and the body ((0.5, 1, width, height + 8) with
    bodyCorner) are filled. The pills above are this with one corner size and their own outline.
*/
void drawHalo (juce::Graphics& g, const juce::Path& outline, float width, float height, float rimCorner,
               float bodyCorner, juce::Colour body);
