#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The chevrons beside the sequence length: a text button drawn as nothing but a thin chevron,
    dim while idle and accent while pressed, pointing left for the decrement and right for the
    increment.
*/
class OZIncDecButtonsLAF : public juce::LookAndFeel_V4
{
public:
    explicit OZIncDecButtonsLAF (bool isDecrementButton)
        : isDecrement (isDecrementButton)
    {
    }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The two strokes of the chevron in a button of the given size: from the centre to each arm. */
    static std::array<juce::Line<float>, 2> getChevron (bool isDecrement, float width, float height);

    bool isDecrement;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZIncDecButtonsLAF)
};
