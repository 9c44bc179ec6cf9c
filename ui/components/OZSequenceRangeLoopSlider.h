#pragma once

#include "ui/lookandfeel/OZSequenceLengthLoopLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The loop range: a two-thumb slider whose bar spans the loop from its first step to its end
    (exclusive). The loop is kept at least two steps long and ends no earlier than step 2.

    Listeners hear every change through loopRangeChanged, first with the values as the user set
    them and then, once the slider has corrected a loop that was too short, with the corrected
    ones; and the end of every drag through loopRangeDragEnded.
*/
class OZSequenceRangeLoopSlider : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void loopRangeChanged (int min, int max) { juce::ignoreUnused (min, max); }
        virtual void loopRangeDragEnded() {}
    };

    OZSequenceRangeLoopSlider();
    ~OZSequenceRangeLoopSlider() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** Keeps the loop at least two steps long and reports the range. Also called by the owner
        after it changes the slider's range. */
    void loopSliderValueChanged();

    void resized() override;

    std::unique_ptr<juce::Slider> slider;
    /** Lower end of the range the owner gives the slider. */
    int minimum = 0;
    /** Upper end of the slider's range when it is built. */
    int maximum = 16;
    OZSequenceLengthLoopLAF loopLAF;
    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSequenceRangeLoopSlider)
};
