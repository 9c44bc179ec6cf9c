#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The effect's on/off switch and the across button, which inverts the switch's effect while it
    is held down. Both report through Listener::bypassAcrossChanged; nothing here touches the
    processor. */
class OZBypassButtons : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** true: the effect is on; false: it is bypassed. */
        virtual void bypassAcrossChanged (bool effectOn) { juce::ignoreUnused (effectOn); }
    };

    OZBypassButtons();
    ~OZBypassButtons() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Tells every listener, the last registered first; a listener may remove itself meanwhile. */
    void sendBypassAcrossChanged (bool effectOn);

    /** Installs the handlers of the two buttons (called once, by the constructor). */
    void byPassAcross();

    /** Watches the across button's releases: one that ends outside the button makes no click,
        and would otherwise leave the listeners with the inverted state. */
    void mouseUp (const juce::MouseEvent&) override;

    std::unique_ptr<juce::DrawableButton> switchButton;
    std::unique_ptr<juce::DrawableButton> acrossButton;
    juce::Array<Listener*> listeners;
    juce::Rectangle<float> acrossBounds;

private:
    /** Set while a press of the across button has inverted the effect and no click has ended it. */
    bool acrossInverted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZBypassButtons)
};
