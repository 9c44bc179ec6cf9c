#include "OZPresetsSavedForPanelRows.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
int percentOf (float fraction, int size)
{
    return (int) (fraction * (float) size);
}

/** Rows tag their combo box with the decimal row number; anything else names no row. */
int rowFromComboName (const juce::String& name)
{
    if (name.isEmpty() || !name.containsOnly ("0123456789") || name.length() > 9)
        return -1;

    return name.getIntValue();
}
} // namespace

//==============================================================================
Item::Item()
{
    nameLabel = std::make_unique<juce::Label>();
    nameLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*nameLabel);
    nameLabel->setText (presetName, juce::dontSendNotification);

    const auto& icons = getIcons();

    removeButton = std::make_unique<juce::DrawableButton> ("removePreset", juce::DrawableButton::ImageFitted);
    removeButton->setImages (icons.removeNormal.get(), nullptr, icons.removeDown.get());
    addAndMakeVisible (*removeButton);

    decorationButton =
        std::make_unique<juce::DrawableButton> ("removePreset", juce::DrawableButton::ImageFitted);
    decorationButton->setImages (icons.rowDecorationBack.get());
    addAndMakeVisible (*decorationButton);

    createFastSlotComboBox();

    // The row itself lets clicks through to the list box's row (selection, double-click).
    setInterceptsMouseClicks (false, true);
}

Item::~Item()
{
    fastSlotComboBox->setLookAndFeel (nullptr);
}

void Item::createFastSlotComboBox()
{
    fastSlotComboBox = std::make_unique<juce::ComboBox>();
    fastSlotComboBox->setLookAndFeel (&fastSlotComboBoxLAF);
    fastSlotComboBox->addItem ("-", 1);

    for (int slot = 0; slot < 16; ++slot)
        fastSlotComboBox->addItem (juce::String (slot + 1), slot + 2);

    fastSlotComboBox->setSelectedId (initialSlotId, juce::sendNotificationAsync);
    addAndMakeVisible (*fastSlotComboBox);
}

void Item::paint (juce::Graphics& g)
{
    // Transparent, so the list's selection shows behind the row's controls.
    g.fillAll (OZPalette::transparent);
}

void Item::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    removeButton->setBounds (w - percentOf (0.1f, w), 0, percentOf (0.052f, w), h);
    fastSlotComboBox->setBounds (percentOf (0.013f, w), h / 2 - percentOf (0.3f, h), percentOf (0.15f, w),
                                 percentOf (0.6f, h));

    const auto comboRight = fastSlotComboBox->getRight();
    decorationButton->setBounds (comboRight + percentOf (0.02f, w), h / 2 - percentOf (0.225f, h),
                                 percentOf (0.05f, w), percentOf (0.45f, h));

    nameLabel->setFont (getSemiBoldFont (((float) h * 41.0f) * 0.01f, 0.1f));
    nameLabel->setBounds (comboRight + percentOf (0.08f, w), 0, w - percentOf (0.4f, w), h);
}

//==============================================================================
OZPresetsSavedForPanelRows::OZPresetsSavedForPanelRows()
{
    listBox = std::make_unique<juce::ListBox> ("listOne", this);
    listBox->setColour (juce::ListBox::backgroundColourId, OZPalette::transparent);
    listBox->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, OZPalette::mutedFill);
    addAndMakeVisible (*listBox);
}

OZPresetsSavedForPanelRows::~OZPresetsSavedForPanelRows()
{
    // The displayed rows die with the list box, while this model still exists.
    listBox.reset();
}

void OZPresetsSavedForPanelRows::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZPresetsSavedForPanelRows::removeListener (Listener* l)
{
    OZListenerWalk::remove (listeners, l);
}

void OZPresetsSavedForPanelRows::addRow (juce::String name, int fastSlot)
{
    if (name.isEmpty())
        return;

    rows.push_back (std::make_unique<Item>());
    fastSlots.add (fastSlot);
    names.add (name);
    listBox->updateContent();
}

int OZPresetsSavedForPanelRows::displayedSlot (int row) const
{
    if (auto* item = dynamic_cast<Item*> (listBox->getComponentForRowNumber (row)))
        return item->fastSlotComboBox->getSelectedId() - 2;

    return -1;
}

void OZPresetsSavedForPanelRows::removeRow (int row)
{
    // A remove button is bound to the row it shows; a stale binding must not remove another row.
    if (row < 0 || row >= getNumRows())
        return;

    const auto slot =
        listBox->getComponentForRowNumber (row) != nullptr ? displayedSlot (row) : fastSlots[row];

    fastSlots.remove (row);
    OZListenerWalk::callLastToFirst (listeners,
                                     [&] (Listener& l) { l.fastPresetSlotReleased (row, slot, true); });

    if (row < (int) rows.size())
        rows.erase (rows.begin() + row);

    names.remove (row);
    listBox->updateContent();
}

void OZPresetsSavedForPanelRows::assignFastSlot (int row, int slot)
{
    if (row < 0 || row >= getNumRows() || listBox->getComponentForRowNumber (row) == nullptr)
        return;

    // A slot belongs to one row at most: whoever held it loses it without a message.
    for (auto& held : fastSlots)
        if (held == slot)
            held = -1;

    const auto previousSlot = fastSlots[row];
    fastSlots.set (row, slot);

    if (slot >= 0)
        OZListenerWalk::callLastToFirst (listeners, [&] (Listener& l)
                                         { l.fastPresetSlotAssigned (slot, row, previousSlot); });
    else
        OZListenerWalk::callLastToFirst (listeners, [&] (Listener& l)
                                         { l.fastPresetSlotReleased (row, previousSlot, false); });

    // Every shown combo box shows its row's slot again; a row that lost its slot now shows "-".
    listBox->updateContent();
}

int OZPresetsSavedForPanelRows::getNumRows()
{
    return (int) rows.size();
}

void OZPresetsSavedForPanelRows::paintListBoxItem (int, juce::Graphics& g, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (OZPalette::panelBackground.withAlpha ((juce::uint8) 0x33));
}

juce::Component*
OZPresetsSavedForPanelRows::refreshComponentForRow (int rowNumber, bool,
                                                    juce::Component* existingComponentToUpdate)
{
    auto* item = dynamic_cast<Item*> (existingComponentToUpdate);

    if (rowNumber >= getNumRows() || rowNumber < 0)
    {
        if (item != nullptr)
            item->fastSlotComboBox->removeListener (this);

        delete existingComponentToUpdate;
        return nullptr;
    }

    if (item == nullptr)
    {
        delete existingComponentToUpdate;
        item = new Item();
        item->fastSlotComboBox->addListener (this);
    }

    // Tagged on every refresh: the list box reuses row components for other rows as it scrolls.
    item->fastSlotComboBox->setName (juce::String (rowNumber));

    if (!names.isEmpty())
    {
        item->nameLabel->setText (names[rowNumber], juce::dontSendNotification);
        item->fastSlotComboBox->setSelectedId (fastSlots[rowNumber] + 2, juce::dontSendNotification);
    }

    item->removeButton->onClick = [this, rowNumber] { removeRow (rowNumber); };
    return item;
}

void OZPresetsSavedForPanelRows::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= getNumRows())
        return;

    const auto name = names[row];
    const auto slot = displayedSlot (row);
    OZListenerWalk::callLastToFirst (listeners, [&] (Listener& l) { l.rowDoubleClicked (name, slot); });
}

void OZPresetsSavedForPanelRows::comboBoxChanged (juce::ComboBox* box)
{
    const auto row = rowFromComboName (box->getName());

    if (row < 0)
        return;

    // A new row component's combo box announces its first selection one message-loop turn after
    // it was made; by then it shows its row's own slot, and nothing the user did is to be reported.
    const auto slot = box->getSelectedItemIndex() - 1;

    if (row < fastSlots.size() && fastSlots[row] == slot)
        return;

    assignFastSlot (row, slot);
}

void OZPresetsSavedForPanelRows::resized()
{
    listBox->setBounds (getLocalBounds());
    listBox->setRowHeight (juce::jmax (1, (int) (0.072f * (float) getHeight())));
}
