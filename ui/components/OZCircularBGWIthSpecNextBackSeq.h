#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The round background behind each of the buttons that move the sequence one step back or
    forward: a disc in the panel colour with the faint halo rim at its top left.
*/
class OZCircularBGWIthSpecNextBackSeq : public juce::Component
{
public:
    OZCircularBGWIthSpecNextBackSeq() = default;
    ~OZCircularBGWIthSpecNextBackSeq() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZCircularBGWIthSpecNextBackSeq)
};
