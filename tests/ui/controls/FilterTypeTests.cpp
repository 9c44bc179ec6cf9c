/*
 * Tests the three-button filter-type selector against the slider that holds its value. It checks
 * the starting state and the slider's range, the radio grouping and the button names. It checks
 * that desktop clicks write the slider value and move the selection marker, that values set from
 * outside select the matching button without running any logged handler, and that unknown types
 * leave the selection alone. The fixture logs each button's clicks and state changes so a test can
 * see which handlers ran. select() sets the slider and clears the log, so only what follows is
 * checked.
 */
#include "LooksTestHelpers.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZTypeOfFilterButton.h"
#include "ui/lookandfeel/OZPalette.h"

#include <vector>

using namespace LooksTest;

namespace
{
/** The filter-type component at its size in the editor at 1024 x 768, with every button's click
    and state handlers logged (the component's own click handlers still run). */
struct FilterType : ::testing::Test
{
    FilterType()
    {
        filter.setSize (153, 174);

        for (int i = 0; i < 3; ++i)
        {
            auto& b = *buttons()[(size_t) i];
            // The component's own onClick is captured by copy before it is replaced, so each click
            // is logged first and then does what the component does.
            b.onClick = [this, i, original = b.onClick]
            {
                log.push_back ("click " + std::to_string (i));
                original();
            };
            // This replaces any state handler the button had, and chains nothing. Every state
            // change is logged, including mouse-over and mouse-down changes.
            b.onStateChange = [this, i] { log.push_back ("state " + std::to_string (i)); };
        }
    }

    std::array<juce::DrawableButton*, 3> buttons()
    {
        // Index 0, 1 and 2 are HP, BP and LP, the same numbers as the slider values that select
        // them.
        return { filter.hpButton.get(), filter.bpButton.get(), filter.lpButton.get() };
    }

    std::array<pointEllipseSelected*, 3> markers()
    {
        return { filter.hpMarker.get(), filter.bpMarker.get(), filter.lpMarker.get() };
    }

    /** Only `type` on, only its marker selected and painted in the accent colour. */
    void expectSelected (int type)
    {
        // Paints once, then checks all three buttons against that image.
        const auto image = paintComponent (filter);

        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE ("button " + std::to_string (i));
            EXPECT_EQ (buttons()[(size_t) i]->getToggleState(), i == type);
            EXPECT_EQ (markers()[(size_t) i]->selected, i == type);

            const auto centre = markers()[(size_t) i]->getBounds().getCentre();
            // The pixel at the marker's centre must be within a distance of 2 from the accent
            // colour for the selected type and farther off for the other two.
            EXPECT_EQ (distance (image.getPixelAt (centre.x, centre.y), OZPalette::accent) <= 2, i == type);
        }
    }

    void select (int type)
    {
        // Synchronous notification updates the buttons before the log is cleared, so entries
        // caused by this setup are dropped.
        filter.slider->setValue (type, juce::sendNotificationSync);
        log.clear();
    }

    OZTypeOfFilterButton filter;
    std::vector<std::string> log;
};

/** The same, for tests that put the component on the desktop and move the display's pointer. */
struct FilterTypeOnDesktop : FilterType
{
};
} // namespace

TEST_F (FilterType, StartsWithHighPassSelected)
{
    EXPECT_EQ (filter.slider->getValue(), 0.0);
    EXPECT_EQ (filter.slider->getMinimum(), 0.0);
    EXPECT_EQ (filter.slider->getMaximum(), 2.0);
    EXPECT_EQ (filter.slider->getInterval(), 1.0);
    // An index of -1 means the slider is not a child: it only holds the value and is never shown.
    EXPECT_EQ (filter.getIndexOfChildComponent (filter.slider.get()), -1);
    expectSelected (0);

    for (auto* b : buttons())
    {
        // All three buttons share group 147, so switching one on switches the others off.
        EXPECT_EQ (b->getRadioGroupId(), 147);
        EXPECT_TRUE (b->getClickingTogglesState());
    }

    EXPECT_EQ (filter.hpButton->getName(), "HP");
    EXPECT_EQ (filter.bpButton->getName(), "BP");
    EXPECT_EQ (filter.lpButton->getName(), "LP");
}

TEST_F (FilterTypeOnDesktop, ClickingEachButtonFromEachStateWritesItsValueAndMovesTheMarker)
{
    ui_testing::DesktopTestWindow window (filter);

    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
        {
            SCOPED_TRACE ("from " + std::to_string (from) + " to " + std::to_string (to));
            select (from);

            window.click (buttons()[(size_t) to]->getBounds().getCentre().toFloat());
            window.pump (30); // the value reaches the buttons asynchronously

            EXPECT_EQ (filter.slider->getValue(), (double) to);
            expectSelected (to);

            // The button switched off writes its own, unchanged value first; then the clicked one.
            std::vector<std::string> clicks;

            // Only click entries are kept, because the number of state entries depends on
            // mouse-over and mouse-down changes during the click.
            for (auto& entry : log)
                if (entry.rfind ("click", 0) == 0)
                    clicks.push_back (entry);

            // For example, from 0 to 2 gives "click 0" then "click 2". When from equals to, only
            // the clicked button's own click is logged.
            const std::vector<std::string> expected =
                from == to ? std::vector<std::string> { "click " + std::to_string (to) }
                           : std::vector<std::string> { "click " + std::to_string (from),
                                                        "click " + std::to_string (to) };
            EXPECT_EQ (clicks, expected);
        }
}

TEST_F (FilterType, AValueFromOutsideSelectsTheMatchingButtonWithoutRunningAnyHandler)
{
    struct Case
    {
        int from;
        double value;
        bool async;
        int selected;
    };

    // Each case holds the starting type, the value set, whether the notification is asynchronous,
    // and the type that should end up selected. {2, 2.0, false, 2} sets the value the slider
    // already holds.
    const Case cases[] = {
        { 0, 1.0, false, 1 }, { 0, 2.0, false, 2 }, { 1, 0.0, false, 0 },
        { 1, 2.0, false, 2 }, { 2, 0.0, false, 0 }, { 2, 1.0, false, 1 },
        { 2, 2.0, false, 2 }, { 0, 1.0, true, 1 },  { 1, 2.0, true, 2 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ("from " + std::to_string (c.from) + " value " + std::to_string (c.value) +
                      (c.async ? " async" : ""));
        select (c.from);

        if (c.async)
        {
            filter.slider->setValue (c.value, juce::sendNotificationAsync);
            // Runs the message loop so the asynchronous notification is delivered before the
            // check.
            ui_testing::DesktopTestWindow::pump (30);
        }
        else
        {
            filter.slider->setValue (c.value, juce::sendNotificationSync);
        }

        expectSelected (c.selected);
        // An empty log means the buttons were updated without firing their click or state
        // handlers.
        EXPECT_TRUE (log.empty()) << log.front();
    }
}

TEST_F (FilterType, AnUnknownTypeChangesNothing)
{
    for (int from = 0; from < 3; ++from)
        for (int type : { 3, -1, 7 })
        {
            SCOPED_TRACE ("from " + std::to_string (from) + " type " + std::to_string (type));
            select (from);
            // Called directly with types outside 0 to 2, which the slider's range would otherwise
            // clamp.
            filter.updateButtonsFromValue (type);
            expectSelected (from);
            EXPECT_TRUE (log.empty());
        }
}
