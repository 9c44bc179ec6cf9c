#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header bar's borderless buttons: text buttons draw only their text (accent when on or
    pressed, grey otherwise) and drawable buttons only their images.
*/
class OZHeaderButtonLAF : public juce::LookAndFeel_V4
{
public:
    OZHeaderButtonLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZHeaderButtonLAF)
};
