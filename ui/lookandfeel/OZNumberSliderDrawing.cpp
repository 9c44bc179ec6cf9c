#include "OZNumberSliderDrawing.h"

#include "OZPalette.h"

namespace OZNumberSlider
{
void hideValueLabel (juce::Label& label)
{
    label.setColour (juce::Label::outlineWhenEditingColourId, OZPalette::transparent);
}

void drawEditorBackground (juce::Graphics& g, juce::TextEditor& editor, juce::Rectangle<float> textArea,
                           const juce::Font& font, juce::Colour textColour)
{
    if (editor.getJustificationType() != juce::Justification::centred)
        editor.setJustification (juce::Justification::centred);

    // Applying a font repaints the editor; doing it only when it differs keeps an open editor
    // from repainting itself for ever.
    if (editor.getFont() != font)
        editor.applyFontToAllText (font);

    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, OZPalette::lightText);
    editor.setColour (juce::TextEditor::shadowColourId, OZPalette::transparent);

    // The number opens selected; a faint light selection keeps it readable in either text colour.
    editor.setColour (juce::TextEditor::highlightColourId,
                      OZPalette::lightText.withAlpha ((juce::uint8) 0x26));

    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (textArea, 0.5f * textArea.getHeight());
}
} // namespace OZNumberSlider
