#include "OZTempoPanel.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZPalette.h"

#include <limits>

namespace
{
/** The leading number of the typed text, 0 when the text does not start with one.

    JUCE's reader takes "nan" and "inf" for numbers; here they are words like any other, so a
    typed word can never hand on a tempo that is not a number. A number too large for a float
    is handed on as the largest float, for the listener to clamp like any other large value. */
float readTempo (const juce::String& text)
{
    const auto digits = text.trimStart().trimCharactersAtStart ("+-");
    const auto startsWithNumber = juce::CharacterFunctions::isDigit (digits[0]) ||
                                  (digits[0] == '.' && juce::CharacterFunctions::isDigit (digits[1]));

    if (!startsWithNumber)
        return 0.0f;

    constexpr auto largest = (double) std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, text.getDoubleValue());
}
} // namespace

OZTempoPanel::OZTempoPanel()
{
    setBufferedToImage (true);

    tempoEditor = std::make_unique<juce::TextEditor> ("", (juce::juce_wchar) 0);
    tempoEditor->setJustification (juce::Justification::centred);
    tempoEditor->setColour (juce::TextEditor::backgroundColourId, OZPalette::controlFill);
    tempoEditor->setColour (juce::TextEditor::outlineColourId, OZPalette::transparent);
    tempoEditor->setColour (juce::TextEditor::focusedOutlineColourId, OZPalette::transparent);
    tempoEditor->setColour (juce::TextEditor::textColourId, OZPalette::lightText);
    tempoEditor->setColour (juce::CaretComponent::caretColourId, OZPalette::lightText);
    // Return goes through the button, so typing and clicking "Set" take the same path.
    tempoEditor->onReturnKey = [this] { setButton->triggerClick(); };
    addAndMakeVisible (*tempoEditor);

    setButton = std::make_unique<juce::TextButton> ("Set");
    setButton->onClick = [this] { applyEnteredTempo(); };
    addAndMakeVisible (*setButton);
    setButton->setLookAndFeel (&buttonLook);
}

// setButton is declared after buttonLook, so it lets go of its look before the look goes.
OZTempoPanel::~OZTempoPanel() = default;

void OZTempoPanel::addListener (Listener* listener)
{
    OZListenerWalk::add (listeners, listener);
}

void OZTempoPanel::removeListener (Listener* listener)
{
    OZListenerWalk::remove (listeners, listener);
}

void OZTempoPanel::applyEnteredTempo()
{
    const auto bpm = readTempo (tempoEditor->getText());
    OZListenerWalk::callLastToFirst (listeners, [bpm] (Listener& l) { l.tempoEntered (bpm); });
    OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.closeTempoPanel(); });
}

void OZTempoPanel::mouseDown (const juce::MouseEvent&)
{
    OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.closeTempoPanel(); });
}

void OZTempoPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto x0 = (int) (((float) w * 20.0f) * 0.01f);
    const auto y0 = (int) (((float) h * 10.0f) * 0.01f);
    const auto innerW = juce::jmax (0, w - 2 * x0);
    const auto innerH = juce::jmax (0, h - 2 * y0);

    const auto top = juce::jmin (innerH, (int) (((float) h * 40.0f) * 0.01f));
    const auto pad = (int) (((float) h * 5.0f) * 0.01f);
    tempoEditor->setBounds (x0, y0 + pad, innerW, juce::jmax (0, top - 2 * pad));

    // Applied to the text already there too, so a resize while a value shows keeps one size.
    const auto font = getExtraBoldFont (((float) tempoEditor->getHeight() * 53.0f) * 0.01f, 0.1f);
    tempoEditor->applyFontToAllText (font, true);
    const auto border = tempoEditor->getBorder();
    tempoEditor->setIndents (4, (int) (((float) tempoEditor->getHeight() - font.getHeight() -
                                        (float) (border.getTop() + border.getBottom())) *
                                       0.5f));

    const auto gap = (int) (((float) h * 8.0f) * 0.01f);
    setButton->setBounds (x0, y0 + top + gap, innerW, juce::jmax (0, (innerH - top) - 2 * gap));
}

void OZTempoPanel::paint (juce::Graphics& g)
{
    g.setColour (OZPalette::panelBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) getWidth() * 0.02f);
}
