#include "ui/DesktopTestWindow.h"
#include "ui/components/OZSquenceDirectionButtons.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
/** The direction component at its size in the editor at 1024 x 768. Like the editor, the test
    installs click handlers on the forward and backward buttons; every handler is logged. */
struct Direction : ::testing::Test
{
    Direction()
    {
        direction.setSize (124, 139);

        for (int i = 0; i < 3; ++i)
        {
            auto& b = *buttons()[(size_t) i];
            b.onClick = [this, i, original = b.onClick]
            {
                log.push_back ("click " + std::to_string (i));

                if (original)
                    original();
            };
            b.onStateChange = [this, i, original = b.onStateChange]
            {
                // Mouse-state changes (over, down) are logged too; only toggle changes matter here.
                log.push_back ("state " + std::to_string (i) +
                               (buttons()[(size_t) i]->getToggleState() ? " on" : " off"));

                if (original)
                    original();
            };
        }
    }

    std::array<juce::DrawableButton*, 3> buttons()
    {
        return { direction.forwardButton.get(), direction.pingPongButton.get(),
                 direction.backwardButton.get() };
    }

    void expectOn (int index)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (buttons()[(size_t) i]->getToggleState(), i == index) << "button " << i;
    }

    void select (int value)
    {
        direction.slider->setValue (value, juce::sendNotificationSync);
        log.clear();
    }

    OZSquenceDirectionButtons direction;
    std::vector<std::string> log;
};

/** The same, for tests that put the component on the desktop and move the display's pointer. */
struct DirectionOnDesktop : Direction
{
};
} // namespace

TEST_F (Direction, StartsWithForwardSelected)
{
    EXPECT_EQ (direction.slider->getValue(), 0.0);
    EXPECT_EQ (direction.getIndexOfChildComponent (direction.slider.get()), -1);
    expectOn (0);

    for (auto* b : buttons())
    {
        EXPECT_EQ (b->getName(), "forwardButton");
        EXPECT_EQ (b->getRadioGroupId(), 753);
    }
}

TEST_F (Direction, AValueFromOutsideSwitchesTheMatchingButtonOnWithItsHandlers)
{
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
        {
            SCOPED_TRACE ("from " + std::to_string (from) + " to " + std::to_string (to));
            select (from);

            direction.slider->setValue (to, juce::sendNotificationSync);

            expectOn (to);
            EXPECT_EQ (direction.slider->getValue(), (double) to);

            // The button switched off first (click and state), then the new one (click and state);
            // no change at all when the value stays.
            const std::vector<std::string> expected =
                from == to ? std::vector<std::string> {}
                           : std::vector<std::string> { "click " + std::to_string (from),
                                                        "state " + std::to_string (from) + " off",
                                                        "click " + std::to_string (to),
                                                        "state " + std::to_string (to) + " on" };
            EXPECT_EQ (log, expected);
        }
}

TEST_F (DirectionOnDesktop, ClickingEachButtonFromEachStateWritesItsValue)
{
    ui_testing::DesktopTestWindow window (direction);

    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
        {
            SCOPED_TRACE ("from " + std::to_string (from) + " to " + std::to_string (to));
            select (from);

            window.click (buttons()[(size_t) to]->getBounds().getCentre().toFloat());
            window.moveTo ({ 120.0f, 135.0f }); // off every button
            window.pump (30);

            EXPECT_EQ (direction.slider->getValue(), (double) to);
            expectOn (to);

            // The editor's handler of the clicked button ran once.
            EXPECT_EQ (std::count (log.begin(), log.end(), "click " + std::to_string (to)), 1);
        }
}
