#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The infinity count: a light whole number over a transparent bar, its value label invisible,
    and a centred typed-number editor on a control-fill pill. */
class OZInfinitySliderLAF : public juce::LookAndFeel_V2
{
public:
    OZInfinitySliderLAF() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** The slider's area as last drawn; the typed-number editor is sized from it. */
    juce::Rectangle<float> textArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZInfinitySliderLAF)
};
