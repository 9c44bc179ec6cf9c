#pragma once

#include "OZMidiCCComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The plug-ins' settings pop-up: title, close button and the MIDI mapping table (the host owns
    the devices). It reports only the close button. */
struct OZSettingsPanelForPlugIn : public juce::Component
{
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void closeSettingsPanel() {}
    };

    OZSettingsPanelForPlugIn();
    ~OZSettingsPanelForPlugIn() override;

    void addListener (Listener*);

    void paint (juce::Graphics&) override;
    void resized() override;

    OZMidiCCComponent midiCCComponent;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::DrawableButton> closeButton;
    juce::Array<Listener*> listeners;

    /** The close cross both settings panels use. */
    static std::unique_ptr<juce::DrawableButton> makeCloseButton();

    /** The rounded body both settings panels paint. */
    static void paintBody (juce::Graphics&, int width, int height);

    /** The close button's and the title's font, shared by both settings panels. */
    static juce::Rectangle<int> closeButtonBounds (int width, int height);
    static juce::Font titleFont (int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSettingsPanelForPlugIn)
};
