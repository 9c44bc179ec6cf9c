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
    selector of the running plug-in holder, and below it the MIDI mapping table. It reports only
    the close button.

    The selector sizes itself to what it shows (channel lists, rates, buffer sizes and MIDI inputs
    appear once a device is open), so the panel follows its real height: the table starts where
    the selector ends, never higher than its usual place at 57.7 % of the panel, and the selector
    and the table scroll together under the title when the panel is too short for both; the
    panel opens at the top of that area.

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

    /** Once the editor has slid the panel out of its sight, the scrolling area goes back to its
        top: the panel opens again with the device boxes in view. */
    void moved() override;

    void CloseSettingsPanel();

    OZMidiCCComponent midiCCComponent;
    std::unique_ptr<juce::Label> titleLabel;
    juce::Array<Listener*> listeners;
    std::unique_ptr<juce::DrawableButton> closeButton;
    juce::OZStandalonePluginHolder* holder = nullptr;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    OZSettingsLAF deviceSelectorLookAndFeel;

    /** The area under the title that scrolls, and what it shows: the selector, then the table. */
    juce::Viewport scrollArea;
    juce::Component scrollContent;

private:
    void layOutScrollContent();

    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSettingsPanel)
};
