#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The dice the user clicks for a random sequence: a dice image over a hexagon. The owner
    installs the dice's onClick; the hexagon behind it is only a picture.
*/
class OZDice : public juce::Component
{
public:
    OZDice();
    ~OZDice() override;

    void resized() override;

    std::unique_ptr<juce::DrawableButton> diceBackgroundButton;
    std::unique_ptr<juce::DrawableButton> diceButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZDice)
};
