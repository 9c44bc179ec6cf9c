#pragma once

#include "ui/lookandfeel/OZIncDecButtonsLAF.h"
#include "ui/lookandfeel/OZSliderNumOfSliderInSequenceLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A chevron button: a text button with no text, inset in its area, drawn as a chevron. */
class IncDecButton : public juce::Component
{
public:
    explicit IncDecButton (bool isDecrementButton);
    ~IncDecButton() override;

    void resized() override;

    /** The owner installs its onClick. */
    std::unique_ptr<juce::TextButton> button;
    bool isDecrement;
    OZIncDecButtonsLAF buttonLAF;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IncDecButton)
};

/** The sequence length, 2 to 64: a number on a dark pill with a chevron at each side that lowers
    or raises it by one. The number can also be dragged vertically or typed after a double-click.

    The owner attaches `slider` to the length and follows its changes through the slider's own
    callbacks; a chevron click is also reported through Listener::sequenceSizeChanged, even when
    the length was already at its end and did not move.
*/
class OZSliderNumOfSlidersInSequence : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sequenceSizeChanged() {}
    };

    OZSliderNumOfSlidersInSequence();
    ~OZSliderNumOfSlidersInSequence() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    void resized() override;

    std::unique_ptr<juce::Slider> slider;
    OZSliderNumOfSliderInSequenceLAF sliderLAF;
    std::unique_ptr<IncDecButton> incrementButton;
    std::unique_ptr<IncDecButton> decrementButton;
    juce::Array<Listener*> listeners;
    /** The length asked for by the last chevron click. */
    int requestedLength = 1;

private:
    void stepLength (int delta);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSliderNumOfSlidersInSequence)
};
