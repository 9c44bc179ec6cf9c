/*
 * Tests for the MIDI controller mapping table. TableOnDesktop shows the table on a desktop window
 * at the plug-ins' or the standalone size and records every mapping and channel report.
 * Parameterised gesture cases drive the row combo boxes and the reset and clear buttons. Each
 * gesture must give exactly one report, holding the whole mapping, and the rows must then show
 * what the table holds. Other tests check scrolling with reused rows, channel ids, combo boxes
 * that name no row, the two layouts and the painted table area.
 */
#include "LooksTestHelpers.h"
#include "PanelTestHelpers.h"
#include "processor/MidiActions.h"
#include "ui/components/OZMidiCCComponent.h"
#include "ui/lookandfeel/OZPalette.h"

#include <gtest/gtest.h>

#include <functional>

using panels_testing::CallLog;

namespace
{
struct TableRecorder : OZMidiCCComponent::Listener
{
    // Each report is kept whole, so a test can compare the full list of mappings in the order they
    // were reported.
    void ccMappingChanged (juce::Array<int> mapping) override { mappings.push_back (mapping); }
    void midiChannelChanged (int id) override { channels.push_back (id); }

    void clear()
    {
        mappings.clear();
        channels.clear();
    }

    std::vector<juce::Array<int>> mappings;
    std::vector<int> channels;
};

// Builds a mapping of MidiActions::count zeros, where 0 means no controller, then sets the listed
// rows. For example, {{6, 7}} gives row 6 = 7 and every other row 0.
juce::Array<int> mappingWith (std::initializer_list<std::pair<int, int>> entries)
{
    juce::Array<int> mapping;
    mapping.insertMultiple (0, 0, MidiActions::count);

    for (auto [row, controller] : entries)
        mapping.set (row, controller);

    return mapping;
}

// Row i maps to controller i + 1, so row 0 gives 1 and row 33 gives 34.
juce::Array<int> resetMapping()
{
    juce::Array<int> mapping;

    for (int i = 0; i < MidiActions::count; ++i)
        mapping.add (i + 1);

    return mapping;
}

/** The table as the plug-ins' settings panel sizes it, on the Xvfb desktop. */
struct TableOnDesktop
{
    explicit TableOnDesktop (bool standalone = false)
    {
        table.standaloneLayout = standalone;
        table.setSize (standalone ? 323 : 341, standalone ? 279 : 629);
        table.addListener (&recorder);
        window = std::make_unique<ui_testing::DesktopTestWindow> (table);
        // The loop is pumped before clearing, so the channel selector's first announcement has
        // already arrived and cannot leak into a test's record.
        ui_testing::DesktopTestWindow::pump (50);
        recorder.clear(); // the channel selector announces its first selection once, asynchronously
    }

    ItemCC* shownRow (int row)
    {
        // Null when the row has no component on screen, for example when it is scrolled out of
        // view.
        return dynamic_cast<ItemCC*> (table.listBox->getComponentForRowNumber (row));
    }

    bool chooseController (int row, int controller)
    {
        // The row must be on screen, because shownRow's result is dereferenced without a check.
        return panels_testing::chooseFromCombo (*window, table, *shownRow (row)->ccComboBox, controller);
    }

    void click (juce::Component& c)
    {
        // The child's centre is converted to table coordinates, the frame the window's clicks use.
        window->click (table.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat());
    }

    /** The controller each shown row displays. */
    std::vector<std::string> shownControllers()
    {
        std::vector<std::string> shown;

        // Only rows with a component on screen are listed, each as "label=combo text".
        for (int row = 0; row < MidiActions::count; ++row)
            if (auto* item = shownRow (row))
                shown.push_back (
                    (item->actionLabel->getText() + "=" + item->ccComboBox->getText()).toStdString());

        return shown;
    }

    OZMidiCCComponent table;
    TableRecorder recorder;
    std::unique_ptr<ui_testing::DesktopTestWindow> window;
};

struct MappingCase
{
    const char* name;
    std::function<void (TableOnDesktop&)> gesture;
    std::vector<juce::Array<int>> expectedReports;
};

// GoogleTest prints a case by its name alone.
void PrintTo (const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MidiMappingGesturesOnDesktop : public ::testing::TestWithParam<MappingCase>
{
};

// Each case pairs a gesture with the reports it must produce, in order.
const MappingCase mappingCases[] = {
    { "ControllerSevenOnResonance",
      [] (TableOnDesktop& t) { ASSERT_TRUE (t.chooseController (6, 7)); },
      { mappingWith ({ { 6, 7 } }) } },
    { "DashClearsTheRow",
      [] (TableOnDesktop& t)
      {
          ASSERT_TRUE (t.chooseController (6, 7));
          ASSERT_TRUE (t.chooseController (6, 0));
      },
      { mappingWith ({ { 6, 7 } }), mappingWith ({}) } },
    { "TheSameControllerOnSeveralRows",
      [] (TableOnDesktop& t)
      {
          ASSERT_TRUE (t.chooseController (0, 3));
          ASSERT_TRUE (t.chooseController (1, 3));
      },
      { mappingWith ({ { 0, 3 } }), mappingWith ({ { 0, 3 }, { 1, 3 } }) } },
    { "ResetMapsOneToThirtyFour",
      [] (TableOnDesktop& t) { t.click (*t.table.resetMappingButton); },
      { resetMapping() } },
    { "ClearAfterReset",
      [] (TableOnDesktop& t)
      {
          t.click (*t.table.resetMappingButton);
          t.click (*t.table.clearMappingButton);
      },
      { resetMapping(), mappingWith ({}) } },
    { "OwnerWritesAreNotReported",
      [] (TableOnDesktop& t)
      {
          // The owner writes row 2 directly and refreshes the list. No report is expected for that
          // write, but the next report must carry it: row 2 = 50 beside row 3 = 1.
          t.table.ccForAction.set (2, 50);
          t.table.listBox->updateContent();
          ASSERT_TRUE (t.chooseController (3, 1));
      },
      { mappingWith ({ { 2, 50 }, { 3, 1 } }) } },
};

INSTANTIATE_TEST_SUITE_P (Gestures, MidiMappingGesturesOnDesktop, ::testing::ValuesIn (mappingCases),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace

TEST_P (MidiMappingGesturesOnDesktop, EachChangeReportsAllThirtyFourNumbersOnce)
{
    const auto& c = GetParam();
    TableOnDesktop t;

    c.gesture (t);
    // The loop is pumped so any report the gesture triggers has arrived before the check.
    ui_testing::DesktopTestWindow::pump (40);

    EXPECT_EQ (t.recorder.mappings, c.expectedReports);
    // A change of mapping must never send a channel report.
    EXPECT_TRUE (t.recorder.channels.empty());

    // What the rows show is what the table holds.
    const auto& expected = c.expectedReports.back();
    EXPECT_EQ (t.table.ccForAction, expected);

    int rowsShown = 0;

    for (int row = 0; row < MidiActions::count; ++row)
    {
        if (auto* item = t.shownRow (row))
        {
            ++rowsShown;
            // A box's item id is the controller plus one. Row 6 mapped to 7 selects id 8, and a
            // cleared row (0) selects id 1.
            EXPECT_EQ (item->ccComboBox->getSelectedId(), expected[row] + 1) << "row " << row;
        }
    }

    // At least one row must be on screen, so the loop above checked something.
    EXPECT_GT (rowsShown, 0);
}

TEST (MidiMappingTableOnDesktop, RowsFollowTheActionTableAndShowTheirControllers)
{
    TableOnDesktop t;
    t.click (*t.table.resetMappingButton);

    const auto shown = t.shownControllers();
    ASSERT_GE (shown.size(), 20u);
    EXPECT_EQ (shown.front(), "Random Dice=CC1");
    EXPECT_EQ (shown[6], "Resonance=CC7");
    EXPECT_EQ (shown[12], "Bypas Across=CC13");

    // Scrolled to the end, the reused row components show their new rows.
    for (int i = 0; i < 20; ++i)
        t.window->wheel (t.table.listBox->getBounds().getCentre().toFloat(), -1.0f);

    ASSERT_NE (t.shownRow (33), nullptr);
    EXPECT_EQ (t.shownRow (33)->actionLabel->getText(), "Preset 16");
    EXPECT_EQ (t.shownRow (33)->ccComboBox->getText(), "CC34");

    t.recorder.clear();
    ASSERT_TRUE (t.chooseController (33, 40));
    ui_testing::DesktopTestWindow::pump (40);
    ASSERT_EQ (t.recorder.mappings.size(), 1u);
    EXPECT_EQ (t.recorder.mappings[0][33], 40);
    // Changing row 33 leaves row 32 at the 33 the reset gave it.
    EXPECT_EQ (t.recorder.mappings[0][32], 33);
}

TEST (MidiMappingTableOnDesktop, ChannelIdsFromOmniToSixteen)
{
    TableOnDesktop t;

    ASSERT_TRUE (panels_testing::chooseFromCombo (*t.window, t.table, *t.table.channelComboBox, 16));
    ASSERT_TRUE (panels_testing::chooseFromCombo (*t.window, t.table, *t.table.channelComboBox, 0));
    ui_testing::DesktopTestWindow::pump (40);

    // Choosing 16 reports 17 and choosing 0 reports 1: each reported id is one above the choice.
    EXPECT_EQ (t.recorder.channels, std::vector<int> ({ 17, 1 }));
    EXPECT_TRUE (t.recorder.mappings.empty());
}

TEST (MidiMappingTable, FirstChannelMessageCarriesTheChannelSelectedByThen)
{
    OZMidiCCComponent table;
    TableRecorder recorder;
    table.addListener (&recorder);
    // Set without notification, yet the first channel report must carry 5. This shows the report
    // reads the box when it is sent.
    table.channelComboBox->setSelectedId (5, juce::dontSendNotification); // as the owner restores it

    ui_testing::DesktopTestWindow::pump (30);
    EXPECT_EQ (recorder.channels, std::vector<int> ({ 5 }));
}

TEST (MidiMappingTable, BoxesThatNameNoRowChangeNothing)
{
    OZMidiCCComponent table;
    table.setSize (341, 629);
    TableRecorder recorder;
    table.addListener (&recorder);

    // Ids that name no row: 34, one past the last row index; a negative id; a non-number; an empty
    // id; and a value too large for an int.
    for (const auto* id : { "34", "-1", "x", "", "99999999999" })
    {
        juce::ComboBox stray;
        stray.addItem ("CC9", 10);
        stray.setSelectedId (10, juce::dontSendNotification);
        stray.setComponentID (id);
        table.comboBoxChanged (&stray);
    }

    EXPECT_TRUE (recorder.mappings.empty());
    // The mapping stays all zeros.
    EXPECT_EQ (table.ccForAction, mappingWith ({}));
}

TEST (MidiMappingTable, LayoutsOfTheTwoPrograms)
{
    struct LayoutCase
    {
        bool standalone;
        int w, h;
        juce::Rectangle<int> channelLabel, channelCombo, mappingsLabel, reset, clear, list;
        int rowHeight, fontHeight, wholeRowsShown;
    };

    // wholeRowsShown is the list height divided by the row height: 209 / 23 = 9 and 503 / 25 = 20.
    const LayoutCase cases[] = {
        { true,
          323,
          279,
          { 0, 8, 323, 11 },
          { 133, 0, 175, 27 },
          { 0, 29, 135, 27 },
          { 133, 31, 85, 27 },
          { 221, 31, 85, 27 },
          { 0, 63, 307, 209 },
          23,
          13,
          9 },
        { false,
          341,
          629,
          { 0, 0, 341, 25 },
          { 0, 25, 324, 31 },
          { 0, 62, 143, 62 },
          { 143, 74, 90, 31 },
          { 236, 74, 90, 31 },
          { 0, 111, 324, 503 },
          25,
          13,
          20 },
    };

    for (const auto& c : cases)
    {
        OZMidiCCComponent table;
        table.standaloneLayout = c.standalone;
        table.setSize (c.w, c.h);
        SCOPED_TRACE (c.standalone ? "standalone" : "plug-ins");

        EXPECT_EQ (table.channelLabel->getBounds(), c.channelLabel);
        EXPECT_EQ (table.channelComboBox->getBounds(), c.channelCombo);
        EXPECT_EQ (table.mappingsLabel->getBounds(), c.mappingsLabel);
        EXPECT_EQ (table.resetMappingButton->getBounds(), c.reset);
        EXPECT_EQ (table.clearMappingButton->getBounds(), c.clear);
        EXPECT_EQ (table.listBox->getBounds(), c.list);
        EXPECT_EQ (table.listBox->getRowHeight(), c.rowHeight);
        EXPECT_EQ ((int) table.mappingsLabel->getFont().getHeight(), c.fontHeight);
        // The scroll step equals the row height, so one wheel step moves by one row.
        EXPECT_EQ (table.listBox->getViewport()->getVerticalScrollBar().getSingleStepSize(), c.rowHeight);
        EXPECT_EQ (table.listBox->getHeight() / table.listBox->getRowHeight(), c.wholeRowsShown);
    }
}

TEST (MidiMappingTable, PaintsTheTableAreaBehindTheRows)
{
    for (const bool standalone : { true, false })
    {
        OZMidiCCComponent table;
        table.standaloneLayout = standalone;
        // Both layouts use the same size, so only the layout flag moves the top of the table area.
        table.setSize (341, 629);

        auto image = LooksTest::blankImage (341, 629);
        {
            juce::Graphics g (image);
            // Only the table's own paint runs, so the rows do not cover the area being checked.
            table.paint (g);
        }

        // Standalone: int(0.22 * 629) = 138. Plug-ins: int(0.174 * 629) = 109.
        const auto top = standalone ? (int) (0.22f * 629.0f) : (int) (0.174f * 629.0f);
        EXPECT_TRUE (LooksTest::pixelIs (image, 150, top + 3, OZPalette::controlFill)) << standalone;
        EXPECT_TRUE (LooksTest::pixelIs (image, 150, top - 2, OZPalette::transparent, 0)) << standalone;
        // 0.95 * 341 = 323.95, so x 338 falls in the strip left unpainted.
        EXPECT_TRUE (LooksTest::pixelIs (image, 338, 400, OZPalette::transparent, 0))
            << standalone; // right 5 %
    }
}
