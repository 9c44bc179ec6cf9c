#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pill behind each filter-type button: control fill with a faint light rim at the top and
    left. */
class OZBackButton_onlyUI : public juce::Component
{
public:
    OZBackButton_onlyUI() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZBackButton_onlyUI)
};

/** The dot beside the selected filter type: an accent disc while selected, nothing otherwise. */
class pointEllipseSelected : public juce::Component
{
public:
    pointEllipseSelected() = default;
    ~pointEllipseSelected() override = default;

    void paint (juce::Graphics&) override;

    bool selected = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (pointEllipseSelected)
};

/** The filter-type choice: three radio buttons HP, BP and LP stacked on pills, with a marker
    beside the selected one.

    `slider` is never shown: it carries the parameter value (0 high-pass, 1 band-pass, 2 low-pass)
    for the editor's attachment. A click writes the button's value into it; every change of its
    value, from a click or from outside, selects the matching button without running any button
    handler. */
class OZTypeOfFilterButton : public juce::Component
{
public:
    OZTypeOfFilterButton();
    ~OZTypeOfFilterButton() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** 0, 1 or 2 switches HP, BP or LP on, and its marker, without notification; anything else
        changes nothing. */
    void updateButtonsFromValue (int type);

    static constexpr int radioGroup = 147;

    std::unique_ptr<juce::Slider> slider;
    std::unique_ptr<juce::DrawableButton> hpButton, bpButton, lpButton;
    OZBackButton_onlyUI hpBackground, bpBackground, lpBackground;
    std::unique_ptr<pointEllipseSelected> hpMarker, bpMarker, lpMarker;
    juce::DropShadow shadow { juce::Colour (0x90000000), 4, { 0, 0 } };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZTypeOfFilterButton)
};
