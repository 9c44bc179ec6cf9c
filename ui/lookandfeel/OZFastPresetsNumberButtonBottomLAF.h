#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The numbered buttons of the fast-preset bar: a solid accent slot with light text while on
    (a faint accent while pressed), and a recessed muted slot with dim text while off. */
class OZFastPresetsNumberButtonBottomLAF : public juce::LookAndFeel_V4
{
public:
    OZFastPresetsNumberButtonBottomLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZFastPresetsNumberButtonBottomLAF)
};
