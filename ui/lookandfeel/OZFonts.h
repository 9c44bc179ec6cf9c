#pragma once

#include <array>
#include <juce_graphics/juce_graphics.h>

/** The two base fonts, made once per process on the typefaces compiled into the program:
    index 0 is the extra-bold face, index 1 the semi-bold face. They keep JUCE's default height;
    draw with copies from getExtraBoldFont and getSemiBoldFont instead.
*/
const std::array<juce::Font, 2>& getTypefaces();

/** A copy of the extra-bold base font with the given height in pixels and extra kerning factor
    (callers nearly always pass 0.1). Changing the result never touches the base font.
*/
juce::Font getExtraBoldFont (float height, float extraKerning);

/** A copy of the semi-bold base font with the given height in pixels and extra kerning factor. */
juce::Font getSemiBoldFont (float height, float extraKerning);
