/*
 * Tests OZBypassButtons. It has a switch whose new state goes to its listeners, and an across
 * button that reports the opposite of the switch while held and the switch's own state again on
 * release. The Bypass fixture sizes the component and attaches a Recorder that keeps every
 * reported state in call order. setSwitch puts the switch in a known state and empties the record
 * before each case. Tests that drive the component with the pointer use BypassOnDesktop and a
 * DesktopTestWindow, which needs a display; the rest call the component directly.
 */
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZBypassButtons.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
struct Recorder : OZBypassButtons::Listener
{
    // Keeping every value in order lets a test check both how many reports came and what each one
    // said.
    void bypassAcrossChanged (bool effectOn) override { sent.push_back (effectOn); }
    std::vector<bool> sent;
};

/** The bypass buttons at their size in the editor at 1024 x 768, on the desktop, with one
    listener. */
struct Bypass : ::testing::Test
{
    Bypass()
    {
        bypass.setSize (87, 31);
        bypass.addListener (&recorder);
    }

    // Runs before the members are destroyed, so bypass never keeps a pointer to the recorder,
    // which is destroyed first.
    ~Bypass() override { bypass.removeListener (&recorder); }

    void setSwitch (bool on)
    {
        // Set quietly, and the record is cleared after it, so each case starts with nothing
        // reported.
        bypass.switchButton->setToggleState (on, juce::dontSendNotification);
        recorder.sent.clear();
    }

    /** A hand holds a button long enough for the screen to show it pressed; a release before that
        makes JUCE flash the pressed state once more, which would press the across button twice. */
    static void showPressed (ui_testing::DesktopTestWindow& window)
    {
        window.pump (20);
        // Paints the pressed look now rather than waiting for the repaint to come round on its
        // own.
        window.peer().performAnyPendingRepaintsNow();
        window.pump (5);
    }

    // Child bounds are in the component's own coordinates, which are the coordinates
    // DesktopTestWindow expects.
    juce::Point<float> switchCentre() const { return bypass.switchButton->getBounds().getCentre().toFloat(); }
    juce::Point<float> acrossCentre() const { return bypass.acrossButton->getBounds().getCentre().toFloat(); }

    // Well away from the component, which ends at 31 pixels.
    const juce::Point<float> outside { 40.0f, 90.0f };

    OZBypassButtons bypass;
    Recorder recorder;
};

using Sent = std::vector<bool>;

/** The same, for tests that put the component on the desktop and move the display's pointer. */
struct BypassOnDesktop : Bypass
{
};
} // namespace

TEST_F (BypassOnDesktop, ClickingTheSwitchSendsItsNewState)
{
    // One window serves both cases; setSwitch resets the state between them.
    ui_testing::DesktopTestWindow window (bypass);

    for (bool startOn : { false, true })
    {
        SCOPED_TRACE (startOn ? "on" : "off");
        setSwitch (startOn);

        window.click (switchCentre());
        EXPECT_EQ (bypass.switchButton->getToggleState(), !startOn);
        // Exactly one report per click, carrying the switch's new state.
        EXPECT_EQ (recorder.sent, Sent { !startOn });
    }
}

TEST_F (Bypass, SettingTheSwitchFromOutsideSendsOnlyWithNotification)
{
    struct Case
    {
        bool from, to;
        juce::NotificationType notification;
        Sent expected;
    };

    const Case cases[] = {
        { false, true, juce::sendNotification, { true } },
        { true, false, juce::sendNotification, { false } },
        { false, true, juce::sendNotificationSync, { true } },
        { false, true, juce::dontSendNotification, {} },
        { true, false, juce::dontSendNotification, {} },
        { true, true, juce::sendNotification, {} }, // no change, nothing to tell
    };

    // Each case sets its from state quietly and then its to state with the case's notification
    // type. The last case shows that setting an unchanged state reports nothing, even when a
    // notification is asked for.
    for (auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.from) + " -> " + std::to_string (c.to) + " notification " +
                      std::to_string ((int) c.notification));
        setSwitch (c.from);
        bypass.switchButton->setToggleState (c.to, c.notification);
        EXPECT_EQ (recorder.sent, c.expected);
    }
}

TEST_F (BypassOnDesktop, HoldingTheAcrossButtonInvertsTheSwitchUntilItIsReleasedWherever)
{
    ui_testing::DesktopTestWindow window (bypass);

    struct Case
    {
        const char* name;
        bool switchOn;
        bool releaseOutside;
    };

    const Case cases[] = {
        { "switch on, released over the button", true, false },
        { "switch off, released over the button", false, false },
        { "switch on, released outside", true, true },
        { "switch off, released outside", false, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setSwitch (c.switchOn);

        // Moving first keeps the press from being read as a drag that starts from outside, where
        // the previous case left the pointer.
        window.moveTo (acrossCentre());
        window.press (acrossCentre());
        showPressed (window);
        // The press alone reports the inverted state.
        EXPECT_EQ (recorder.sent, Sent { !c.switchOn });

        if (c.releaseOutside)
        {
            window.dragTo (outside);
            EXPECT_EQ (recorder.sent, Sent { !c.switchOn }) << "leaving while held changes nothing";
            window.release (outside);
        }
        else
        {
            window.release (acrossCentre());
        }

        // Two reports whichever place the release happens: the inverted state from the press and
        // the switch's own state from the release.
        EXPECT_EQ (recorder.sent, (Sent { !c.switchOn, c.switchOn }));
        // The switch itself never changes; only the reported state does.
        EXPECT_EQ (bypass.switchButton->getToggleState(), c.switchOn);

        // Leaves the pointer outside so every case starts from the same place.
        window.moveTo (outside);
    }
}

TEST_F (BypassOnDesktop, DraggingBackOverTheAcrossButtonInvertsAgainAndTheReleaseRestores)
{
    ui_testing::DesktopTestWindow window (bypass);
    setSwitch (true);

    window.moveTo (acrossCentre());
    window.press (acrossCentre());
    showPressed (window);
    window.dragTo (outside);
    window.dragTo (acrossCentre());
    showPressed (window);
    window.release (acrossCentre());

    // With the switch on: the press reports false, coming back over the button while held reports
    // false again, and the release reports true.
    EXPECT_EQ (recorder.sent, (Sent { false, false, true }));
}

TEST_F (BypassOnDesktop, HoveringSendsNothing)
{
    ui_testing::DesktopTestWindow window (bypass);

    for (bool on : { false, true })
    {
        setSwitch (on);
        window.moveTo (outside);
        window.moveTo (acrossCentre());
        window.moveTo (acrossCentre() + juce::Point<float> (3.0f, 2.0f));
        window.moveTo (switchCentre());
        window.moveTo (outside);
        // Pointer moves with no button held must never report anything.
        EXPECT_TRUE (recorder.sent.empty());
    }
}
