#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Dims the window behind an open pop-up panel to 60 % brightness; a press on it asks the
    listeners to close the open panels.
*/
class OZSemiTransparentPanel : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void semiTransparentPanelClicked() {}
    };

    OZSemiTransparentPanel();
    ~OZSemiTransparentPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    void addListener (Listener*);
    void removeListener (Listener*);

    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSemiTransparentPanel)
};
