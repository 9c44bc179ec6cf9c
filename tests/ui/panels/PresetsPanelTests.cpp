/*
 * Tests the presets panel. Parameterized gesture cases build the panel with given rows in a
 * desktop window and drive it with real clicks, key presses and combo popup choices. They then
 * compare the recorder's log with the expected calls and compare each displayed row's "name:combo
 * text" with the expected list. After every case, the panel's names and fastSlots bookkeeping is
 * checked against the displayed combo boxes. Further tests cover save reporting before close,
 * single-click selection, acting on rows after scrolling, geometry at the editor size and painted
 * colours.
 */
#include "LooksTestHelpers.h"
#include "PanelTestHelpers.h"
#include "ui/components/OZPresetsPanel.h"
#include "ui/lookandfeel/OZPalette.h"

#include <gtest/gtest.h>

#include <functional>

using panels_testing::CallLog;
using Calls = std::vector<std::string>;

namespace
{
// Logs each panel listener call as one line, holding the panel so the save line can record the row
// count at that moment.
struct PanelRecorder : OZPresetsPanel::Listener
{
    explicit PanelRecorder (OZPresetsPanel& p)
        : panel (p)
    {
    }

    void closePresetsPanel() override { log.add ("closePresetsPanel"); }
    // The expected "rows=4" after saving into three rows is how the tests check this.
    void savePreset (juce::String name) override
    {
        // The row must already be there when the editor hears of the save.
        log.add ("savePreset " + name + " rows=" + juce::String (panel.presetRows.getNumRows()));
    }
    void doubleClickOnRowLoadPreset (juce::String name, int slot) override
    {
        log.add ("load " + name + " " + juce::String (slot));
    }
    // Slots here are zero-based while combos show one-based: releasing Lead, which shows "3", logs
    // "released 1 2 kept".
    void fastPresetSlotReleased (int row, int slot, bool removed) override
    {
        log.add ("released " + juce::String (row) + " " + juce::String (slot) +
                 (removed ? " removed" : " kept"));
    }
    // Only the taking row is reported. When Pad takes Lead's slot 2, the log is "assigned 2 2 -1",
    // where -1 is Pad's own previous slot, and Lead's loss is not reported.
    void fastPresetSlotAssigned (int slot, int row, int previous) override
    {
        log.add ("assigned " + juce::String (slot) + " " + juce::String (row) + " " +
                 juce::String (previous));
    }

    OZPresetsPanel& panel;
    CallLog log;
};

/** The panel at its editor size on the Xvfb desktop, with the given rows (name, slot). */
struct PanelOnDesktop
{
    // Rows are added before the window exists, so the initial rows are in place when it is built.
    explicit PanelOnDesktop (std::vector<std::pair<juce::String, int>> initialRows)
    {
        panel.setSize (358, 699);

        for (auto& [name, slot] : initialRows)
            panel.presetRows.addRow (name, slot);

        window = std::make_unique<ui_testing::DesktopTestWindow> (panel);
        panel.addListener (&recorder);

        // New row components re-apply their own slot once; that is not a user action.
        ui_testing::DesktopTestWindow::pump (100);
        // Empties the log so each case starts from the user's first action.
        recorder.log.clear();
    }

    ~PanelOnDesktop() { panel.removeListener (&recorder); }

    // Null for a row that has no component on screen, e.g. after scrolling it out of view.
    Item* shownItem (int row)
    {
        return dynamic_cast<Item*> (panel.presetRows.listBox->getComponentForRowNumber (row));
    }

    // The window's click and wheel take points in the panel's coordinates; this converts from any
    // child.
    juce::Point<float> inPanel (juce::Component& c, juce::Point<int> local)
    {
        return panel.getLocalPoint (&c, local).toFloat();
    }

    juce::Point<float> centreOf (juce::Component& c) { return inPanel (c, c.getLocalBounds().getCentre()); }

    // A point inside the row's name label, 10 px from its left edge at mid height.
    juce::Point<float> nameOfRow (int row)
    {
        auto& label = *shownItem (row)->nameLabel;
        return inPanel (label, { 10, label.getHeight() / 2 });
    }

    void type (const juce::String& text)
    {
        // The click gives the editor keyboard focus before any key arrives; each character is then
        // sent as its own key press with key code 0.
        window->click (centreOf (*panel.nameEditor));

        for (auto c : text)
            window->pressKey (juce::KeyPress (0, {}, c));
    }

    // Item index 0 is "-", which releases the slot. Index i chooses slot i - 1, shown as "i":
    // index 3 gives slot 2, shown "3".
    bool chooseSlot (int row, int itemIndex)
    {
        return panels_testing::chooseFromCombo (*window, panel, *shownItem (row)->fastSlotComboBox,
                                                itemIndex);
    }

    void clickRemove (int row) { window->click (centreOf (*shownItem (row)->removeButton)); }

    /** What each row shows in its combo box, from the displayed row components. */
    std::vector<std::string> shownSlots()
    {
        // Rows scrolled out of view have no component and are left out.
        std::vector<std::string> shown;

        for (int row = 0; row < panel.presetRows.getNumRows(); ++row)
            if (auto* item = shownItem (row))
                shown.push_back (
                    (item->nameLabel->getText() + ":" + item->fastSlotComboBox->getText()).toStdString());

        return shown;
    }

    // The panel is declared first and the window last, so the window is destroyed before the panel
    // it shows.
    OZPresetsPanel panel;
    PanelRecorder recorder { panel };
    std::unique_ptr<ui_testing::DesktopTestWindow> window;
};

struct GestureCase
{
    const char* name;
    std::vector<std::pair<juce::String, int>> rows;
    std::function<void (PanelOnDesktop&)> gesture;
    Calls expectedCalls;
    std::vector<std::string> expectedRows;
};

void PrintTo (const GestureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PresetsPanelGesturesOnDesktop : public ::testing::TestWithParam<GestureCase>
{
};

// Lead holds zero-based slot 2, so its combo shows "3"; the other rows show "-".
const std::vector<std::pair<juce::String, int>> threeRows { { "Bass", -1 }, { "Lead", 2 }, { "Pad", -1 } };

const GestureCase gestureCases[] = {
    { "SaveWithEmptyNameDoesNothing",
      threeRows,
      [] (PanelOnDesktop& t) { t.window->click (t.centreOf (*t.panel.saveButton)); },
      {},
      { "Bass:-", "Lead:3", "Pad:-" } },
    { "ReturnWithEmptyNameDoesNothing",
      threeRows,
      [] (PanelOnDesktop& t)
      {
          t.window->click (t.centreOf (*t.panel.nameEditor));
          t.window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
      },
      {},
      { "Bass:-", "Lead:3", "Pad:-" } },
    { "SaveAddsTheRowThenReportsThenCloses",
      threeRows,
      [] (PanelOnDesktop& t)
      {
          t.type ("My Bass 2");
          t.window->click (t.centreOf (*t.panel.saveButton));
      },
      { "savePreset My Bass 2 rows=4", "closePresetsPanel" },
      { "Bass:-", "Lead:3", "Pad:-", "My Bass 2:-" } },
    { "ReturnSavesLikeTheButton",
      {},
      [] (PanelOnDesktop& t)
      {
          t.type ("Keys");
          t.window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
      },
      { "savePreset Keys rows=1", "closePresetsPanel" },
      { "Keys:-" } },
    { "TakingAHeldSlotReportsOnlyTheAssignment",
      threeRows,
      [] (PanelOnDesktop& t) { ASSERT_TRUE (t.chooseSlot (2, 3)); },
      { "assigned 2 2 -1" },
      { "Bass:-", "Lead:-", "Pad:3" } },
    { "MovingARowToAnotherSlotNamesThePreviousOne",
      threeRows,
      [] (PanelOnDesktop& t) { ASSERT_TRUE (t.chooseSlot (1, 7)); },
      { "assigned 6 1 2" },
      { "Bass:-", "Lead:7", "Pad:-" } },
    { "DashReleasesTheSlot",
      threeRows,
      [] (PanelOnDesktop& t) { ASSERT_TRUE (t.chooseSlot (1, 0)); },
      { "released 1 2 kept" },
      { "Bass:-", "Lead:-", "Pad:-" } },
    { "RemovingARowRenumbersTheRowsBelow",
      threeRows,
      [] (PanelOnDesktop& t)
      {
          // Bass holds no slot, so it logs "released 0 -1 removed". Lead then becomes row 0.
          t.clickRemove (0);
          t.clickRemove (0); // now "Lead", which holds slot 3
          // Index 5 on what is now row 0, Pad, gives slot 4, logged as "assigned 4 0 -1" and shown
          // as "5".
          ASSERT_TRUE (t.chooseSlot (0, 5));
      },
      { "released 0 -1 removed", "released 0 2 removed", "assigned 4 0 -1" },
      { "Pad:5" } },
    { "RemovingTheLastRow",
      threeRows,
      [] (PanelOnDesktop& t) { t.clickRemove (2); },
      { "released 2 -1 removed" },
      { "Bass:-", "Lead:3" } },
    { "DoubleClickOnTheNameLoadsWithTheShownSlot",
      threeRows,
      [] (PanelOnDesktop& t) { t.window->doubleClick (t.nameOfRow (1)); },
      { "load Lead 2" },
      { "Bass:-", "Lead:3", "Pad:-" } },
    { "DoubleClickOnARowWithoutSlot",
      threeRows,
      [] (PanelOnDesktop& t) { t.window->doubleClick (t.nameOfRow (2) + juce::Point<float> (150.0f, 0.0f)); },
      { "load Pad -1" },
      { "Bass:-", "Lead:3", "Pad:-" } },
    { "CloseButtonReportsClose",
      threeRows,
      [] (PanelOnDesktop& t) { t.window->click (t.centreOf (*t.panel.closeButton)); },
      { "closePresetsPanel" },
      { "Bass:-", "Lead:3", "Pad:-" } },
};

INSTANTIATE_TEST_SUITE_P (Gestures, PresetsPanelGesturesOnDesktop, ::testing::ValuesIn (gestureCases),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace

TEST_P (PresetsPanelGesturesOnDesktop, ReportsWhatTheUserDid)
{
    const auto& c = GetParam();
    PanelOnDesktop t (c.rows);

    c.gesture (t);
    // Lets posted messages run, such as the close that follows a save.
    ui_testing::DesktopTestWindow::pump (60);

    // The bookkeeping keeps combo ID = slot + 2: slot -1 gives ID 1, and Lead's slot 2 gives ID 4.
    EXPECT_EQ (t.recorder.log.calls, c.expectedCalls);
    EXPECT_EQ (t.shownSlots(), c.expectedRows);

    // The bookkeeping agrees with what is shown.
    for (int row = 0; row < t.panel.presetRows.getNumRows(); ++row)
        EXPECT_EQ (t.panel.presetRows.fastSlots[row] + 2,
                   t.shownItem (row)->fastSlotComboBox->getSelectedId());

    // Both per-row vectors must stay as long as the row list after adds and removals.
    EXPECT_EQ (t.panel.presetRows.names.size(), t.panel.presetRows.getNumRows());
    EXPECT_EQ (t.panel.presetRows.fastSlots.size(), t.panel.presetRows.getNumRows());
}

TEST (PresetsPanelOnDesktop, SaveClosesOnlyOneMessageLoopTurnLater)
{
    PanelOnDesktop t ({});
    t.panel.nameEditor->setText ("Bass");

    // Calling onClick directly, rather than clicking, shows that the save is reported at once
    // while the close is not.
    t.panel.saveButton->onClick();
    EXPECT_EQ (t.recorder.log.calls, Calls ({ "savePreset Bass rows=1" }));

    ui_testing::DesktopTestWindow::pump (20);
    EXPECT_EQ (t.recorder.log.calls, Calls ({ "savePreset Bass rows=1", "closePresetsPanel" }));
    // The name is still in the editor after save and close.
    EXPECT_EQ (t.panel.nameEditor->getText(), "Bass");
}

TEST (PresetsPanelOnDesktop, SingleClickOnlySelects)
{
    PanelOnDesktop t (threeRows);

    t.window->click (t.nameOfRow (1));
    // Waiting past the double-click interval means a late second click could not turn this into a
    // load.
    ui_testing::DesktopTestWindow::pump (400); // past the double-click interval

    EXPECT_TRUE (t.recorder.log.calls.empty());
    EXPECT_EQ (t.panel.presetRows.listBox->getSelectedRow(), 1);
}

TEST (PresetsPanelOnDesktop, ScrolledRowsActOnTheRowTheyShow)
{
    std::vector<std::pair<juce::String, int>> many;

    // Thirty rows, with only P25 holding a slot, 9, so the later load must report that slot.
    for (int i = 0; i < 30; ++i)
        many.push_back ({ "P" + juce::String (i), i == 25 ? 9 : -1 });

    PanelOnDesktop t (many);
    auto& list = *t.panel.presetRows.listBox;
    const auto visible = list.getNumRowsOnScreen();
    ASSERT_LT (visible, 30);

    // Scrolls with the wheel, at most 20 steps, until the last visible row is row 29.
    for (int i = 0; i < 20 && list.getRowContainingPosition (0, list.getHeight() - 2) < 29; ++i)
        t.window->wheel (t.centreOf (list), -1.0f);

    ASSERT_EQ (list.getRowContainingPosition (0, list.getHeight() - 2), 29);
    ASSERT_EQ (t.shownItem (0), nullptr); // scrolled out of view
    t.recorder.log.clear();

    // The logged numbers are the model's row indices, not positions on screen: index 4 on row 27
    // assigns slot 3.
    ASSERT_TRUE (t.chooseSlot (27, 4));
    t.window->doubleClick (t.nameOfRow (25));
    t.clickRemove (28);
    ui_testing::DesktopTestWindow::pump (60);

    EXPECT_EQ (t.recorder.log.calls, Calls ({ "assigned 3 27 -1", "load P25 9", "released 28 -1 removed" }));
    // Removing row 28 leaves 29 rows, and P29 moves up into index 28.
    EXPECT_EQ (t.panel.presetRows.names.size(), 29);
    EXPECT_EQ (t.panel.presetRows.names[28], "P29");
    EXPECT_EQ (t.panel.presetRows.fastSlots[27], 3);
}

TEST (PresetsPanel, GeometryAtTheEditorSize)
{
    OZPresetsPanel panel;
    panel.setSize (358, 699);
    panel.presetRows.addRow ("Bass", -1);

    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { panel.titleLabel.get(), { 90, 20, 179, 41 } },  { panel.nameEditor.get(), { 36, 76, 286, 27 } },
        { panel.saveButton.get(), { 90, 123, 179, 31 } }, { panel.closeButton.get(), { 323, 17, 18, 18 } },
        { &panel.presetRows, { 14, 174, 330, 510 } },
    };

    for (auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    // A standalone Item sized to the list width and row height gives the row layout without a
    // list.
    EXPECT_EQ (panel.presetRows.listBox->getRowHeight(), 36);

    Item item;
    item.setSize (330, 36);
    EXPECT_EQ (item.removeButton->getBounds(), juce::Rectangle<int> (297, 0, 17, 36));
    EXPECT_EQ (item.fastSlotComboBox->getBounds(), juce::Rectangle<int> (4, 8, 49, 21));
    EXPECT_EQ (item.decorationButton->getBounds(), juce::Rectangle<int> (59, 10, 16, 16));
    EXPECT_EQ (item.nameLabel->getBounds(), juce::Rectangle<int> (79, 0, 198, 36));
}

TEST (PresetsPanel, PaintsThePanelTheListAreaAndTheNameField)
{
    OZPresetsPanel panel;
    panel.setSize (358, 699);
    // The painted image samples the corner outside the rounded body, the panel body, behind the
    // list and behind the name field.
    const auto image = LooksTest::paintComponent (panel);

    EXPECT_TRUE (LooksTest::pixelIs (image, 2, 2, OZPalette::transparent, 0));    // outside the rounded body
    EXPECT_TRUE (LooksTest::pixelIs (image, 20, 70, OZPalette::panelBackground)); // panel body
    EXPECT_TRUE (LooksTest::pixelIs (image, 30, 400, OZPalette::controlFill));    // behind the list
    EXPECT_TRUE (LooksTest::pixelIs (image, 50, 80, OZPalette::controlFill));     // behind the name field
}
