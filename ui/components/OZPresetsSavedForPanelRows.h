#pragma once

#include "ui/lookandfeel/OZFastPresetComboLAF.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One row of the presets list: the slot combo box at the left, a decoration, the preset's name
    and the remove button at the right.

    The row lets clicks through to the list box's own row component everywhere except on its
    two buttons and its combo box, so selecting and double-clicking work anywhere on the row,
    including on the name. */
struct Item : public juce::Component
{
    Item();
    ~Item() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Builds the slot combo box: "-" (id 1) and "1" to "16" (ids 2 to 17), starting on
        initialSlotId with an asynchronous change message. */
    void createFastSlotComboBox();

    std::unique_ptr<juce::DrawableButton> removeButton;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::ComboBox> fastSlotComboBox;
    std::unique_ptr<juce::DrawableButton> decorationButton;
    juce::String presetName;
    int initialSlotId = 1;
    OZFastPresetComboLAF fastSlotComboBoxLAF;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
};

/** The scrolling list of saved presets with the per-row bookkeeping: names, fast slots (-1 for
    none, 0 to 15 for the slots shown as "1" to "16") and one hidden Item per row.

    Holds no preset data of its own beyond what is shown; every user action is reported through
    Listener, and the owner carries it out. */
struct OZPresetsSavedForPanelRows
    : public juce::Component
    , public juce::ListBoxModel
    , public juce::ComboBox::Listener
{
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void rowDoubleClicked (juce::String /*name*/, int /*fastSlot*/) {}
        virtual void fastPresetSlotReleased (int /*row*/, int /*slot*/, bool /*presetRemoved*/) {}
        virtual void fastPresetSlotAssigned (int /*slot*/, int /*row*/, int /*previousSlot*/) {}
    };

    OZPresetsSavedForPanelRows();
    ~OZPresetsSavedForPanelRows() override;

    /** Appends a row; an empty name adds nothing. */
    void addRow (juce::String name, int fastSlot);
    /** The remove button's action for the row it currently shows. */
    void removeRow (int row);
    /** A new slot choice for a row: slot -1 releases the row's slot. A slot is held by one row
        at most, so any other row holding it silently loses it. */
    void assignFastSlot (int row, int slot);

    void addListener (Listener*);
    void removeListener (Listener*);

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height,
                           bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;

    std::unique_ptr<juce::ListBox> listBox;
    std::vector<std::unique_ptr<Item>> rows;
    juce::StringArray names;
    juce::Array<int> fastSlots;
    juce::Array<Listener*> listeners;

private:
    /** The slot a row's displayed combo box shows (-1 for "-"), or -1 when the row is not shown. */
    int displayedSlot (int row) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZPresetsSavedForPanelRows)
};
