#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The button that sets every unlocked step to level 0, on a halo pill (a circle, as the editor
    places it square). The owner installs the click handler.
*/
class OZResetSequenceButton : public juce::Component
{
public:
    OZResetSequenceButton();
    ~OZResetSequenceButton() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<juce::DrawableButton> button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZResetSequenceButton)
};
