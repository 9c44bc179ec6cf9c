/*
 * Draws the count as a whole number inside a clipped pill and hides the slider's value label.
 * drawLinearSlider stores the drawn area in textArea, and fillTextEditorBackground sizes the
 * editor's pill and font from it. Until the slider has been drawn once, textArea is still the
 * default empty rectangle.
 */
#include "OZInfinitySliderLAF.h"

#include "OZFonts.h"
#include "OZNumberSliderDrawing.h"
#include "OZPalette.h"

#include <string>

void OZInfinitySliderLAF::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                            const juce::Slider::SliderStyle, juce::Slider& slider)
{
    slider.setColour (juce::Slider::textBoxOutlineColourId, OZPalette::transparent);

    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    // The cast truncates toward zero, so 3.9 shows as 3.
    const auto text = juce::String (std::to_string ((int) slider.getValue()));

    juce::Path pill;
    pill.addRoundedRectangle (0.0f, 0.0f, w, h, 0.5f * h);
    g.reduceClipRegion (pill);

    g.setFont (getExtraBoldFont (0.7f * h, 0.1f));
    g.setColour (OZPalette::lightText);
    g.drawFittedText (text, juce::Rectangle<float> (0.0f, 0.0f, w, h).toNearestInt(),
                      juce::Justification::centred, 1, 0.0f);

    textArea = { 0.0f, 0.0f, w, h };
}

void OZInfinitySliderLAF::drawLabel (juce::Graphics&, juce::Label& label)
{
    OZNumberSlider::hideValueLabel (label);
}

void OZInfinitySliderLAF::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    OZNumberSlider::drawEditorBackground (
        g, editor, textArea, getExtraBoldFont (0.7f * textArea.getHeight(), 0.1f), OZPalette::lightText);
}
