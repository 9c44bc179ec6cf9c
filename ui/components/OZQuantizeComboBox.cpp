/*
 * Lists the eleven note values from 1/2 to 1/64 as ids 1 to 11 in order, styles the box, and sizes
 * it to this component.
 */
#include "OZQuantizeComboBox.h"

OZQuantizeComboBox::OZQuantizeComboBox()
    : comboBox (std::make_unique<juce::ComboBox>())
{
    addAndMakeVisible (*comboBox);
    comboBox->setLookAndFeel (&comboLAF);

    int id = 1;

    for (const auto* text :
         { "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64" })
        comboBox->addItem (text, id++);

    // Index 7 is "1/16T", which has id 8; the change is announced asynchronously.
    comboBox->setSelectedItemIndex (7, juce::sendNotificationAsync);
}

OZQuantizeComboBox::~OZQuantizeComboBox()
{
    comboBox->setLookAndFeel (nullptr);
}

void OZQuantizeComboBox::resized()
{
    comboBox->setBounds (getLocalBounds());
}
