#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The tempo read-out beside the header's tempo slider: a text button with no background whose
    light extra-bold text turns grey while pressed.
*/
class OZTempoLabelLAF : public juce::LookAndFeel_V4
{
public:
    OZTempoLabelLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZTempoLabelLAF)
};
