/*
 * Tests that the editor keeps its preset list, its fast slots and the state's preset children in
 * step. A table of PresetCase rows drives one parameterised test. Each row acts on a fresh
 * PresetsWindow, checks the list names, the decoded child types and the root properties, and then
 * runs the fixture's invariants. Further tests cover listing at opening, the property order of a
 * saved preset, loads whose second half runs 50 ms later, removals, repair of stored slot counts,
 * and round trips through state blocks and a restore made on a host thread.
 */
#include "EditorPresetsTestFixture.h"

#include <thread>

namespace
{
using testing_helpers::pumpMessages;
// Points to the fixture's static member, so the tests below call runDeferredCalls() bare, the same
// way they call pumpMessages.
constexpr auto runDeferredCalls = &PresetsWindow::runDeferredCalls;

//==============================================================================
// Each row: what the user does on a fresh window, then the list, the preset children and the
// root properties that must follow.

struct PresetCase
{
    // Used as the test's name; the instantiation keeps only its letters and digits.
    const char* name;
    std::function<void (PresetsWindow&)> act;
    std::vector<std::string> rows;
    // The preset children's types decoded back into names, so an encoded name such as "my bass"
    // compares as typed.
    std::vector<std::string> childTypes;
    // Each key is compared to the state's root property by var equality; keys not listed here are
    // left to expectInvariants.
    std::vector<std::pair<std::string, juce::var>> rootKeys;
};

// Plus button k makes a preset named "Preset_" followed by k + 1, held in slot k; for example,
// plusButtons[4] gives "Preset_5" in slot 4. A panel save leaves the row without a slot, which is
// -1.
const std::vector<PresetCase> presetCases {
    { "save Bass from the panel",
      [] (PresetsWindow& w) { w.saveFromPanel ("Bass"); },
      { "Bass" },
      { "Bass" },
      { { "ComboBoxFastArraySize", 1 }, { "FastPresetList0", -1 } } },

    { "plus of slot 5",
      [] (PresetsWindow& w) { w.click (*w.editor->presetsBottomPanel.plusButtons[4]); },
      { "Preset_5" },
      { "Preset_5" },
      { { "ComboBoxFastArraySize", 1 },
        { "FastPresetList0", 4 },
        { "fastPresetState4", true },
        { "fastPresetState3", false },
        { "fastPresetNameAssigned4", "Preset_5" } } },

    { "the same name saved twice replaces the preset in place",
      [] (PresetsWindow& w)
      {
          w.saveFromPanel ("Bass");
          // Changes the preset's content between the two saves, so the second save has new data
          // yet must still leave one row and one child.
          w.setFader (0, 0.25f);
          w.saveFromPanel ("Bass");
      },
      { "Bass" },
      { "Bass" },
      { { "ComboBoxFastArraySize", 1 }, { "FastPresetList0", -1 } } },

    { "a fast preset made twice in one slot stays one preset",
      [] (PresetsWindow& w)
      {
          w.click (*w.editor->presetsBottomPanel.plusButtons[4]);
          // Takes the slot away, so the second plus click on slot 4 makes "Preset_5" again, and
          // that preset must replace the first rather than add a duplicate.
          w.list().assignFastSlot (0, -1);
          w.click (*w.editor->presetsBottomPanel.plusButtons[4]);
      },
      { "Preset_5" },
      { "Preset_5" },
      { { "ComboBoxFastArraySize", 1 }, { "FastPresetList0", 4 }, { "fastPresetState4", true } } },

    { "a panel save of a fast preset's name keeps its slot",
      [] (PresetsWindow& w)
      {
          w.click (*w.editor->presetsBottomPanel.plusButtons[2]);
          // Saving under the fast preset's name replaces the preset and leaves FastPresetList0 at
          // 2.
          w.saveFromPanel ("Preset_3");
      },
      { "Preset_3" },
      { "Preset_3" },
      { { "ComboBoxFastArraySize", 1 }, { "FastPresetList0", 2 }, { "fastPresetState2", true } } },

    { "moving a row from slot 3 to slot 7",
      [] (PresetsWindow& w)
      {
          w.click (*w.editor->presetsBottomPanel.plusButtons[2]);
          // Moves row 0 to slot 6. The expected keys show that fastPresetState2 goes false while
          // fastPresetNameAssigned2 still reads "Preset_3".
          w.list().assignFastSlot (0, 6);
      },
      { "Preset_3" },
      { "Preset_3" },
      { { "FastPresetList0", 6 },
        { "fastPresetState2", false },
        { "fastPresetState6", true },
        { "fastPresetNameAssigned2", "Preset_3" },
        { "fastPresetNameAssigned6", "Preset_3" } } },

    { "removing row 0 of two",
      [] (PresetsWindow& w)
      {
          w.saveFromPanel ("A");
          w.list().assignFastSlot (0, 2);
          w.saveFromPanel ("B");
          // Removes "A" along with its slot 2; "B", saved without a slot, becomes row 0 with
          // FastPresetList0 at -1.
          w.list().removeRow (0);
      },
      { "B" },
      { "B" },
      { { "ComboBoxFastArraySize", 1 }, { "FastPresetList0", -1 }, { "fastPresetState2", false } } },

    { "names that XML cannot hold, and PARAM, are stored encoded",
      [] (PresetsWindow& w)
      {
          // Both names go through PresetNameCodec; presetChildNames decodes them, so the expected
          // child types equal the names.
          w.saveFromPanel ("PARAM");
          w.saveFromPanel ("my bass");
      },
      { "PARAM", "my bass" },
      { "PARAM", "my bass" },
      { { "ComboBoxFastArraySize", 2 } } },
};

class PresetActions : public ::testing::TestWithParam<PresetCase>
{
};

TEST_P (PresetActions, ListChildrenAndBookkeepingFollow)
{
    const auto& c = GetParam();
    // The fixture's constructor has already drained the deferred list reading, so each case starts
    // on a window whose list is loaded.
    PresetsWindow w;
    c.act (w);

    EXPECT_EQ (w.rowNames(), c.rows);
    EXPECT_EQ (w.presetChildNames(), c.childTypes);

    for (const auto& [key, value] : c.rootKeys)
        EXPECT_EQ (w.state().getProperty (juce::Identifier (key)), value) << key;

    // Beyond the case's own keys, this checks the row, child and slot bookkeeping, and that a
    // state block reads back with the same number of children.
    w.expectInvariants();
}

INSTANTIATE_TEST_SUITE_P (Editor, PresetActions, ::testing::ValuesIn (presetCases),
                          [] (const auto& p)
                          {
                              // gtest parameter names must hold only letters, digits and
                              // underscores, so "plus of slot 5" becomes "plusofslot5".
                              juce::String n (p.param.name);

                              return n
                                  .retainCharacters (
                                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                  .toStdString();
                          });

// The window reads the list 50 ms after it opens; a preset saved before then is in the state
// already and must not be listed a second time.
TEST (EditorPresetsOpening, APresetSavedBeforeTheListIsReadIsListedOnce)
{
    TorvaneAudioProcessor processor;
    {
        TorvaneAudioProcessorEditor editor (processor);
        editor.presetsPanel.nameEditor->setText ("Bass", false);
        editor.presetsPanel.saveButton->triggerClick();
        // The short pump delivers the posted save click while the 50 ms list reading is still
        // pending, so this row can only come from the save.
        pumpMessages (5);
        ASSERT_EQ (editor.presetsPanel.presetRows.names, juce::StringArray ("Bass"));

        // Now the deferred list reading runs. It finds "Bass" already in the state and must not
        // add a second row.
        runDeferredCalls();
        EXPECT_EQ (editor.presetsPanel.presetRows.names, juce::StringArray ("Bass"));
        EXPECT_EQ (editor.presetsPanel.presetRows.rows.size(), (size_t) 1);
    }
    // Drains the calls that the closed editor left pending before the processor goes out of scope.
    runDeferredCalls();
}

//==============================================================================
TEST (EditorPresets, SaveWritesThePresetPropertiesInTheirOrder)
{
    PresetsWindow w;
    w.setFader (3, 0.75f);
    w.editor->fadersTable.faders[5]->locked = true;
    w.editor->dotsComponent.dots[7]->muted = true;
    w.saveFromPanel ("Bass");

    // Child 12 is the first preset, because the 12 parameter children come ahead of the presets.
    const auto child = w.state().getChild (12);
    ASSERT_TRUE (child.hasType ("Bass"));

    // 64 steps of three, the 34 mapped controllers, the channel, 13 controls: as many as the
    // state reader's bounds count for a preset.
    ASSERT_EQ (child.getNumProperties(), 64 * 3 + 34 + 1 + 13);
    EXPECT_EQ (child.getNumProperties(), StateKeys::numPresetKeys);
    EXPECT_EQ (child.getPropertyName (0).toString(), "fader0");
    EXPECT_EQ (child.getPropertyName (1).toString(), "lock0");
    EXPECT_EQ (child.getPropertyName (2).toString(), "dots0");
    // Index 192 comes right after the 64 triples at 0 to 191. Index 226, which is 192 + 34, holds
    // the channel, and 227 opens the 13 controls that end with loopMax.
    EXPECT_EQ (child.getPropertyName (192).toString(), "CCstates0");
    EXPECT_EQ (child.getPropertyName (226).toString(), "comboChannelChangeSelector");
    EXPECT_EQ (child.getPropertyName (227).toString(), "filterRange");
    EXPECT_EQ (child.getPropertyName (child.getNumProperties() - 1).toString(), "loopMax");

    EXPECT_FLOAT_EQ ((float) (double) child.getProperty ("fader3"), 0.75f);
    EXPECT_TRUE ((bool) child.getProperty ("lock5"));
    EXPECT_TRUE ((bool) child.getProperty ("dots7"));

    // The parameter children are untouched and the preset is not undoable.
    EXPECT_FALSE (w.processor->undoManager.canUndo());
}

TEST (EditorPresets, ANumberedButtonRecordsTheRadioStatesThenLoadsItsPreset)
{
    PresetsWindow w;
    w.setFader (0, 0.1f);
    // Slot 4 stores fader 0 at 0.1 and slot 1 stores it at 0.9, so fader 0's value after the load
    // shows which preset came back.
    w.click (*w.editor->presetsBottomPanel.plusButtons[4]);
    w.setFader (0, 0.9f);
    w.click (*w.editor->presetsBottomPanel.plusButtons[1]);

    w.click (*w.editor->presetsBottomPanel.numberButtons[4]);

    // Only slot 4's selected flag is true, so clicking a numbered button writes all 16 radio
    // states to the state.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ ((bool) w.state().getProperty (StateKeys::fastPresetIsSelected (k)), k == 4) << k;

    EXPECT_FLOAT_EQ (w.editor->fadersTable.faders[0]->value, 0.1f);
    EXPECT_TRUE (w.editor->presetsBottomPanel.numberButtons[4]->getToggleState());
    EXPECT_FALSE (w.editor->presetsBottomPanel.numberButtons[1]->getToggleState());
}

TEST (EditorPresets, DoubleClickOnARowWithoutSlotSwitchesEveryNumberedButtonOff)
{
    PresetsWindow w;
    w.saveFromPanel ("Bass");
    w.click (*w.editor->presetsBottomPanel.plusButtons[2]);
    ASSERT_TRUE (w.editor->presetsBottomPanel.numberButtons[2]->getToggleState());

    // -1 means the row has no slot, so numbered button 2, which the plus click switched on, must
    // go off.
    w.editor->doubleClickOnRowLoadPreset ("Bass", -1);

    for (auto& b : w.editor->presetsBottomPanel.numberButtons)
        EXPECT_FALSE (b->getToggleState());
}

TEST (EditorPresets, LoadSetsTheControlsAtOnceAndTheLoopRange50msLaterInThreeUndoSteps)
{
    PresetsWindow w;
    auto& e = *w.editor;
    e.sequenceLengthControl.slider->setValue (8, juce::sendNotificationSync);
    e.loopRangeSlider.slider->setMinAndMaxValues (2, 6, juce::dontSendNotification);
    w.setFader (1, 0.3f);
    e.dotsComponent.dots[1]->muted = true;
    e.ccStates.set (5, 77); // the preset carries a mapping that must not come back
    w.saveFromPanel ("Short");

    // Other settings, in the controls and in the state, before loading.
    e.sequenceLengthControl.slider->setValue (20, juce::sendNotificationSync);
    e.loopRangeSlider.slider->setMinAndMaxValues (0, 10, juce::dontSendNotification);
    w.setFader (1, 0.8f);
    e.dotsComponent.dots[1]->muted = false;
    {
        // These values are written to the state apart from the controls, so the checks after the
        // load can tell what the load wrote from what the tree already held.
        auto s = w.state();
        s.setProperty ("fader1", 0.8, nullptr);
        s.setProperty ("dots1", false, nullptr);
        s.setProperty (StateKeys::loopRangeMin, 0, nullptr);
        s.setProperty (StateKeys::loopRangeMax, 10, nullptr);
        s.setProperty ("CCstates5", 99, nullptr);
        s.setProperty ("comboChannelChangeSelector", 3, nullptr);
    }
    runDeferredCalls();
    // Drains the deferred calls and then clears the history, so that the three undo steps counted
    // below come from the load alone.
    w.processor->undoManager.clearUndoHistory();

    e.doubleClickOnRowLoadPreset ("Short", -1);
    EXPECT_EQ (e.sequenceLengthControl.slider->getValue(), 8.0);
    EXPECT_FLOAT_EQ (e.fadersTable.faders[1]->value, 0.3f);
    EXPECT_TRUE (e.dotsComponent.dots[1]->muted);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 0) << "the loop waits 50 ms";

    // The second half now writes the preset's loop range of 2 to 6, and the state's fader1 and
    // dots1 match the preset.
    runDeferredCalls();
    EXPECT_EQ (e.loopRangeSlider.slider->getMinValue(), 2.0);
    EXPECT_EQ (e.loopRangeSlider.slider->getMaxValue(), 6.0);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 2);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMax), 6);
    EXPECT_FLOAT_EQ ((float) (double) w.state().getProperty ("fader1"), 0.3f);
    EXPECT_TRUE ((bool) w.state().getProperty ("dots1"));

    // The mapping and channel stay as they were.
    EXPECT_EQ ((int) w.state().getProperty ("CCstates5"), 99);
    EXPECT_EQ ((int) w.state().getProperty ("comboChannelChangeSelector"), 3);

    // Undo takes back the dots, then the levels, then the loop range.
    auto undo = [&]
    {
        const juce::ScopedLock lock (w.processor->getStateLock());
        w.processor->undoManager.undo();
    };
    // The first undo takes back only dots1; fader1 still reads 0.3.
    undo();
    EXPECT_FALSE ((bool) w.state().getProperty ("dots1"));
    EXPECT_FLOAT_EQ ((float) (double) w.state().getProperty ("fader1"), 0.3f);
    // The levels step restores 0.8 but leaves the loop at 2, so the loop range is the earliest of
    // the three steps and is undone last.
    undo();
    EXPECT_FLOAT_EQ ((float) (double) w.state().getProperty ("fader1"), 0.8f);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 2);
    undo();
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 0);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMax), 10);
}

TEST (EditorPresets, LoadingANameWithoutPresetDoesNothing)
{
    PresetsWindow w;
    w.saveFromPanel ("Bass");
    w.click (*w.editor->presetsBottomPanel.plusButtons[2]);
    w.state().setProperty (StateKeys::loopRangeMin, 4, nullptr);
    w.state().setProperty (StateKeys::loopRangeMax, 9, nullptr);
    w.setFader (0, 0.42f);

    // A stale row, an empty slot name, a child that someone else appended without the preset's
    // properties: none of them may hand the processor an empty loop.
    w.state().appendChild (juce::ValueTree ("Foreign"), nullptr);

    // "Nope" has no row or child, the empty name matches no slot's preset, and "Foreign" is a
    // child without the preset's properties. Each one must leave the loop at 4 to 9, fader 0 at
    // 0.42 and slot 2's button on.
    for (const char* name : { "Nope", "", "Foreign" })
    {
        w.editor->doubleClickOnRowLoadPreset (name, -1);
        // Drains any deferred second half, which would otherwise run after the checks and could
        // write the loop range unseen.
        runDeferredCalls();
        EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 4) << name;
        EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMax), 9) << name;
        EXPECT_FLOAT_EQ (w.editor->fadersTable.faders[0]->value, 0.42f) << name;
        EXPECT_TRUE (w.editor->presetsBottomPanel.numberButtons[2]->getToggleState()) << name;
    }
}

TEST (EditorPresets, APresetRemovedWithin50msOfItsLoadLeavesTheLoopAlone)
{
    PresetsWindow w;
    w.saveFromPanel ("Bass");
    w.state().setProperty (StateKeys::loopRangeMin, 4, nullptr);
    w.state().setProperty (StateKeys::loopRangeMax, 9, nullptr);

    w.editor->doubleClickOnRowLoadPreset ("Bass", -1);
    // The row is removed before the 50 ms second half runs, so the deferred step finds no preset
    // and must keep the loop at 4 to 9.
    w.list().removeRow (0);
    runDeferredCalls();

    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 4);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMax), 9);
}

TEST (EditorPresets, ClosingTheWindowWithin50msRunsNoDeferredStep)
{
    PresetsWindow w;
    w.editor->loopRangeSlider.slider->setMinAndMaxValues (2, 6, juce::dontSendNotification);
    w.setFader (1, 0.3f);
    w.editor->dotsComponent.dots[1]->muted = true;
    w.saveFromPanel ("Bass");
    w.state().setProperty (StateKeys::loopRangeMin, 4, nullptr);
    w.state().setProperty (StateKeys::loopRangeMax, 9, nullptr);
    w.state().setProperty (StateKeys::fader (1), 0.8, nullptr);
    w.state().setProperty (StateKeys::dots (1), false, nullptr);

    // The load's second half writes the preset's loop range, levels and dots 50 ms later; the
    // window closes before it runs.
    w.editor->doubleClickOnRowLoadPreset ("Bass", -1);
    // Records the levels, locks, dots and loop while the second half is pending; after the window
    // closes, the state must still match this record.
    const auto pending = w.stepsInState();
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 4) << "the second half is pending";
    EXPECT_FLOAT_EQ ((float) (double) w.state().getProperty (StateKeys::fader (1)), 0.8f);
    // Closing the window here, inside the 50 ms, must drop the load's pending second half.
    w.editor.reset();

    // A window opened and closed at once leaves its first reading of the list pending too.
    w.editor = std::make_unique<TorvaneAudioProcessorEditor> (*w.processor);
    EXPECT_TRUE (w.list().names.isEmpty()) << "the list is read 50 ms after the window opens";
    // This window closes before its list reading runs, so the drain below must not let that step
    // write into the state either.
    w.editor.reset();
    runDeferredCalls();

    EXPECT_EQ (w.stepsInState(), pending) << "a deferred step of a closed window wrote the state";
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 4);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMax), 9);

    // The same load in a window that stays open does write them: the state shows a step that runs.
    w.editor = std::make_unique<TorvaneAudioProcessorEditor> (*w.processor);
    // Lets this window's list reading finish before the load, as in normal use.
    runDeferredCalls();
    w.editor->doubleClickOnRowLoadPreset ("Bass", -1);
    runDeferredCalls();
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 2);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMax), 6);
    EXPECT_FLOAT_EQ ((float) (double) w.state().getProperty (StateKeys::fader (1)), 0.3f);
}

//==============================================================================
// A removal only ever takes the child that belongs to the row.
TEST (EditorPresets, ARemovalNeverTakesAnotherPresetOrAParameterChild)
{
    PresetsWindow w;
    w.saveFromPanel ("A");
    w.saveFromPanel ("B");

    // The tree changes behind the list's back: the children now sit in the other order.
    {
        auto s = w.state();
        // Moves child 13, "B", to index 12, so the list's row 0, "A", no longer matches child 12
        // by position.
        s.moveChild (13, 12, nullptr);
    }
    w.list().removeRow (0); // row 0 is "A", child 12 is now "B"

    // Both presets remain. Child 12 is "B", not row 0's "A", so the removal takes nothing, and the
    // 12 parameter children stay as they were.
    EXPECT_EQ (w.presetChildNames(), (std::vector<std::string> { "B", "A" }));
    EXPECT_EQ (w.parameterChildren(), 12);
}

//==============================================================================
struct SlotCountCase
{
    const char* name;
    // Written to ComboBoxFastArraySize; it may disagree with the length of storedSlots.
    int storedCount;
    std::vector<int> storedSlots;
    // The slots the editor must list for the three children A, B and C, one entry per row.
    std::vector<int> expected;
};

class StoredSlotCount : public ::testing::TestWithParam<SlotCountCase>
{
};

TEST_P (StoredSlotCount, ThereIsOneSlotEntryPerRow)
{
    const auto& c = GetParam();
    TorvaneAudioProcessor processor;
    auto s = processor.parameters.state;

    // Three bare preset children, each with only loopMin and loopMax, are appended after the
    // parameter children, so the editor lists three rows.
    for (const char* n : { "A", "B", "C" })
        s.appendChild (
            juce::ValueTree (n).setProperty ("loopMin", 0.0, nullptr).setProperty ("loopMax", 8.0, nullptr),
            nullptr);

    s.setProperty ("ComboBoxFastArraySize", c.storedCount, nullptr);

    for (int i = 0; i < (int) c.storedSlots.size(); ++i)
        s.setProperty (StateKeys::fastPresetList (i), c.storedSlots[(size_t) i], nullptr);

    {
        TorvaneAudioProcessorEditor editor (processor);
        runDeferredCalls();

        const auto& slots = editor.presetsPanel.presetRows.fastSlots;
        EXPECT_EQ (std::vector<int> (slots.begin(), slots.end()), c.expected);
        EXPECT_EQ (editor.presetsPanel.presetRows.names.size(), 3);
    }
    runDeferredCalls();
}

// Worked cases: "long" keeps only the first three of its five entries. "outOfRange" turns 16 and
// -7 into -1, since slots run from 0 to 15. "heldTwice" keeps slot 4 on the first row and gives
// the second row -1.
INSTANTIATE_TEST_SUITE_P (Editor, StoredSlotCount,
                          ::testing::Values (SlotCountCase { "missing", 0, {}, { -1, -1, -1 } },
                                             SlotCountCase { "short", 1, { 5 }, { 5, -1, -1 } },
                                             SlotCountCase { "long", 5, { 1, 2, 3, 4, 5 }, { 1, 2, 3 } },
                                             SlotCountCase { "outOfRange", 3, { 16, -7, 2 }, { -1, -1, 2 } },
                                             SlotCountCase { "heldTwice", 3, { 4, 4, 1 }, { 4, -1, 1 } }),
                          [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
// Presets live in the state: a new window on a restored state shows the same list and bar.

TEST (EditorPresets, ListSlotsAndAPresetSurviveTheStateBlock)
{
    juce::MemoryBlock block;
    std::vector<std::string> rows;
    std::vector<int> slots;
    {
        PresetsWindow w;
        w.setFader (2, 0.6f);
        w.saveFromPanel ("my bass");
        w.saveFromPanel ("PARAM");
        // Makes "Preset_7" in slot 6, after which row 0, "my bass", takes slot 10. These two slots
        // are the numbered buttons that must show after the restore.
        w.click (*w.editor->presetsBottomPanel.plusButtons[6]);
        w.list().assignFastSlot (0, 10);
        rows = w.rowNames();
        slots = w.slotList();
        w.processor->getStateInformation (block);
    }

    // The state is restored from the block before the new editor opens, so the list is read from
    // the restored tree.
    PresetsWindow restored (&block);
    EXPECT_EQ (restored.rowNames(), rows);
    EXPECT_EQ (restored.slotList(), slots);
    EXPECT_EQ (restored.parameterChildren(), 12);

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (restored.editor->presetsBottomPanel.numberButtons[(size_t) k]->isVisible(),
                   k == 6 || k == 10)
            << k;

    EXPECT_EQ (restored.editor->fastPresetNames[10], "my bass");

    restored.setFader (2, 0.0f);
    // Loading by slot 10 brings fader 2 back to 0.6 at once; the deferred half is drained before
    // the invariants are checked.
    restored.editor->doubleClickOnRowLoadPreset ("my bass", 10);
    EXPECT_FLOAT_EQ (restored.editor->fadersTable.faders[2]->value, 0.6f);
    runDeferredCalls();
    restored.expectInvariants();
}

TEST (EditorPresets, AStateRestoredWhileTheWindowIsOpenIsReadAgain)
{
    juce::MemoryBlock other;
    {
        PresetsWindow w;
        w.saveFromPanel ("Lead");
        w.click (*w.editor->presetsBottomPanel.plusButtons[3]);
        w.processor->getStateInformation (other);
    }

    PresetsWindow w;
    w.saveFromPanel ("Bass");
    w.click (*w.editor->presetsBottomPanel.plusButtons[0]);

    // A host restores on its own thread.
    std::thread host ([&] { w.processor->setStateInformation (other.getData(), (int) other.getSize()); });
    host.join();
    const std::vector<std::string> restoredRows { "Lead", "Preset_4" };
    // The restore reaches the window's list through messages, so the test pumps until the rows
    // match, giving up after 10000.
    testing_helpers::pumpUntil ([&] { return w.rowNames() == restoredRows; }, 10000);
    runDeferredCalls();

    EXPECT_EQ (w.rowNames(), restoredRows);
    // Slot 0 held "Bass" before the restore; the restored state frees it and holds slot 3 for
    // "Preset_4".
    EXPECT_FALSE (w.editor->presetsBottomPanel.numberButtons[0]->isVisible());
    EXPECT_TRUE (w.editor->presetsBottomPanel.plusButtons[0]->isVisible());
    EXPECT_TRUE (w.editor->presetsBottomPanel.numberButtons[3]->isVisible());
    w.expectInvariants();

    // And a removal after it takes the right child.
    w.list().removeRow (0);
    // Removing row 0, "Lead", leaves only Preset_4's child, which shows the rows were matched to
    // the restored children.
    EXPECT_EQ (w.presetChildNames(), (std::vector<std::string> { "Preset_4" }));
}
} // namespace
