/*
 * Checks that DesktopTestWindow keeps the X pointer and its events in step. A component that reads
 * the pointer from the desktop during a drag must see each point of the path, and two clicks must
 * make one double click.
 */
#include "DesktopTestWindow.h"

#include <gtest/gtest.h>

namespace
{
/** Records where the desktop says the pointer is during a drag, as a component reading it sees. */
struct PointerReader : juce::Component
{
    // getMouseXYRelative asks the desktop rather than the event, so these entries match the path
    // only if each warp took effect before its event.
    void mouseDown (const juce::MouseEvent&) override { seen.add (getMouseXYRelative()); }
    void mouseDrag (const juce::MouseEvent&) override { seen.add (getMouseXYRelative()); }
    void mouseUp (const juce::MouseEvent& e) override
    {
        releasedAt = e.getPosition();
        ++ups;
    }
    void mouseDoubleClick (const juce::MouseEvent&) override { ++doubleClicks; }

    juce::Array<juce::Point<int>> seen;
    juce::Point<int> releasedAt;
    int ups = 0, doubleClicks = 0;
};
} // namespace

TEST (DesktopTestWindow, DesktopPointerAgreesWithTheEventsItSends)
{
    PointerReader reader;
    reader.setSize (200, 100);
    ui_testing::DesktopTestWindow window (reader);

    window.drag ({ { 10.0f, 10.0f }, { 60.0f, 20.0f }, { 150.0f, 90.0f } });

    const juce::Array<juce::Point<int>> expected { juce::Point<int> (10, 10), juce::Point<int> (60, 20),
                                                   juce::Point<int> (150, 90) };
    // Three entries: one from mouseDown and one for each dragTo. The release adds none.
    EXPECT_EQ (reader.seen, expected);
    EXPECT_EQ (reader.releasedAt, juce::Point<int> (150, 90));
    EXPECT_EQ (reader.ups, 1);

    window.doubleClick ({ 30.0f, 30.0f });
    EXPECT_EQ (reader.doubleClicks, 1);
}
