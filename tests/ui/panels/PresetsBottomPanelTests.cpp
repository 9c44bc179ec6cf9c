/*
 * Tests the fast-preset bar. Parameterized cases drive a bar shown in a desktop test window, using
 * real clicks or direct show and hide calls, then compare two things: the listener calls a
 * recorder logged, and a one-line summary of what each slot shows. Other tests check that both
 * buttons of a slot get the same bounds at several sizes, that the bar's own painting puts shadows
 * around the plus buttons' bounds, and that each slot state paints its palette colour.
 * BarOnDesktop owns the bar, the recorder and the window, and attaches the recorder only after the
 * window exists.
 */
#include "LooksTestHelpers.h"
#include "PanelTestHelpers.h"
#include "ui/components/OZPresetsBottomPanel.h"
#include "ui/lookandfeel/OZPalette.h"

#include <gtest/gtest.h>

#include <functional>

using panels_testing::CallLog;
using Calls = std::vector<std::string>;

namespace
{
// Logs each bar listener call as one line. It holds the bar so that a callback can record the
// slot's buttons as they are at the moment of the call.
struct BarRecorder : OZPresetsBottomPanel::Listener
{
    explicit BarRecorder (OZPresetsBottomPanel& b)
        : bar (b)
    {
    }

    void fastPresetSelected (int slot) override { log.add ("selected " + juce::String (slot)); }
    // The expected cases log "shows number off" even though the final summary shows that slot on.
    // So when listeners hear of an add, the number button is already visible but not yet switched
    // on.
    void fastPresetAdded (int slot) override
    {
        // What the user sees while the editor creates the preset.
        const auto& number = *bar.numberButtons[(size_t) slot];
        log.add ("added " + juce::String (slot) + (number.isVisible() ? " shows number" : " shows plus") +
                 (number.getToggleState() ? " on" : " off"));
    }

    // Bound at construction. BarOnDesktop declares the bar before the recorder, so the bar is
    // built first and destroyed last.
    OZPresetsBottomPanel& bar;
    CallLog log;
};

struct BarOnDesktop
{
    // The listener is added last, so nothing the bar reports while it is sized or while the window
    // is built reaches the log.
    BarOnDesktop()
    {
        bar.setSize (798, 76);
        window = std::make_unique<ui_testing::DesktopTestWindow> (bar);
        bar.addListener (&recorder);
    }

    // Detaches before the members are destroyed; the window goes first, since it is declared last.
    ~BarOnDesktop() { bar.removeListener (&recorder); }

    // The centre of the button's bounds, taken as a point in the bar, which is the window's
    // content.
    void clickPlus (int slot)
    {
        window->click (bar.plusButtons[(size_t) slot]->getBounds().getCentre().toFloat());
    }
    void clickNumber (int slot)
    {
        window->click (bar.numberButtons[(size_t) slot]->getBounds().getCentre().toFloat());
    }

    /** Per slot: "+" when the plus button shows, else the number with "*" when it is on. */
    std::string shown() const
    {
        // Slot 2 showing its number switched on, with all other slots showing plus, gives "+ + 3*
        // + + + + + + + + + + + + +".
        juce::StringArray parts;

        for (int slot = 0; slot < OZPresetsBottomPanel::numSlots; ++slot)
        {
            const auto& plus = *bar.plusButtons[(size_t) slot];
            const auto& number = *bar.numberButtons[(size_t) slot];
            // Each slot must show exactly one of its two buttons; a failure names the slot.
            EXPECT_NE (plus.isVisible(), number.isVisible()) << "slot " << slot;
            parts.add (plus.isVisible() ? juce::String ("+")
                                        : number.getButtonText() + (number.getToggleState() ? "*" : ""));
        }

        return parts.joinIntoString (" ").toStdString();
    }

    // The window is declared last, so it is destroyed before the bar it shows.
    OZPresetsBottomPanel bar;
    BarRecorder recorder { bar };
    std::unique_ptr<ui_testing::DesktopTestWindow> window;
};

// One gesture case: the name becomes the test name, the gesture runs on a fresh bar, and both
// expectations are compared after it.
struct BarCase
{
    const char* name;
    std::function<void (BarOnDesktop&)> gesture;
    Calls expectedCalls;
    std::string expectedSlots;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo (const BarCase& c, std::ostream* os)
{
    *os << c.name;
}

class PresetsBottomPanelGesturesOnDesktop : public ::testing::TestWithParam<BarCase>
{
};

// Slots are zero-based in the calls and one-based on the buttons, e.g. clickPlus (2) logs "added
// 2" and shows "3". In the last case, slot 7 is shown silently and is not logged, while slot 8 is
// reported.
const BarCase barCases[] = {
    { "PlusAddsWithTheNumberShowingAndOffThenSwitchesItOn",
      [] (BarOnDesktop& t) { t.clickPlus (2); },
      { "added 2 shows number off" },
      "+ + 3* + + + + + + + + + + + + +" },
    { "ClickingTheNumberThatIsOnReportsItAgain",
      [] (BarOnDesktop& t)
      {
          t.clickPlus (2);
          t.clickNumber (2);
          t.clickNumber (2);
      },
      { "added 2 shows number off", "selected 2", "selected 2" },
      "+ + 3* + + + + + + + + + + + + +" },
    { "NumbersAreOneRadioGroup",
      [] (BarOnDesktop& t)
      {
          t.clickPlus (2);
          t.clickPlus (15);
          t.clickNumber (2);
      },
      { "added 2 shows number off", "added 15 shows number off", "selected 2" },
      "+ + 3* + + + + + + + + + + + + 16" },
    { "AddingSwitchesTheOthersOffWithoutReporting",
      [] (BarOnDesktop& t)
      {
          t.clickPlus (0);
          t.clickNumber (0);
          t.clickPlus (4);
      },
      { "added 0 shows number off", "selected 0", "added 4 shows number off" },
      "1 + + + 5* + + + + + + + + + + +" },
    { "HidingAnOnSlotKeepsItsToggleState",
      [] (BarOnDesktop& t)
      {
          t.clickPlus (2);
          t.bar.hideFastPresetSlot (2);
          EXPECT_TRUE (t.bar.numberButtons[2]->getToggleState());
          t.bar.showFastPresetSlot (2, true);
      },
      { "added 2 shows number off" },
      "+ + 3* + + + + + + + + + + + + +" },
    { "ShowReportsUnlessSilent",
      [] (BarOnDesktop& t)
      {
          t.bar.showFastPresetSlot (7, true);
          t.bar.showFastPresetSlot (8, false);
          t.bar.hideFastPresetSlot (7);
      },
      { "added 8 shows number off" },
      "+ + + + + + + + 9 + + + + + + +" },
};

INSTANTIATE_TEST_SUITE_P (Gestures, PresetsBottomPanelGesturesOnDesktop, ::testing::ValuesIn (barCases),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace

TEST_P (PresetsBottomPanelGesturesOnDesktop, ReportsClicksAndKeepsOneButtonPerSlot)
{
    const auto& c = GetParam();
    BarOnDesktop t;

    // The test pumps afterwards, so any messages the gesture posted are handled before the log and
    // buttons are read.
    c.gesture (t);
    ui_testing::DesktopTestWindow::pump (40);

    EXPECT_EQ (t.recorder.log.calls, c.expectedCalls);
    EXPECT_EQ (t.shown(), c.expectedSlots);
}

TEST (PresetsBottomPanel, BothButtonsOfASlotShareOneRectangleAtEverySize)
{
    struct SizeCase
    {
        int w, h;
        juce::Rectangle<int> first, last;
    };

    // The editor's sizes (1024 x 768 and collapsed 820 x 615), and a few odd ones.
    const SizeCase sizes[] = {
        { 798, 76, { 23, 19, 40, 40 }, { 734, 19, 40, 40 } },
        { 639, 60, { 19, 15, 32, 31 }, { 588, 15, 32, 31 } },
        { 1000, 100, { 30, 25, 50, 53 }, { 920, 25, 50, 53 } },
        { 16, 8, { 0, 2, 0, 4 }, { 14, 2, 0, 4 } },
    };

    OZPresetsBottomPanel bar;
    // Slot 5 shows its number button, so the loop also compares a hidden plus button against a
    // visible number button.
    bar.showFastPresetSlot (5, true);

    for (const auto& s : sizes)
    {
        bar.setSize (s.w, s.h);

        for (int slot = 0; slot < OZPresetsBottomPanel::numSlots; ++slot)
            EXPECT_EQ (bar.plusButtons[(size_t) slot]->getBounds(),
                       bar.numberButtons[(size_t) slot]->getBounds())
                << s.w << " x " << s.h << ", slot " << slot;

        // At 798 x 76 the first slot sits at x 23 and the last at x 734, each 40 x 40. At 16 x 8
        // the widths drop to zero but both buttons still match.
        EXPECT_EQ (bar.plusButtons.front()->getBounds(), s.first) << s.w << " x " << s.h;
        EXPECT_EQ (bar.plusButtons.back()->getBounds(), s.last) << s.w << " x " << s.h;
    }
}

TEST (PresetsBottomPanel, ShadowsFollowThePlusButtonsWhicheverButtonShows)
{
    OZPresetsBottomPanel bar;
    // Slot 3 shows its number button, yet the shadows are still checked against the plus buttons'
    // bounds.
    bar.showFastPresetSlot (3, true);

    for (const auto size : { juce::Point<int> (798, 76), juce::Point<int> (639, 60) })
    {
        bar.setSize (size.x, size.y);

        auto image = LooksTest::blankImage (size.x, size.y);
        {
            juce::Graphics g (image);
            // Calling paint directly draws none of the child buttons.
            bar.paint (g); // the bar's own painting: only the shadows
        }

        for (int slot = 0; slot < OZPresetsBottomPanel::numSlots; ++slot)
        {
            const auto b = bar.plusButtons[(size_t) slot]->getBounds();
            // Shadow pixels must lie 2 px right of and 3 px below each button, with nothing at the
            // top row.
            EXPECT_GT (image.getPixelAt (b.getRight() + 2, b.getCentreY()).getAlpha(), 0) << "slot " << slot;
            EXPECT_GT (image.getPixelAt (b.getCentreX(), b.getBottom() + 3).getAlpha(), 0) << "slot " << slot;
            EXPECT_EQ (image.getPixelAt (b.getCentreX(), 1).getAlpha(), 0) << "slot " << slot;
        }
    }
}

TEST (PresetsBottomPanel, SlotLooksAtChosenPixels)
{
    OZPresetsBottomPanel bar;
    bar.setSize (798, 76);
    // Visibility and toggle are set directly, so no listener runs. Slot 0 shows plus, slot 1 shows
    // its number off, and slot 2 shows its number on.
    bar.plusButtons[1]->setVisible (false);
    bar.numberButtons[1]->setVisible (true); // off
    bar.plusButtons[2]->setVisible (false);
    bar.numberButtons[2]->setVisible (true);
    bar.numberButtons[2]->setToggleState (true, juce::dontSendNotification);

    const auto image = LooksTest::paintComponent (bar);
    // The point 6 px right of and 32 px below a slot's top-left corner, which is inside the 40 x
    // 40 button at this size.
    const auto inside = [&] (int slot)
    { return bar.plusButtons[(size_t) slot]->getPosition() + juce::Point<int> (6, 32); };

    EXPECT_TRUE (LooksTest::pixelIs (image, inside (0).x, inside (0).y, OZPalette::controlFill));
    EXPECT_TRUE (LooksTest::pixelIs (image, inside (1).x, inside (1).y, OZPalette::mutedFill));
    EXPECT_TRUE (LooksTest::pixelIs (image, inside (2).x, inside (2).y, OZPalette::accent));
}
