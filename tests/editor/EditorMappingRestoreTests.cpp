#include "EditorPresetsTestFixture.h"

namespace
{
using testing_helpers::pumpMessages;

juce::ComboBox* findComboBox (juce::Component& c)
{
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box;

    for (auto* child : c.getChildren())
        if (auto* box = findComboBox (*child))
            return box;

    return nullptr;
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
    auto* box = findComboBox (*table.listBox->getComponentForRowNumber (3));
    ASSERT_NE (box, nullptr);
    box->setSelectedId (9 + 1, juce::sendNotificationSync);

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
