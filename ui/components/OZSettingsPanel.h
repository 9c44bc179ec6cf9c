#pragma once

#include "OZMidiCCComponent.h"
#include "ui/lookandfeel/OZSettingsLAF.h"
#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace juce
{
class OZStandalonePluginHolder;
}

/** The standalone program's settings pop-up: title, close button, the audio and MIDI device
    selector of the running plug-in holder, and the MIDI mapping table over the lower part of the
    selector's area. It reports only the close button.

    Without a running holder (it is never built that way in the program) the panel shows the
    mapping table alone: the selector is not created. */
struct OZSettingsPanel : public juce::Component
{
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void closeSettingsPanel() {}
    };

    OZSettingsPanel();
    ~OZSettingsPanel() override;

    void addListener (Listener*);

    void paint (juce::Graphics&) override;
    void resized() override;

    void CloseSettingsPanel();

    OZMidiCCComponent midiCCComponent;
    std::unique_ptr<juce::Label> titleLabel;
    juce::Array<Listener*> listeners;
    std::unique_ptr<juce::DrawableButton> closeButton;
    juce::OZStandalonePluginHolder* holder = nullptr;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    OZSettingsLAF deviceSelectorLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSettingsPanel)
};
