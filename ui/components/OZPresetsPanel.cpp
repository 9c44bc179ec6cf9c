/*
 * Builds the presets pop-up and turns its SAVE, Return and close actions, and the list's reports,
 * into calls on its own listeners, last to first. Saving a non-empty name adds it to the list as a
 * row with no fast slot, reports savePreset, then triggers the close button so closePresetsPanel
 * follows. Every child is placed in fractions of the panel size. paint reads the children's
 * bounds, so it matches the layout only after resized has run.
 */
#include "OZPresetsPanel.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
// Truncates toward zero: 2.8% of 500 px gives 14.
int percentOf (float fraction, int size)
{
    return (int) (fraction * (float) size);
}
} // namespace

OZPresetsPanel::OZPresetsPanel()
{
    setBufferedToImage (true);
    // Removed again in the destructor; while registered, the list's reports reach the pass-through
    // overrides below.
    presetRows.addListener (this);

    presetsLabelStuff();
    presetsTextEditorStuff();
    savePresetsButtonStuff();
    addAndMakeVisible (presetRows);
    ClosePresetsPanel();
}

OZPresetsPanel::~OZPresetsPanel()
{
    presetRows.removeListener (this);
    // textButtonLAF is declared after saveButton and is destroyed before it, so the button is
    // detached from it first.
    saveButton->setLookAndFeel (nullptr);
}

void OZPresetsPanel::presetsLabelStuff()
{
    titleLabel = std::make_unique<juce::Label>();
    titleLabel->setText ("Presets", juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*titleLabel);
}

void OZPresetsPanel::presetsTextEditorStuff()
{
    nameEditor = std::make_unique<juce::TextEditor>();
    nameEditor->setJustification (juce::Justification::centredBottom);
    nameEditor->setColour (juce::TextEditor::backgroundColourId, OZPalette::transparent);
    nameEditor->setColour (juce::TextEditor::outlineColourId, OZPalette::transparent);
    nameEditor->setColour (juce::TextEditor::focusedOutlineColourId, OZPalette::transparent);
    nameEditor->setColour (juce::TextEditor::textColourId, OZPalette::lightText);
    nameEditor->setColour (juce::CaretComponent::caretColourId, OZPalette::lightText);

    // Return goes through the button, one message-loop turn later, so both paths act alike.
    nameEditor->onReturnKey = [this] { saveButton->triggerClick(); };
    addAndMakeVisible (*nameEditor);
}

void OZPresetsPanel::savePresetsButtonStuff()
{
    saveButton = std::make_unique<juce::TextButton>();
    saveButton->setLookAndFeel (&textButtonLAF);
    saveButton->setButtonText ("SAVE");
    saveButton->onClick = [this] { saveClicked(); };
    addAndMakeVisible (*saveButton);
}

void OZPresetsPanel::ClosePresetsPanel()
{
    const auto& icons = getIcons();
    closeButton =
        std::make_unique<juce::DrawableButton> ("ClosePrestWindowButton", juce::DrawableButton::ImageFitted);
    closeButton->setImages (icons.closeNormal.get(), nullptr, icons.closeDown.get());
    // Closing is only reported; the panel does not hide itself.
    closeButton->onClick = [this]
    { OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.closePresetsPanel(); }); };
    addAndMakeVisible (*closeButton);
}

void OZPresetsPanel::saveClicked()
{
    const auto name = nameEditor->getText();

    // An empty name adds no row, reports nothing and leaves the panel open.
    if (name.isEmpty())
        return;

    // -1 gives the new row no fast slot, so its combo box shows "-".
    presetRows.addRow (name, -1);
    // Capturing by reference is enough, since every listener is called before this function
    // returns.
    OZListenerWalk::callLastToFirst (listeners, [&] (Listener& l) { l.savePreset (name); });

    // The panel closes one message-loop turn after the save has been handled.
    closeButton->triggerClick();
}

void OZPresetsPanel::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZPresetsPanel::removeListener (Listener* l)
{
    OZListenerWalk::remove (listeners, l);
}

void OZPresetsPanel::rowDoubleClicked (juce::String name, int fastSlot)
{
    OZListenerWalk::callLastToFirst (listeners,
                                     [&] (Listener& l) { l.doubleClickOnRowLoadPreset (name, fastSlot); });
}

void OZPresetsPanel::fastPresetSlotReleased (int row, int slot, bool presetRemoved)
{
    OZListenerWalk::callLastToFirst (listeners, [&] (Listener& l)
                                     { l.fastPresetSlotReleased (row, slot, presetRemoved); });
}

void OZPresetsPanel::fastPresetSlotAssigned (int slot, int row, int previousSlot)
{
    OZListenerWalk::callLastToFirst (listeners, [&] (Listener& l)
                                     { l.fastPresetSlotAssigned (slot, row, previousSlot); });
}

void OZPresetsPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto e = 0.02f * w;

    g.fillAll (OZPalette::transparent);

    g.setColour (OZPalette::panelBackground);
    // The backing is inset by 2% of the width on each side. jmax keeps its size from going
    // negative on a very small panel.
    g.fillRoundedRectangle (e, e, juce::jmax (0.0f, w - 2.0f * e), juce::jmax (0.0f, h - 2.0f * e), e);

    g.setColour (OZPalette::controlFill);
    // This is the rectangle resized gives the list, taken from the SAVE button's current bottom,
    // so it tracks the layout only once resized has run.
    g.fillRoundedRectangle (2.0f * e, (float) saveButton->getBottom() + 0.03f * h, w - 4.0f * e, 0.73f * h,
                            0.73f * h * 0.01f);
    g.fillRoundedRectangle (nameEditor->getBounds().toFloat(), 5.0f);
}

void OZPresetsPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // For a 600 by 800 px panel: a 22 px title font, and a title at x 150, y 24, 300 by 48 px.
    titleLabel->setFont (getExtraBoldFont ((float) percentOf (0.028f, h), 0.1f));
    titleLabel->setBounds (w / 2 - percentOf (0.25f, w), percentOf (0.03f, h), percentOf (0.5f, w),
                           percentOf (0.06f, h));

    nameEditor->setFont (getSemiBoldFont ((float) percentOf (0.025f, h), 0.1f));
    nameEditor->setBounds (w / 2 - percentOf (0.4f, w), percentOf (0.11f, h), percentOf (0.8f, w),
                           percentOf (0.04f, h));

    // With the name field ending at y 120 on a 600 by 800 px panel, SAVE sits at y 144, 300 by 36
    // px.
    saveButton->setBounds (w / 2 - percentOf (0.25f, w), nameEditor->getBottom() + percentOf (0.03f, h),
                           percentOf (0.5f, w), percentOf (0.045f, h));

    closeButton->setBounds (w - percentOf (0.1f, w), percentOf (0.025f, h), percentOf (0.052f, w),
                            percentOf (0.052f, w));

    const auto margin = percentOf (0.02f, w);
    // For a 600 by 800 px panel the margin is 12, so the list takes x 24, y 204, 552 by 584 px and
    // ends 12 px above the bottom.
    presetRows.setBounds (2 * margin, saveButton->getBottom() + percentOf (0.03f, h), w - 4 * margin,
                          percentOf (0.73f, h));
}
