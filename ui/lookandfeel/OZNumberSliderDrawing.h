#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small number sliders (a bar slider that shows one whole number and opens a typed-number
    editor on a click): the slider's own value label stays invisible, because the look draws the
    number in drawLinearSlider, and the editor that opens over the bar is a centred number on a
    control-fill pill of the size last drawn.
*/
namespace OZNumberSlider
{
/** For drawLabel: clears the label's editing outline and draws nothing. */
void hideValueLabel (juce::Label& label);

/** For fillTextEditorBackground: centres the editor's text in the given font and colours (text and
    highlighted text in textColour, caret in light text, a faint light selection, no shadow) and fills the
   pill over textArea, the slider's area as last drawn. */
void drawEditorBackground (juce::Graphics& g, juce::TextEditor& editor, juce::Rectangle<float> textArea,
                           const juce::Font& font, juce::Colour textColour);
} // namespace OZNumberSlider
