#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The sequence-length number: the whole slider is a halo pill with the value written in accent,
    as an integer. The slider's own text box draws nothing, and the editor that opens when the
    user types a length is drawn centred on the same dark pill.
*/
class OZSliderNumOfSliderInSequenceLAF : public juce::LookAndFeel_V2
{
public:
    OZSliderNumOfSliderInSequenceLAF() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** The slider's local area as last drawn; the typed editor sizes its font from it. */
    juce::Rectangle<float> textArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSliderNumOfSliderInSequenceLAF)
};
