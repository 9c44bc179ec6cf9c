#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Makes each press of the buttons it watches one gesture of a parameter: the host sees begin,
    the value and end, and the press opens its own undo step. For buttons that write their
    parameter through a hidden slider, which JUCE's attachment would otherwise report as a bare
    value change. The buttons must write the value synchronously, inside their own mouseUp: a
    component's listeners hear the release after the component has handled it. */
class OZClickGesture : private juce::MouseListener
{
public:
    OZClickGesture() = default;

    ~OZClickGesture() override
    {
        for (auto& button : buttons)
            if (button != nullptr)
                button->removeMouseListener (this);
    }

    void watch (juce::RangedAudioParameter* parameterToBracket, std::initializer_list<juce::Button*> watched)
    {
        parameter = parameterToBracket;

        for (auto* button : watched)
        {
            button->addMouseListener (this, false);
            buttons.push_back (button);
        }
    }

private:
    void mouseDown (const juce::MouseEvent&) override
    {
        if (parameter != nullptr && !inGesture)
        {
            inGesture = true;
            parameter->beginChangeGesture();
        }
    }

    void mouseUp (const juce::MouseEvent&) override
    {
        if (parameter != nullptr && inGesture)
        {
            inGesture = false;
            parameter->endChangeGesture();
        }
    }

    juce::RangedAudioParameter* parameter = nullptr;
    std::vector<juce::Component::SafePointer<juce::Button>> buttons;
    bool inGesture = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZClickGesture)
};
