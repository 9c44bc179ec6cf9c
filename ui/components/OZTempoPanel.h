#pragma once

#include "ui/lookandfeel/OZTextButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The tempo entry panel: a text field and a "Set" button that hand the typed tempo to the
    listeners and then ask them to close the panel. A press on the panel's background only asks
    them to close it.
*/
class OZTempoPanel : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void closeTempoPanel() {}
        virtual void tempoEntered (float bpm) { juce::ignoreUnused (bpm); }
    };

    OZTempoPanel();
    ~OZTempoPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** Reports the leading number of the typed text (0 when there is none) as the new tempo,
        then asks the listeners to close the panel. Clamping is the listeners' business. */
    void applyEnteredTempo();

    juce::Array<Listener*> listeners;
    OZTextButtonLAF buttonLook;
    std::unique_ptr<juce::TextEditor> tempoEditor;
    std::unique_ptr<juce::TextButton> setButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZTempoPanel)
};
