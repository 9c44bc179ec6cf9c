#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The About panel: product name and version, credits, a thank-you line, the copyright notice
    with the current year and the maker's web address. A click anywhere closes it; a click on the
    bottom band opens the maker's web site instead.
*/
class OZInfoPanel : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void closeInfoPanel() {}
    };

    /** Covers the whole panel and takes the clicks that close it; draws nothing. */
    class TransparentButton : public juce::Button
    {
    public:
        TransparentButton()
            : juce::Button ({})
        {
        }

        void paintButton (juce::Graphics&, bool, bool) override {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentButton)
    };

    OZInfoPanel();
    ~OZInfoPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** The maker's web site: the hyperlink's target and the panel's last line. The VST3 module
        reports the same address to hosts. */
    static juce::String makerWebsite();

    /** The copyright line, with room left after its first word for the sign, which is drawn
        separately in a font that has it. */
    static juce::String noticeLine (int year);

    juce::Array<Listener*> listeners;
    std::unique_ptr<TransparentButton> transparentButton;
    std::unique_ptr<juce::HyperlinkButton> hyperlinkButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZInfoPanel)
};
