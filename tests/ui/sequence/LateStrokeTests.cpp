// Strokes over the step faders and dots handled after the pointer has moved on. A busy message
// thread (a host drawing, a loaded machine) handles queued presses and drags late, when the desktop
// pointer is somewhere else: every edit must come from the event's own position. The gestures are
// delivered to the components' handlers with made-up events, the way JUCE delivers them (to the
// step under the press, then to the row as that step's mouse listener), while the desktop pointer
// is parked above the row; and once through a real window with the events queued before the
// pointer moves away.

#include "ui/DesktopTestWindow.h"
#include "ui/components/OZDotsComponent.h"
#include "ui/components/OZSequencerFadersTable.h"
#include "ui/sequence/SequenceGestures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using sequence_testing::Path;

// The editor's sizes at 1024 x 768.
constexpr int rowW = 870, tableH = 293, dotsH = 26;
constexpr float dotsMid = 13.0f;

// Where the components sit on the screen while their handlers are called by hand, and where the
// desktop pointer waits meanwhile: 200 pixels above the row, over step 40.
const juce::Point<int> screenTopLeft { 100, 400 };

constexpr float stepX (int i)
{
    return ((float) i + 0.5f) * (float) rowW / 64.0f;
}

const juce::Point<float> parkedInRow { stepX (40), -200.0f };

float yOfLevel (float level)
{
    return (1.0f - level) * (float) tableH;
}

juce::Point<float> fader (int i, float level)
{
    return { stepX (i), yOfLevel (level) };
}

float levelAt (float y)
{
    return juce::jlimit (0.0f, 1.0f, 1.0f - (float) juce::roundToInt (y) / (float) tableH);
}

/** The level of the straight line from a to b where it crosses step i. */
float levelAlong (juce::Point<float> a, juce::Point<float> b, int i)
{
    return levelAt (a.y + (b.y - a.y) * (stepX (i) - a.x) / (b.x - a.x));
}

/** Parks the desktop pointer at a point of the component and holds the display, so that no other
    test process moves the pointer meanwhile. */
class ParkedPointer
{
public:
    ParkedPointer (juce::Component& c, juce::Point<float> where)
    {
        juce::Desktop::setMousePosition (c.localPointToGlobal (where).roundToInt());
        ui_testing::DesktopTestWindow::pump (5);
    }

private:
    ui_testing::ScopedDisplayLock displayLock;
};

/** Calls a row's mouse handlers as JUCE does for a gesture of the left button: the press goes to
    the step under it, or to the row between the steps; the drags and the release go to the
    component pressed; each goes on to the row when the row listens to that step. Positions are in
    the row's pixels, and nothing is read from the desktop. */
class HandDelivery
{
public:
    explicit HandDelivery (juce::Component& r)
        : row (r)
    {
    }

    void draw (const Path& path)
    {
        const auto down = path.front();
        pressed = row.getComponentAt (down.roundToInt());

        if (pressed == nullptr)
            pressed = &row;

        downTime = juce::Time::getCurrentTime();
        send (&juce::Component::mouseDown, down, down, false);

        for (size_t i = 1; i < path.size(); ++i)
            send (&juce::Component::mouseDrag, path[i], down, true);

        send (&juce::Component::mouseUp, path.back(), down, path.size() > 1);
    }

private:
    using Handler = void (juce::Component::*) (const juce::MouseEvent&);

    void send (Handler handler, juce::Point<float> inRow, juce::Point<float> downInRow, bool dragged)
    {
        const juce::MouseEvent e (
            juce::Desktop::getInstance().getMainMouseSource(), pressed->getLocalPoint (&row, inRow),
            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY, pressed, pressed, juce::Time::getCurrentTime(),
            pressed->getLocalPoint (&row, downInRow), downTime, 1, dragged);
        (pressed->*handler) (e);

        if (pressed != &row)
            (row.*handler) (e);
    }

    juce::Component& row;
    juce::Component* pressed = nullptr;
    juce::Time downTime;
};

constexpr float startLevel = 0.5f;

struct CountingFadersListener : OZSequencerFadersTable::Listener
{
    void fadersChanged() override { ++calls; }
    int calls = 0;
};

struct CountingDotsListener : OZDotsComponent::Listener
{
    void dotsChanged() override { ++calls; }
    int calls = 0;
};

struct FaderStroke
{
    const char* name;
    bool lockMode;
    std::vector<int> lockedBefore;
    Path path;                        // press, drags, release at the last point
    std::map<int, float> levelsAfter; // every step not listed keeps startLevel
    std::set<int> lockedAfter;
};

std::vector<FaderStroke> faderStrokes()
{
    const auto a = fader (2, 0.3f), b = fader (10, 0.9f), c = fader (20, 0.6f);
    std::map<int, float> stroke { { 2, 0.3f }, { 10, 0.9f }, { 20, 0.6f } };

    for (int i = 3; i < 10; ++i)
        stroke[i] = levelAlong (a, b, i);

    for (int i = 11; i < 20; ++i)
        stroke[i] = levelAlong (b, c, i);

    auto strokeOverLocks = stroke;
    strokeOverLocks.erase (5);
    strokeOverLocks.erase (15);

    return {
        { "a stroke sets every fader passed, the pressed one to the press height",
          false,
          {},
          { a, b, c },
          stroke,
          {} },
        { "locked faders keep their levels in a stroke",
          false,
          { 5, 15 },
          { a, b, c },
          strokeOverLocks,
          { 5, 15 } },
        { "a press alone sets its fader", false, {}, { fader (7, 0.25f) }, { { 7, 0.25f } }, {} },
        { "above the table gives 1 and below it 0",
          false,
          {},
          { fader (30, 0.4f), { stepX (31), -30.0f }, { stepX (32), tableH + 40.0f } },
          { { 30, 0.4f }, { 31, 1.0f }, { 32, 0.0f } },
          {} },
        { "a drag out to the side edits nothing there",
          false,
          {},
          { fader (0, 0.8f), { -40.0f, yOfLevel (0.2f) }, { -60.0f, yOfLevel (0.1f) } },
          { { 0, 0.8f } },
          {} },
        { "lock mode: a press on an unlocked step locks it", true, {}, { fader (12, 0.3f) }, {}, { 12 } },
        { "lock mode: a press on a locked step unlocks it",
          true,
          { 12, 13 },
          { fader (12, 0.3f) },
          {},
          { 13 } },
        { "lock mode: a drag locks every step passed",
          true,
          { 27 },
          { fader (20, 0.3f), fader (24, 0.9f), fader (26, 0.1f) },
          {},
          { 20, 21, 22, 23, 24, 25, 26, 27 } },
        { "lock mode: a drag from a locked step unlocks every step passed",
          true,
          { 40, 41, 42, 43, 44 },
          { fader (40, 0.5f), fader (43, 0.7f) },
          {},
          { 44 } },
    };
}

void setLockMode (OZSequencerFadersTable& table, bool on)
{
    table.lockMode = on;

    for (auto& f : table.faders)
        f->lockMode = on;
}

void expectFaders (const OZSequencerFadersTable& table, const FaderStroke& stroke)
{
    for (int i = 0; i < 64; ++i)
    {
        const auto& f = *table.faders[(size_t) i];
        const auto it = stroke.levelsAfter.find (i);
        const auto expected = it == stroke.levelsAfter.end() ? startLevel : it->second;
        // A step's level is taken where the line crosses its middle, which lies within a pixel of
        // stepX: two pixels of the height are the tolerance.
        EXPECT_NEAR (f.value, expected, 2.01f / tableH) << "step " << i;
        EXPECT_EQ (f.locked, stroke.lockedAfter.count (i) == 1) << "step " << i;
        EXPECT_FALSE (f.pressed) << "step " << i;
    }
}

void resetFaders (OZSequencerFadersTable& table, const FaderStroke& stroke)
{
    setLockMode (table, stroke.lockMode);

    for (auto& f : table.faders)
    {
        f->value = startLevel;
        f->locked = false;
    }

    for (auto i : stroke.lockedBefore)
        table.faders[(size_t) i]->locked = true;
}

struct DotStroke
{
    const char* name;
    std::set<int> darkBefore, lockedBefore;
    Path path;
    std::set<int> darkAfter;
};

std::set<int> steps (int first, int last)
{
    std::set<int> s;

    for (int i = first; i <= last; ++i)
        s.insert (i);

    return s;
}

std::vector<DotStroke> dotStrokes()
{
    return {
        { "a stroke over dots 2 to 20 paints them all",
          {},
          {},
          { { stepX (2), dotsMid }, { stepX (10), 5.0f }, { stepX (20), 20.0f } },
          steps (2, 20) },
        { "a click on a dark dot lights it", { 5, 6 }, {}, { { stepX (5), dotsMid } }, { 6 } },
        { "locked dots keep their state in a stroke",
          {},
          { 12 },
          { { stepX (10), dotsMid }, { stepX (14), dotsMid } },
          { 10, 11, 13, 14 } },
        { "the stroke stops above the row and goes on when it returns",
          {},
          {},
          { { stepX (30), dotsMid },
            { stepX (31), -20.0f },
            { stepX (35), -20.0f },
            { stepX (35), dotsMid },
            { stepX (36), dotsMid } },
          { 30, 35, 36 } },
    };
}

void resetDots (OZDotsComponent& row, const DotStroke& stroke)
{
    for (int i = 0; i < 64; ++i)
    {
        row.dots[(size_t) i]->muted = stroke.darkBefore.count (i) == 1;
        row.dots[(size_t) i]->locked = stroke.lockedBefore.count (i) == 1;
    }
}

void expectDots (const OZDotsComponent& row, const DotStroke& stroke)
{
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (row.dots[(size_t) i]->muted, stroke.darkAfter.count (i) == 1) << "dot " << i;
        EXPECT_FALSE (row.dots[(size_t) i]->pressed) << "dot " << i;
    }
}
} // namespace

TEST (LateStroke, FadersTableTakesEachEventsOwnPosition)
{
    OZSequencerFadersTable table;
    table.setBounds ({ screenTopLeft.x, screenTopLeft.y, rowW, tableH });
    table.setVisible (true);
    CountingFadersListener listener;
    table.addListener (&listener);
    const ParkedPointer pointer (table, parkedInRow);
    ASSERT_EQ (table.getMouseXYRelative(), parkedInRow.roundToInt());
    HandDelivery hand (table);

    for (const auto& stroke : faderStrokes())
    {
        SCOPED_TRACE (stroke.name);
        resetFaders (table, stroke);
        listener.calls = 0;

        hand.draw (stroke.path);

        EXPECT_EQ (listener.calls, 1);
        expectFaders (table, stroke);
    }
}

TEST (LateStroke, EachFaderTakesItsOwnEventsHeight)
{
    struct Case
    {
        const char* name;
        bool lockMode, locked;
        Path path; // in the fader's pixels
        float valueAfter;
        bool pressedAfter; // only the table clears the mark, on release
    };

    // A fader of the editor's size; no table listens, so only its own handlers act.
    const std::vector<Case> cases {
        { "a press sets the press height", false, false, { { 7.0f, yOfLevel (0.3f) } }, 0.3f, false },
        { "a drag over it sets the drag height",
          false,
          false,
          { { 7.0f, yOfLevel (0.3f) }, { 3.0f, yOfLevel (0.7f) } },
          0.7f,
          false },
        { "a drag beside it leaves it to the table",
          false,
          false,
          { { 7.0f, yOfLevel (0.3f) }, { 30.0f, yOfLevel (0.8f) } },
          0.3f,
          false },
        { "a locked fader keeps its level", false, true, { { 7.0f, yOfLevel (0.3f) } }, startLevel, false },
        { "in lock mode a press marks it and keeps the level",
          true,
          false,
          { { 7.0f, yOfLevel (0.3f) }, { 7.0f, yOfLevel (0.9f) } },
          startLevel,
          true },
    };

    FaderToPaint f;
    f.setBounds (screenTopLeft.x, screenTopLeft.y, 14, tableH);
    f.setVisible (true);
    const ParkedPointer pointer (f, { 7.0f, -200.0f });
    HandDelivery hand (f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f.lockMode = c.lockMode;
        f.locked = c.locked;
        f.value = startLevel;
        f.pressed = false;

        hand.draw (c.path);

        EXPECT_NEAR (f.value, c.valueAfter, 1.01f / tableH);
        EXPECT_EQ (f.pressed, c.pressedAfter);
    }
}

TEST (LateStroke, DotsTakeEachEventsOwnPosition)
{
    OZDotsComponent row;
    row.setBounds ({ screenTopLeft.x, screenTopLeft.y, rowW, dotsH });
    row.setVisible (true);
    CountingDotsListener listener;
    row.addListener (&listener);
    const ParkedPointer pointer (row, parkedInRow);
    ASSERT_EQ (row.getMouseXYRelative(), parkedInRow.roundToInt());
    HandDelivery hand (row);

    for (const auto& stroke : dotStrokes())
    {
        SCOPED_TRACE (stroke.name);
        resetDots (row, stroke);
        listener.calls = 0;

        hand.draw (stroke.path);

        EXPECT_EQ (listener.calls, 1);
        expectDots (row, stroke);
    }
}

//==============================================================================
namespace
{
/** Queues a whole gesture on a real window's message loop, then moves the desktop pointer above
    the window before any of it is handled, as when the message thread is busy while the user
    draws; then lets the loop handle the queue. */
void drawWhileBusy (ui_testing::DesktopTestWindow& window, juce::Component& row, const Path& path)
{
    auto* peer = &window.peer();
    auto time = juce::Time::currentTimeMillis();
    const auto queue = [peer, &time] (juce::Point<float> position, juce::ModifierKeys mods)
    {
        time += 20;
        juce::MessageManager::callAsync (
            [peer, position, mods, t = time]
            {
                juce::ModifierKeys::currentModifiers = mods;
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, t);
            });
    };
    const juce::ModifierKeys button (juce::ModifierKeys::leftButtonModifier);

    for (const auto& position : path)
        queue (position, button); // the press, then the drags

    queue (path.back(), {});

    juce::Desktop::setMousePosition (row.localPointToGlobal (parkedInRow).roundToInt());
    ui_testing::DesktopTestWindow::pump (60);
    ASSERT_EQ (row.getMouseXYRelative(), parkedInRow.roundToInt());
}
} // namespace

TEST (LateStrokeOnDesktop, QueuedStrokesKeepTheirPositionsAfterThePointerMovesAway)
{
    OZSequencerFadersTable table;
    table.setSize (rowW, tableH);
    OZDotsComponent row;
    row.setSize (rowW, dotsH);

    {
        ui_testing::DesktopTestWindow window (table, { 40, 300 });

        for (const auto& stroke : faderStrokes())
        {
            SCOPED_TRACE (stroke.name);
            resetFaders (table, stroke);
            drawWhileBusy (window, table, stroke.path);
            expectFaders (table, stroke);
        }
    }

    ui_testing::DesktopTestWindow window (row, { 40, 300 });

    for (const auto& stroke : dotStrokes())
    {
        SCOPED_TRACE (stroke.name);
        resetDots (row, stroke);
        drawWhileBusy (window, row, stroke.path);
        expectDots (row, stroke);
    }
}
