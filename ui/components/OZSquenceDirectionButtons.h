#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The round background behind each direction button: control fill with a faint light rim at
    the top and left, clipped to a circle slightly inside the component. */
class OZBackCirculaForButton_onlyUI : public juce::Component
{
public:
    OZBackCirculaForButton_onlyUI() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZBackCirculaForButton_onlyUI)
};

/** The sequence direction: three radio buttons (forward, ping-pong, backward) on round
    backgrounds laid out in an arc.

    `slider` is never shown: it carries the parameter value (0 forward, 1 ping-pong, 2 backward)
    for the editor's attachment. Switching a button on writes its value; every change of the value
    switches the matching button on with notification, so that the newly selected button's
    handlers (the editor's included) run also when the direction changes from outside. The editor
    keeps `onClick` of the forward and backward buttons for itself. */
class OZSquenceDirectionButtons : public juce::Component
{
public:
    OZSquenceDirectionButtons();
    ~OZSquenceDirectionButtons() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int radioGroup = 753;

    std::unique_ptr<juce::Slider> slider;
    std::unique_ptr<juce::DrawableButton> forwardButton, pingPongButton, backwardButton;
    std::unique_ptr<OZBackCirculaForButton_onlyUI> forwardBackground, pingPongBackground, backwardBackground;
    juce::DropShadow shadow { juce::Colour (0x90000000), 4, { 0, 0 } };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSquenceDirectionButtons)
};
