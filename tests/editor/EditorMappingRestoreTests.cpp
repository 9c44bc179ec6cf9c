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

//==============================================================================
// A host restores a damaged or hand-edited project while the window is open. Every number in a
// restored state is text; the window must read it as the processor reads it and show what the
// processor then does. JUCE's own conversions read a number beyond the int range as another one
// (its text-to-int goes through atoi: "4294967303" reads as 7), overflow in its reader of
// exponents ("1e99999999999"), and give levels outside 0..1; and a controller number the table is
// handed must leave room for the table's own "+ 1".

namespace
{
using testing_helpers::pumpUntil;

struct DamagedValue
{
    const char* label;
    const char* key;
    const char* text;
    /** What the window must show, given the processor that restored the value. */
    std::function<void (PresetsWindow&)> check;
};

void PrintTo (const DamagedValue& value, std::ostream* os)
{
    *os << value.key << "=\"" << value.text << "\"";
}

/** The table shows the controller the processor answers to for the action, or none at all: in
    the numbers it holds and in the action's row on the screen. */
auto showsTheControllerOfAction (int action)
{
    return [action] (PresetsWindow& w)
    {
        auto& table = w.editor->settingsPanelForPlugIn.midiCCComponent;
        const auto answered = w.processor->getAudioStateView().getControllerForAction (action);
        const auto shown = table.ccForAction[action];
        table.listBox->scrollToEnsureRowIsOnscreen (action);
        auto* row = tableRow (table, action);
        ASSERT_NE (row, nullptr) << "the action's row is not in the list";

        // The row's box: item id = controller + 1, "-" (id 1) for controller 0, 0 for no item.
        const auto rowShows = row->ccComboBox->getSelectedId() - 1;

        if (juce::isPositiveAndBelow (answered, 128))
        {
            EXPECT_EQ (shown, answered);
            EXPECT_EQ (rowShows, answered);
        }
        else
        {
            EXPECT_FALSE (juce::isPositiveAndBelow (shown, 128))
                << "shows controller " << shown << "; the processor answers to " << answered;
            EXPECT_LE (rowShows, 0) << "the row shows controller " << rowShows;
        }
    };
}

/** The channel box shows the channel the processor listens to. */
void showsTheChannelListenedTo (PresetsWindow& w)
{
    const auto listened = w.processor->getAudioStateView().getChannelSelector();
    EXPECT_EQ (w.editor->settingsPanelForPlugIn.midiCCComponent.channelComboBox->getSelectedId(), listened);
    EXPECT_TRUE (listened >= 1 && listened <= 17) << listened;
}

auto showsTheLevelPlayedAt (int step)
{
    return [step] (PresetsWindow& w)
    {
        EXPECT_EQ (w.editor->fadersTable.faders[(size_t) step]->value,
                   w.processor->getAudioStateView().getFader (step));
    };
}

auto showsTheDotPlayedAt (int step)
{
    return [step] (PresetsWindow& w)
    {
        EXPECT_EQ (w.editor->dotsComponent.dots[(size_t) step]->muted,
                   w.processor->getAudioStateView().getDot (step));
    };
}

auto showsTheStepLocked (int step, bool locked)
{
    return [step, locked] (PresetsWindow& w)
    {
        EXPECT_EQ (w.editor->fadersTable.faders[(size_t) step]->locked, locked);
        EXPECT_EQ (w.editor->dotsComponent.dots[(size_t) step]->locked, locked);
    };
}

/** The one preset of the restored state ("Kept", on slot 2 unless the value says otherwise). */
auto listsThePresetOnSlot (int slot)
{
    return [slot] (PresetsWindow& w)
    {
        ASSERT_EQ (w.rowNames(), std::vector<std::string> { "Kept" });
        EXPECT_EQ (w.slotList(), std::vector<int> { slot });
    };
}

class EditorDamagedRestore : public ::testing::TestWithParam<DamagedValue>
{
};

TEST_P (EditorDamagedRestore, TheWindowReadsTheValueAsTheProcessorDoes)
{
    const auto& row = GetParam();
    PresetsWindow w;

    // The project: one preset on fast slot 2, step 63 at a level that tells when the window has
    // read the restored steps, and the damaged value.
    auto xml = w.state().createXml();
    auto* preset = xml->createNewChildElement ("Kept");
    preset->setAttribute (StateKeys::Preset::loopMin, 0.0);
    preset->setAttribute (StateKeys::Preset::loopMax, 32.0);
    xml->setAttribute (StateKeys::fastPresetCount, 1);
    xml->setAttribute (StateKeys::fastPresetList (0), 2);
    xml->setAttribute (StateKeys::fastPresetState (2), 1);
    xml->setAttribute (StateKeys::fader (63), 0.25);
    xml->setAttribute (row.key, row.text);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    w.processor->setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_EQ (w.state()[row.key].toString(), juce::String (row.text)) << "the state holds the text";

    ASSERT_TRUE (pumpUntil ([&] { return w.editor->fadersTable.faders[63]->value == 0.25f; }, 5000))
        << "the window never read the restored steps";
    PresetsWindow::runDeferredCalls();

    row.check (w);
}

const DamagedValue damagedValues[] {
    { "ControllerLowestInt", "CCstates4", "-2147483648", showsTheControllerOfAction (4) },
    { "ControllerHighestInt", "CCstates4", "2147483647", showsTheControllerOfAction (4) },
    { "ControllerMinusOne", "CCstates4", "-1", showsTheControllerOfAction (4) },
    { "ControllerNone", "CCstates4", "0", showsTheControllerOfAction (4) },
    { "ControllerHighest", "CCstates4", "127", showsTheControllerOfAction (4) },
    { "ControllerAboveHighest", "CCstates4", "128", showsTheControllerOfAction (4) },
    { "ControllerHighestIntOfTheLastAction", "CCstates33", "2147483647", showsTheControllerOfAction (33) },
    { "ControllerWrappingToSeven", "CCstates4", "4294967303", showsTheControllerOfAction (4) },
    { "ControllerBeyondInt", "CCstates4", "99999999999", showsTheControllerOfAction (4) },
    { "ControllerTextAfterDigits", "CCstates4", " 12abc", showsTheControllerOfAction (4) },
    { "ChannelLowestInt", "comboChannelChangeSelector", "-2147483648", showsTheChannelListenedTo },
    { "ChannelHighestInt", "comboChannelChangeSelector", "2147483647", showsTheChannelListenedTo },
    { "ChannelAboveSixteen", "comboChannelChangeSelector", "18", showsTheChannelListenedTo },
    { "ChannelWrappingToThree", "comboChannelChangeSelector", "4294967299", showsTheChannelListenedTo },
    { "ChannelSix", "comboChannelChangeSelector", "6", showsTheChannelListenedTo },
    { "LevelBeyondDouble", "fader5", "1e400", showsTheLevelPlayedAt (5) },
    { "LevelExponentTooLong", "fader5", "1e99999999999", showsTheLevelPlayedAt (5) },
    { "LevelAboveOne", "fader5", "2.5", showsTheLevelPlayedAt (5) },
    { "DotLowestInt", "dots5", "-2147483648", showsTheDotPlayedAt (5) },
    { "DotTextTrue", "dots5", "true", showsTheDotPlayedAt (5) },
    { "LockLowestInt", "lock5", "-2147483648", showsTheStepLocked (5, true) },
    { "LockWords", "lock5", "abc", showsTheStepLocked (5, false) },
    { "FastSlotLowestInt", "FastPresetList0", "-2147483648", listsThePresetOnSlot (-1) },
    { "FastSlotWrappingToFive", "FastPresetList0", "4294967301", listsThePresetOnSlot (-1) },
    { "FastSlotCountLowestInt", "ComboBoxFastArraySize", "-2147483648", listsThePresetOnSlot (-1) },
    { "FastSlotShownLowestInt", "fastPresetState2", "-2147483648", listsThePresetOnSlot (2) },
};

INSTANTIATE_TEST_SUITE_P (Editor, EditorDamagedRestore, ::testing::ValuesIn (damagedValues),
                          [] (const auto& p) { return std::string (p.param.label); });
} // namespace
