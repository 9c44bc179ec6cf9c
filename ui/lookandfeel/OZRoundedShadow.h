#pragma once

#include <juce_graphics/juce_graphics.h>

/** The soft shadow that controls cast on the panel behind them: the shadow is set to black at
    alpha 0x4c, radius 10 and the given offset, then drawn for a rounded rectangle at bounds.
    The shadow object is the caller's, so that one member serves every shadow of a paint call. */
void drawRoundedShadow (juce::Graphics& g, juce::DropShadow& shadow, juce::Rectangle<float> bounds,
                        float cornerSize, juce::Point<int> offset);
