#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the lists in the settings: JUCE's own drawing, except that a ticked box is a
    plain accent dot (grey when disabled) and an unticked one draws nothing at all. */
struct OZListBoxLAF : public juce::LookAndFeel_V4
{
    OZListBoxLAF() = default;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    /** The dot of a ticked box, shared by every look that draws tick boxes this way. */
    static void drawTickDot (juce::Graphics&, float x, float y, float h, bool ticked, bool isEnabled);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZListBoxLAF)
};
