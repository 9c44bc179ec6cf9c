#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Pill-shaped text buttons: a control-fill pill with dim text, turning into a solid accent
    pill with light text while pressed. The toggle state plays no part.
*/
class OZTextButtonLAF : public juce::LookAndFeel_V4
{
public:
    OZTextButtonLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZTextButtonLAF)
};
