#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The key that switches lock mode on and off, and the button that unlocks every step, side by
    side on a halo pill. The owner installs both click handlers.
*/
class OZLockAndResetButtons : public juce::Component
{
public:
    OZLockAndResetButtons();
    ~OZLockAndResetButtons() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<juce::DrawableButton> keyButton;
    std::unique_ptr<juce::DrawableButton> resetLockButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZLockAndResetButtons)
};
