#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "+" buttons of the fast-preset bar: a dark recessed slot with a faint light rim at its
    top-left, and a dim "+". Pressing does not change the drawing: the slot turns into its
    numbered button at once. */
class OZPresetsButtonBottomLAF : public juce::LookAndFeel_V4
{
public:
    OZPresetsButtonBottomLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The corner size of the bar's slot buttons of the given height. */
    static float cornerFor (float height) { return (height * 30.0f) * 0.01f; }

    /** Clips to the button's rounded outline, then draws the recessed slot: the rim colour at
        (-1, -1) and the body colour at (1.3, 1.1), reaching 8 pixels below the bottom. */
    static void drawRecessedSlot (juce::Graphics&, float width, float height, juce::Colour rim,
                                  juce::Colour body);

    /** The slot buttons' text: fitted into the bounds reduced by 2, centred, on one line. */
    static void drawSlotText (juce::Graphics&, juce::TextButton&, juce::Font, juce::Colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZPresetsButtonBottomLAF)
};
