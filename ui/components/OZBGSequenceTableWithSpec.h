#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rounded panel behind the step faders: a halo pill with small corners in the panel colour. */
class OZBGSequenceTableWithSpec : public juce::Component
{
public:
    OZBGSequenceTableWithSpec() = default;
    ~OZBGSequenceTableWithSpec() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZBGSequenceTableWithSpec)
};
