#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The face of the horizontal bar sliders (the captioned filter sliders, the dry/wet slider):
    a halo pill over the whole slider with a text centred in it, and an accent part that grows from
    the left edge to the value. The text reads dim over the empty part and light over the accent.

    Meant to be called from a look's drawLinearSlider for a slider of style LinearBar without a
    text box. It clears the slider's text-box outline and leaves the clip region reduced.
*/
namespace OZBarSlider
{
/** Right end of the accent, in the slider's own pixels, for the thumb position that JUCE passes to
    drawLinearSlider. A bar slider's thumb runs from x to x + width inside a one-pixel border
    (JUCE passes x = 1 and width = slider width - 2); the thumb range is stretched so that the
    lowest value leaves no accent at all and the highest reaches past the right end. Never
    negative. */
float accentEnd (int x, int width, float sliderPos);

/** How the accent part ends at the value: cut straight, or rounded like the pill. */
enum class AccentShape
{
    straightEnd,
    roundedEnd
};

struct Face
{
    juce::String text;
    juce::Font font;

    /** From accentEnd. */
    float accentEnd = 0.0f;

    /** The accent covers the last min(accentEnd, accentEnd * fillFactor) pixels before accentEnd:
        a factor of 1 or more fills the whole part from the left edge. */
    float fillFactor = 1.0f;

    AccentShape shape = AccentShape::straightEnd;
};

void draw (juce::Graphics& g, juce::Slider& slider, const Face& face);
} // namespace OZBarSlider
