#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The drops icon beside the dry/wet slider, on a round halo background. Decoration only. */
class OZWetImage : public juce::Component
{
public:
    OZWetImage();
    ~OZWetImage() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<juce::DrawableButton> button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZWetImage)
};
