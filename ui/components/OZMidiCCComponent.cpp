/*
 * Shows a MIDI channel selector and a scrolling list with one row per MIDI action, each pairing
 * the action's name with a combo box choosing the CC that drives it, plus buttons that reset or
 * clear all mappings. ccForAction holds the chosen controller per row, 0 for none, and combo box
 * item IDs are the controller plus one. Every edit updates ccForAction, hands the whole array to
 * listeners last-first, then refreshes the list so rows show the stored values. Row combo boxes
 * report through this component's comboBoxChanged, which finds their row from a component ID
 * holding the row number.
 */
#include "OZMidiCCComponent.h"

#include "OZListenerWalk.h"
#include "processor/MidiActions.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
// Truncates toward zero: percentOf (0.45f, 30) is 13, not 14.
int percentOf (float fraction, int size)
{
    return (int) (fraction * (float) size);
}

/** Rows tag their combo box with the decimal row number; anything else names no row. */
int rowFromComponentID (const juce::String& id)
{
    // The nine-digit cap keeps getIntValue inside int range; IDs like an empty one or "3a" give
    // -1, which callers reject.
    if (id.isEmpty() || !id.containsOnly ("0123456789") || id.length() > 9)
        return -1;

    return id.getIntValue();
}
} // namespace

//==============================================================================
ItemCC::ItemCC()
{
    actionLabel = std::make_unique<juce::Label>();
    // Clicks on the name pass through to the list box row.
    actionLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*actionLabel);

    ccComboBox = std::make_unique<juce::ComboBox>();
    ccComboBox->setLookAndFeel (&comboLookAndFeel);
    createCCComboBox();
    addAndMakeVisible (*ccComboBox);
}

ItemCC::~ItemCC()
{
    // Detached so the box holds no pointer to comboLookAndFeel while members are destroyed.
    ccComboBox->setLookAndFeel (nullptr);
}

void ItemCC::createCCComboBox()
{
    // 128 items with IDs 1 to 128: controller 0 shows "-" and means no mapping, the rest show CC1
    // to CC127.
    for (int controller = 0; controller < 128; ++controller)
        ccComboBox->addItem (controller == 0 ? juce::String ("-") : "CC" + juce::String (controller),
                             controller + 1);

    // Starts on "-" without notifying; refreshComponentForRow then sets the stored value.
    ccComboBox->setSelectedId (1, juce::dontSendNotification);
}

void ItemCC::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Font height is 65% of the row's height.
    actionLabel->setFont (getSemiBoldFont (((float) h * 65.0f) * 0.01f, 0.1f));
    // The label takes the left 74%; the box sits at 78% to 98% of the width and 80% of the height,
    // about the middle: h = 30 gives y = 2, height 24.
    actionLabel->setBounds (0, 0, w - percentOf (0.26f, w), h);
    ccComboBox->setBounds (w - percentOf (0.22f, w), h / 2 - percentOf (0.45f, h), percentOf (0.2f, w),
                           percentOf (0.8f, h));
}

//==============================================================================
OZMidiCCComponent::OZMidiCCComponent()
{
    // Rows follow MidiActions' order; row i is action i.
    numRows = MidiActions::count;

    for (const auto& action : MidiActions::all())
        actionNames.add (action.name);

    // This component is the list box's model; it calls getNumRows and refreshComponentForRow here.
    listBox = std::make_unique<juce::ListBox> ("MidiCCListBox", this);
    listBox->setLookAndFeel (&listBoxLookAndFeel);
    listBox->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, OZPalette::mutedFill);
    listBox->setColour (juce::ListBox::backgroundColourId, OZPalette::transparent);
    addAndMakeVisible (*listBox);

    channelLabel = std::make_unique<juce::Label>();
    channelLabel->setText ("MIDI CC Channel:", juce::dontSendNotification);
    channelLabel->setColour (juce::Label::textColourId, OZPalette::dimText);
    addAndMakeVisible (*channelLabel);

    channelComboBox = std::make_unique<juce::ComboBox>();
    channelComboBox->setLookAndFeel (&channelComboLookAndFeel);
    // Registered before filling, so the selection fillChannelComboBox makes reaches
    // comboBoxChanged.
    channelComboBox->addListener (this);
    addAndMakeVisible (*channelComboBox);
    fillChannelComboBox();

    mappingsLabel = std::make_unique<juce::Label>();
    mappingsLabel->setText ("MIDI CC Mappings:", juce::dontSendNotification);
    mappingsLabel->setColour (juce::Label::textColourId, OZPalette::dimText);
    addAndMakeVisible (*mappingsLabel);

    resetMappingButton = std::make_unique<juce::TextButton> ("Reset");
    clearMappingButton = std::make_unique<juce::TextButton> ("Clear");

    for (auto* button : { resetMappingButton.get(), clearMappingButton.get() })
    {
        button->setLookAndFeel (&buttonLookAndFeel);
        addAndMakeVisible (*button);
    }

    resetMappingButton->onClick = [this]
    {
        // Maps action i to CC i+1, so the first action gets CC1.
        for (int i = 0; i < numRows; ++i)
            ccForAction.set (i, i + 1);

        // Listeners hear first; updateContent then reloads each visible row from ccForAction.
        sendMappingChanged();
        listBox->updateContent();
    };

    clearMappingButton->onClick = [this]
    {
        // 0 is the "-" item: no controller for any action.
        for (int i = 0; i < numRows; ++i)
            ccForAction.set (i, 0);

        sendMappingChanged();
        listBox->updateContent();
    };

    // Every action starts unmapped; rows read these values when first built.
    ccForAction.insertMultiple (0, 0, numRows);
}

OZMidiCCComponent::~OZMidiCCComponent()
{
    // Stops the channel box calling into a component being torn down.
    channelComboBox->removeListener (this);

    // The rows and the children go before the looks they use.
    listBox.reset();
    channelComboBox.reset();
    channelLabel.reset();
    mappingsLabel.reset();
    resetMappingButton.reset();
    clearMappingButton.reset();
}

void OZMidiCCComponent::fillChannelComboBox()
{
    // ID 1 is OMNI and ID n+1 is channel n, so listeners receive 1 for OMNI and 2 to 17 for
    // channels 1 to 16.
    channelComboBox->addItem ("OMNI", 1);

    for (int channel = 1; channel <= 16; ++channel)
        channelComboBox->addItem (juce::String (channel), channel + 1);

    // Delivered asynchronously: whoever listens by then hears the channel selected at that moment.
    channelComboBox->setSelectedId (1, juce::sendNotification);
}

void OZMidiCCComponent::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZMidiCCComponent::sendMappingChanged()
{
    // Listeners always get the whole mapping, not just the row that changed.
    OZListenerWalk::callLastToFirst (listeners, [this] (Listener& l) { l.ccMappingChanged (ccForAction); });
}

void OZMidiCCComponent::comboBoxChanged (juce::ComboBox* box)
{
    // The channel box is told apart by pointer; every other box belongs to a row and is identified
    // by its ID.
    if (box == channelComboBox.get())
    {
        const auto id = box->getSelectedId();
        OZListenerWalk::callLastToFirst (listeners, [id] (Listener& l) { l.midiChannelChanged (id); });
        return;
    }

    const auto row = rowFromComponentID (box->getComponentID());

    // Rejects IDs naming no row, and rows for which the list box holds no ItemCC.
    if (row < 0 || row >= numRows ||
        dynamic_cast<ItemCC*> (listBox->getComponentForRowNumber (row)) == nullptr)
        return;

    // Item ID minus one is the controller: picking "CC5" (ID 6) stores 5.
    ccForAction.set (row, box->getSelectedId() - 1);
    sendMappingChanged();
    listBox->updateContent();
}

int OZMidiCCComponent::getNumRows()
{
    return numRows;
}

// Rows are whole components, so nothing is painted here.
void OZMidiCCComponent::paintListBoxItem (int, juce::Graphics&, int, int, bool) {}

juce::Component* OZMidiCCComponent::refreshComponentForRow (int rowNumber, bool,
                                                            juce::Component* existingComponentToUpdate)
{
    // Null when there is nothing to reuse or the reused component is not an ItemCC.
    auto* item = dynamic_cast<ItemCC*> (existingComponentToUpdate);

    // Rows past the end get no component: the old one is unhooked, deleted and nullptr returned.
    if (rowNumber < 0 || rowNumber >= numRows)
    {
        if (item != nullptr)
            item->ccComboBox->removeListener (this);

        // The list box hands over the component it passes and owns the one returned, so a
        // component not reused is deleted here.
        delete existingComponentToUpdate;
        return nullptr;
    }

    if (item == nullptr)
    {
        delete existingComponentToUpdate;
        // A new row's box registers once; reused rows keep that registration.
        item = new ItemCC();
        item->ccComboBox->addListener (this);
    }

    item->actionLabel->setText (actionNames[rowNumber], juce::dontSendNotification);

    // Tagged on every refresh: the list box reuses row components for other rows as it scrolls.
    item->ccComboBox->setComponentID (juce::String (rowNumber));
    item->ccComboBox->setSelectedId (ccForAction[rowNumber] + 1, juce::dontSendNotification);
    return item;
}

void OZMidiCCComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto width = w - percentOf (0.05f, w);
    // standaloneLayout moves the card behind the list: 22% to 99% of the height, else 17.4% to
    // 98.4%, leaving 5% free at the right.
    const auto y = standaloneLayout ? percentOf (0.22f, h) : percentOf (0.174f, h);
    const auto height = standaloneLayout ? percentOf (0.77f, h) : percentOf (0.81f, h);

    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (0.0f, (float) y, (float) width, (float) height, 0.02f * (float) width);
}

void OZMidiCCComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Label fonts are 4.8% of the height in the standalone layout, 2.2% otherwise.
    const auto labelFont = getSemiBoldFont ((float) percentOf (standaloneLayout ? 0.048f : 0.022f, h), 0.1f);
    channelLabel->setFont (labelFont);
    mappingsLabel->setFont (labelFont);

    // Standalone puts the label and box on one line with the box to the right; otherwise the box
    // sits below the label, full width less 5%.
    if (standaloneLayout)
    {
        channelLabel->setBounds (0, percentOf (0.03f, h), w, percentOf (0.04f, h));
        channelComboBox->setBounds (percentOf (0.413f, w), 0, w - percentOf (0.46f, w), percentOf (0.1f, h));
    }
    else
    {
        channelLabel->setBounds (0, 0, w, percentOf (0.04f, h));
        channelComboBox->setBounds (0, percentOf (0.04f, h), w - percentOf (0.05f, w), percentOf (0.05f, h));
    }

    // Placed from the channel box's bottom, so it follows either layout.
    mappingsLabel->setBounds (0, channelComboBox->getBottom() + percentOf (0.01f, h), percentOf (0.42f, w),
                              percentOf (0.1f, h));

    if (standaloneLayout)
        resetMappingButton->setBounds (channelComboBox->getX(), mappingsLabel->getY() + percentOf (0.01f, h),
                                       percentOf (0.265f, w), percentOf (0.1f, h));
    else
        resetMappingButton->setBounds (percentOf (0.42f, w), mappingsLabel->getY() + percentOf (0.02f, h),
                                       percentOf (0.265f, w), percentOf (0.05f, h));

    // Same size as Reset, 1% of the width to its right.
    clearMappingButton->setBounds (resetMappingButton->getRight() + percentOf (0.01f, w),
                                   resetMappingButton->getY(), resetMappingButton->getWidth(),
                                   resetMappingButton->getHeight());

    if (standaloneLayout)
        listBox->setBounds (0, clearMappingButton->getBottom() + percentOf (0.02f, h),
                            w - percentOf (0.05f, w), percentOf (0.75f, h));
    else
        listBox->setBounds (0, clearMappingButton->getBottom() + percentOf (0.01f, h),
                            w - percentOf (0.05f, w), percentOf (0.8f, h));

    // Floored at 1, since a small height truncates to 0; h = 500 gives 42 standalone and 20
    // otherwise.
    const auto rowHeight = juce::jmax (1, percentOf (standaloneLayout ? 0.085f : 0.04f, h));
    listBox->setRowHeight (rowHeight);
    // One vertical scroll step moves one row; horizontal steps are 20 pixels.
    listBox->getViewport()->setSingleStepSizes (20, rowHeight);
    // Rebuilds the rows at the new height.
    listBox->updateContent();
}
