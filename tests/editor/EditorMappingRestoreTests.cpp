#include "EditorPresetsTestFixture.h"

namespace
{
using testing_helpers::pumpMessages;

/** Row r of the mapping table, as the list shows it. */
ItemCC* tableRow (OZMidiCCComponent& table, int row)
{
    return dynamic_cast<ItemCC*> (table.listBox->getComponentForRowNumber (row));
}

TEST (EditorMappingRestore, AnEditMadeBeforeTheWindowReadsARestoredStateKeepsTheRestoredRows)
{
    PresetsWindow w;
    auto& table = w.editor->settingsPanelForPlugIn.midiCCComponent;
    ASSERT_EQ (table.ccForAction[3], 4) << "the default mapping";

    // A project with action i on controller 60 + i; the window reads it on its next message.
    auto xml = w.state().createXml();

    for (int i = 0; i < 34; ++i)
        xml->setAttribute (StateKeys::ccStates (i), 60 + i);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    w.processor->setStateInformation (block.getData(), (int) block.getSize());

    // Still showing the old mapping, the user picks controller 9 for "Type Of Filter".
    auto* row = tableRow (table, 3);
    ASSERT_NE (row, nullptr);
    row->ccComboBox->setSelectedId (9 + 1, juce::sendNotificationSync);

    EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (3)), 9);

    for (int i = 0; i < 34; ++i)
    {
        if (i != 3)
        {
            EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (i)), 60 + i) << "row " << i;
        }
    }

    // And the table shows what the state holds.
    pumpMessages (50);

    for (int i = 0; i < 34; ++i)
        EXPECT_EQ (table.ccForAction[i], (int) w.state().getProperty (StateKeys::ccStates (i)))
            << "row " << i;
}
} // namespace
