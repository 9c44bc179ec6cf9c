/*
 * Draws the sequence-length slider as a pill holding its integer value and styles the editor that
 * opens for typing one. drawLinearSlider stores the slider's area in textArea, and
 * fillTextEditorBackground sizes the editor's font and pill from it, so the editor depends on the
 * slider having painted first.
 */
#include "OZSliderNumOfSliderInSequenceLAF.h"

#include "OZFonts.h"
#include "OZHaloPill.h"
#include "OZPalette.h"

namespace
{
// These looks set colours and fonts from inside paint calls; a component repaints itself when one
// of them changes, so each is written only when it differs, or every paint would ask for another.
void setColourIfDifferent (juce::Component& c, int colourId, juce::Colour colour)
{
    // isColourSpecified is tested first so the colour ends up set on the component itself, even
    // when the inherited colour already matches.
    if (!c.isColourSpecified (colourId) || c.findColour (colourId) != colour)
        c.setColour (colourId, colour);
}
} // namespace

void OZSliderNumOfSliderInSequenceLAF::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float,
                                                         float, juce::Slider::SliderStyle,
                                                         juce::Slider& slider)
{
    setColourIfDifferent (slider, juce::Slider::textBoxOutlineColourId, OZPalette::transparent);

    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    textArea = { 0.0f, 0.0f, w, h };

    drawHaloPill (g, w, h, 0.5f * h);

    // A 40 px slider gets an 18 px font.
    g.setFont (getSemiBoldFont (0.45f * h, 0.1f));
    g.setColour (OZPalette::accent);
    // The cast truncates, so 7.9 shows as 7.
    g.drawText (juce::String ((int) slider.getValue()), textArea, juce::Justification::centred, true);
}

void OZSliderNumOfSliderInSequenceLAF::drawLabel (juce::Graphics&, juce::Label& label)
{
    // Draws nothing, so the slider's own text box stays invisible.
    setColourIfDifferent (label, juce::Label::outlineWhenEditingColourId, OZPalette::transparent);
}

void OZSliderNumOfSliderInSequenceLAF::fillTextEditorBackground (juce::Graphics& g, int, int,
                                                                 juce::TextEditor& editor)
{
    if (editor.getJustificationType() != juce::Justification::centred)
        editor.setJustification (juce::Justification::centred);

    const auto font = getExtraBoldFont (0.45f * textArea.getHeight(), 0.1f);

    // Only reapplied when it differs, since applying a font changes the editor and would prompt
    // another paint.
    if (editor.getFont() != font)
        editor.applyFontToAllText (font);

    setColourIfDifferent (editor, juce::TextEditor::textColourId, OZPalette::accent);
    setColourIfDifferent (editor, juce::TextEditor::highlightedTextColourId, OZPalette::accent);
    setColourIfDifferent (editor, juce::TextEditor::shadowColourId, OZPalette::transparent);
    setColourIfDifferent (editor, juce::CaretComponent::caretColourId, OZPalette::lightText);

    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (textArea, 0.5f * textArea.getHeight());
}
