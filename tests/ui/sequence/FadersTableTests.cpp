/*
 * Replays pointer strokes on a 64-fader table in a desktop window and checks the resulting levels,
 * locks and listener calls. It then checks the fader layout, the fader painting and the table's
 * bulk operations. The FadersTableOnDesktop fixture sizes the table to the editor, sets every
 * fader to level 0.5 with lock mode off, and registers a counting listener; each case resets
 * values and locks before drawing its path. levelAt and levelAlong turn pixel heights into the
 * levels the cases expect. A last test installs counting image caches to check that a drag
 * repaints only the faders it passed.
 */
#include "LooksTestHelpers.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZSequencerFadersTable.h"
#include "ui/sequence/SequenceGestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
// The editor's size of the table at 1024 x 768.
constexpr int tableW = 870, tableH = 293;

/** The middle of step i when 64 steps share the width: well inside that fader. */
constexpr float stepX (int i)
{
    // Fader i is 13 or 14 px wide, so this point is about 6.8 px inside it.
    return ((float) i + 0.5f) * (float) tableW / 64.0f;
}

/** The level a pointer at height y (table pixels) stands for. */
float levelAt (int y)
{
    // The top row gives 1 and row tableH gives 0, linear in between and clamped outside. For
    // example, levelAt (100) = 1 - 100 / 293 ≈ 0.659.
    return juce::jlimit (0.0f, 1.0f, 1.0f - (float) y / (float) tableH);
}

/** The level of the straight line from a to b where it crosses step i. */
float levelAlong (juce::Point<float> a, juce::Point<float> b, int i)
{
    const auto x = stepX (i);
    // Interpolates the line's y at step i's centre, rounds it to a whole pixel as a pointer
    // position is, and converts it to a level. From (stepX (10), 50) to (stepX (20), 250), step 15
    // lies halfway, so y = 150 and the level is ≈ 0.488. a.x and b.x must differ.
    return levelAt (juce::roundToInt (a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)));
}

struct CountingListener : OZSequencerFadersTable::Listener
{
    void fadersChanged() override { ++calls; }
    int calls = 0;
};

// Every fader starts here, so a step still at 0.5 was not edited.
constexpr float startLevel = 0.5f;

struct FadersTableOnDesktop : ::testing::Test
{
    // Lock mode is switched off per fader here; setLockMode switches it on the table and on every
    // fader together.
    FadersTableOnDesktop()
    {
        table.setSize (tableW, tableH);

        for (auto& fader : table.faders)
        {
            fader->lockMode = false;
            fader->value = startLevel;
        }

        table.addListener (&listener);
    }

    void setLockMode (bool on)
    {
        table.lockMode = on;

        for (auto& fader : table.faders)
            fader->lockMode = on;
    }

    void lock (std::initializer_list<int> steps)
    {
        for (auto i : steps)
            table.faders[(size_t) i]->locked = true;
    }

    OZSequencerFadersTable table;
    CountingListener listener;
};

using sequence_testing::Path;

struct LevelGesture
{
    const char* name;
    std::vector<int> lockedBefore;
    Path path;                        // press, drags, release at the last point
    std::map<int, float> levelsAfter; // every step not listed keeps startLevel
};

// The edge-return and fast cases name their end points once, so levelAlong gets the same line the
// path draws.
std::vector<LevelGesture> levelGestures()
{
    const juce::Point<float> fastFrom { stepX (10), 50.0f }, fastTo { stepX (20), 250.0f };
    const juce::Point<float> outLeft { -40.0f, 20.0f }, backIn { stepX (3), 200.0f };
    const juce::Point<float> outRight { tableW + 30.0f, 40.0f }, backRight { stepX (61), 150.0f };

    // With 12 and 14 locked, the stroke at y 60 sets 11, 13 and 15 to ≈ 0.795 and leaves the
    // locked pair at 0.5. On the right return, 61 is where the pointer comes back, so it takes
    // levelAt (150) directly; 62 and 63, between the edge and the pointer, follow the line.
    std::vector<LevelGesture> cases {
        { "a press sets the fader under it", {}, { { stepX (3), 100.0f } }, { { 3, levelAt (100) } } },
        { "a drag sets every fader passed to the pointer height",
          {},
          { { stepX (10), 120.0f }, { stepX (11), 120.0f }, { stepX (12), 120.0f }, { stepX (13), 120.0f } },
          { { 10, levelAt (120) }, { 11, levelAt (120) }, { 12, levelAt (120) }, { 13, levelAt (120) } } },
        { "above the table gives 1",
          {},
          { { stepX (5), 100.0f }, { stepX (6), -30.0f }, { stepX (7), -200.0f } },
          { { 5, levelAt (100) }, { 6, 1.0f }, { 7, 1.0f } } },
        { "below the table gives 0",
          {},
          { { stepX (40), 100.0f }, { stepX (41), tableH + 10.0f }, { stepX (42), tableH + 300.0f } },
          { { 40, levelAt (100) }, { 41, 0.0f }, { 42, 0.0f } } },
        { "locked faders keep their level",
          { 12, 14 },
          { { stepX (11), 60.0f },
            { stepX (12), 60.0f },
            { stepX (13), 60.0f },
            { stepX (14), 60.0f },
            { stepX (15), 60.0f } },
          { { 11, levelAt (60) }, { 13, levelAt (60) }, { 15, levelAt (60) } } },
        { "a click on a locked fader changes nothing", { 30 }, { { stepX (30), 10.0f } }, {} },
        // Leaving at the side: moving about out there edits nothing.
        { "a drag that leaves to the left edits nothing while outside",
          {},
          { { stepX (0), 100.0f }, { -40.0f, 250.0f }, { -40.0f, 20.0f }, { -90.0f, 280.0f } },
          { { 0, levelAt (100) } } },
        { "a drag that leaves to the right edits nothing while outside",
          {},
          { { stepX (63), 100.0f }, { tableW + 30.0f, 250.0f }, { tableW + 30.0f, 20.0f } },
          { { 63, levelAt (100) } } },
        // Coming back, the pointer has crossed the steps between the edge and where it is reported.
        { "coming back from the left draws from the edge to the pointer",
          {},
          { { stepX (0), 100.0f }, outLeft, backIn },
          { { 0, levelAlong (outLeft, backIn, 0) },
            { 1, levelAlong (outLeft, backIn, 1) },
            { 2, levelAlong (outLeft, backIn, 2) },
            { 3, levelAt (200) } } },
        { "coming back from the right draws from the edge to the pointer",
          {},
          { { stepX (63), 100.0f }, outRight, backRight },
          { { 61, levelAt (150) },
            { 62, levelAlong (outRight, backRight, 62) },
            { 63, levelAlong (outRight, backRight, 63) } } },
        // A quick stroke is reported every few faders; the faders in between follow the line.
        { "a fast drag fills the faders it jumped over",
          {},
          { fastFrom, fastTo },
          { { 10, levelAt (50) },
            { 11, levelAlong (fastFrom, fastTo, 11) },
            { 12, levelAlong (fastFrom, fastTo, 12) },
            { 13, levelAlong (fastFrom, fastTo, 13) },
            { 14, levelAlong (fastFrom, fastTo, 14) },
            { 15, levelAlong (fastFrom, fastTo, 15) },
            { 16, levelAlong (fastFrom, fastTo, 16) },
            { 17, levelAlong (fastFrom, fastTo, 17) },
            { 18, levelAlong (fastFrom, fastTo, 18) },
            { 19, levelAlong (fastFrom, fastTo, 19) },
            { 20, levelAt (250) } } },
        { "a fast drag over locked faders leaves them",
          { 15, 16 },
          { fastFrom, fastTo },
          { { 10, levelAt (50) },
            { 11, levelAlong (fastFrom, fastTo, 11) },
            { 12, levelAlong (fastFrom, fastTo, 12) },
            { 13, levelAlong (fastFrom, fastTo, 13) },
            { 14, levelAlong (fastFrom, fastTo, 14) },
            { 17, levelAlong (fastFrom, fastTo, 17) },
            { 18, levelAlong (fastFrom, fastTo, 18) },
            { 19, levelAlong (fastFrom, fastTo, 19) },
            { 20, levelAt (250) } } },
    };

    return cases;
}
} // namespace

TEST_F (FadersTableOnDesktop, LevelGesturesWithTheRealPointer)
{
    ui_testing::DesktopTestWindow window (table);

    for (const auto& gesture : levelGestures())
    {
        SCOPED_TRACE (gesture.name);

        // Each case starts from level 0.5 and no locks, so one case cannot leak into the next.
        for (auto& fader : table.faders)
        {
            fader->value = startLevel;
            fader->locked = false;
        }

        for (auto i : gesture.lockedBefore)
            table.faders[(size_t) i]->locked = true;

        listener.calls = 0;
        sequence_testing::draw (window, gesture.path);

        // However many faders a gesture edits, the listener must hear one change.
        EXPECT_EQ (listener.calls, 1);

        for (int i = 0; i < 64; ++i)
        {
            const auto it = gesture.levelsAfter.find (i);
            // Steps missing from levelsAfter must still be at startLevel.
            const auto expected = it == gesture.levelsAfter.end() ? startLevel : it->second;
            // A pointer position is a whole pixel: one pixel of the height is the tolerance.
            EXPECT_NEAR (table.faders[(size_t) i]->value, expected, 1.01f / tableH) << "step " << i;
        }
    }
}

TEST_F (FadersTableOnDesktop, StrokesOffTheRightEndLeaveTheStepsPastTheLengthAlone)
{
    // 20 steps share the width: faders 20..63 lie beyond the right edge, the first of them
    // starting on it.
    table.numSteps = 20;
    // numSteps changes after setSize, so resized is called to lay out 20 steps.
    table.resized();

    for (size_t i = 20; i < 64; ++i)
        table.faders[i]->setVisible (false);

    // 870 / 20 = 43.5 px per step, so fader 20 starts at round (20 * 43.5) = 870, the right edge.
    const auto shownX = [] (int i) { return ((float) i + 0.5f) * (float) tableW / 20.0f; };
    // Integer division gives y = 73, level 1 - 73 / 293 ≈ 0.751.
    const auto y = tableH / 4;
    ui_testing::DesktopTestWindow window (table);

    const Path strokes[] = {
        { { shownX (17), (float) y }, { (float) tableW + 30.0f, (float) y } }, // fast, out past the edge
        { { shownX (18), (float) y }, { (float) tableW, (float) y } },         // ending on the edge
    };

    for (const auto& stroke : strokes)
    {
        // Values are not reset between strokes. The first stroke jumps out past the edge; the
        // second ends on x 870, fader 20's first column. After each, only 17..19 may hold the new
        // level.
        sequence_testing::draw (window, stroke);

        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (table.faders[(size_t) i]->value, i >= 17 && i < 20 ? levelAt (y) : startLevel)
                << "step " << i;
    }
}

namespace
{
struct LockGesture
{
    const char* name;
    std::vector<int> lockedBefore;
    Path path;
    std::set<int> lockedAfter;
};
} // namespace

TEST_F (FadersTableOnDesktop, LockModeGesturesLockOrUnlockTheStepsPassedAndKeepLevels)
{
    // Heights swing from -50 to 280 because in lock mode only the steps passed count. In the third
    // case the stroke jumps from 22 to 24, passing 23, and 25 was already locked, so 20..25 end
    // locked. In the fourth it starts on locked 30 and ends on 33, so 34 stays locked.
    const std::vector<LockGesture> gestures {
        { "a press on an unlocked step locks it", {}, { { stepX (20), 100.0f } }, { 20 } },
        { "a press on a locked step unlocks it", { 20, 21 }, { { stepX (20), 100.0f } }, { 21 } },
        { "a drag from an unlocked step locks every step passed",
          { 25 },
          { { stepX (20), 100.0f }, { stepX (21), 10.0f }, { stepX (22), 280.0f }, { stepX (24), 150.0f } },
          { 20, 21, 22, 23, 24, 25 } },
        { "a drag from a locked step unlocks every step passed",
          { 30, 31, 32, 33, 34 },
          { { stepX (30), 100.0f }, { stepX (31), 100.0f }, { stepX (33), -50.0f } },
          { 34 } },
        { "a drag outside the sides locks nothing there",
          {},
          { { stepX (0), 100.0f }, { -30.0f, 100.0f }, { -30.0f, 200.0f } },
          { 0 } },
    };

    // Lock mode is switched on once, before the window is built, and stays on for every case.
    setLockMode (true);
    ui_testing::DesktopTestWindow window (table);

    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE (gesture.name);

        for (auto& fader : table.faders)
        {
            fader->value = startLevel;
            fader->locked = false;
        }

        for (auto i : gesture.lockedBefore)
            table.faders[(size_t) i]->locked = true;

        listener.calls = 0;
        sequence_testing::draw (window, gesture.path);

        EXPECT_EQ (listener.calls, 1);

        for (int i = 0; i < 64; ++i)
        {
            const auto& fader = *table.faders[(size_t) i];
            EXPECT_EQ (fader.locked, gesture.lockedAfter.count (i) == 1) << "step " << i;
            // Lock-mode strokes must leave every level at 0.5, whatever their height.
            EXPECT_EQ (fader.value, startLevel) << "step " << i;
            EXPECT_FALSE (fader.pressed) << "step " << i;
        }
    }
}

TEST_F (FadersTableOnDesktop, ListenersAreToldOnEveryReleaseEvenWhenTheyLeave)
{
    struct Leaver : OZSequencerFadersTable::Listener
    {
        void fadersChanged() override
        {
            ++calls;
            // The listener removes itself while being told; the second click must still reach the
            // fixture's listener.
            table->removeListener (this);
        }
        OZSequencerFadersTable* table = nullptr;
        int calls = 0;
    } leaver;

    leaver.table = &table;
    table.addListener (&leaver);
    table.addListener (&leaver); // a second registration is ignored
    ui_testing::DesktopTestWindow window (table);

    window.click ({ stepX (8), 100.0f });
    window.click ({ stepX (8), 100.0f });

    // The leaver is told once, despite two registrations, and then is gone; the fixture's listener
    // hears both clicks.
    EXPECT_EQ (leaver.calls, 1);
    EXPECT_EQ (listener.calls, 2);
}

//==============================================================================
namespace
{
// Expected bounds for some faders and some dots at w x h with n steps, the dot row's uncovered
// columns, and the x of fader 63.
struct GeometryCase
{
    int w, h, n;
    std::vector<std::pair<int, juce::Rectangle<int>>> faders, dots;
    int dotsUncoveredColumns, fader63X;
};

// The two editor sizes (870 x 293 faders over 870 x 26 dots; 697 x 235 over 697 x 21). The fader
// edges are the running sum rounded with roundToInt, which takes a half to the even side: at 697
// pixels 348.5 gives 348, so the middle fader of 64 is 11 wide, not 10.
const std::vector<GeometryCase> geometryCases {
    // clang-format off
{ 870, 293, 64, { { 0, { 0, 0, 14, 293 } }, { 1, { 14, 0, 13, 293 } }, { 32, { 435, 0, 14, 293 } }, { 63, { 856, 0, 14, 293 } } }, { { 0, { 0, 0, 13, 26 } }, { 1, { 13, 0, 13, 26 } }, { 32, { 435, 0, 13, 26 } }, { 63, { 856, 0, 13, 26 } } }, 38, 856 },
{ 870, 293, 16, { { 0, { 0, 0, 54, 293 } }, { 1, { 54, 0, 55, 293 } }, { 8, { 435, 0, 54, 293 } }, { 15, { 816, 0, 54, 293 } } }, { { 0, { 0, 0, 54, 26 } }, { 1, { 54, 0, 54, 26 } }, { 8, { 435, 0, 54, 26 } }, { 15, { 815, 0, 54, 26 } } }, 6, 3426 },
{ 870, 293, 7, { { 0, { 0, 0, 124, 293 } }, { 1, { 124, 0, 125, 293 } }, { 3, { 373, 0, 124, 293 } }, { 6, { 746, 0, 124, 293 } } }, { { 0, { 0, 0, 124, 26 } }, { 1, { 124, 0, 124, 26 } }, { 3, { 372, 0, 124, 26 } }, { 6, { 745, 0, 124, 26 } } }, 2, 7830 },
{ 870, 293, 2, { { 0, { 0, 0, 435, 293 } }, { 1, { 435, 0, 435, 293 } } }, { { 0, { 0, 0, 435, 26 } }, { 1, { 435, 0, 435, 26 } } }, 0, 27405 },
{ 697, 235, 64, { { 0, { 0, 0, 11, 235 } }, { 1, { 11, 0, 11, 235 } }, { 32, { 348, 0, 11, 235 } }, { 63, { 686, 0, 11, 235 } } }, { { 0, { 0, 0, 10, 21 } }, { 1, { 10, 0, 10, 21 } }, { 32, { 348, 0, 10, 21 } }, { 63, { 686, 0, 10, 21 } } }, 57, 686 },
{ 697, 235, 16, { { 0, { 0, 0, 44, 235 } }, { 1, { 44, 0, 43, 235 } }, { 8, { 348, 0, 44, 235 } }, { 15, { 653, 0, 44, 235 } } }, { { 0, { 0, 0, 43, 21 } }, { 1, { 43, 0, 43, 21 } }, { 8, { 348, 0, 43, 21 } }, { 15, { 653, 0, 43, 21 } } }, 9, 2744 },
{ 697, 235, 7, { { 0, { 0, 0, 100, 235 } }, { 1, { 100, 0, 99, 235 } }, { 3, { 299, 0, 99, 235 } }, { 6, { 597, 0, 100, 235 } } }, { { 0, { 0, 0, 99, 21 } }, { 1, { 99, 0, 99, 21 } }, { 3, { 298, 0, 99, 21 } }, { 6, { 597, 0, 99, 21 } } }, 4, 6273 },
{ 697, 235, 2, { { 0, { 0, 0, 348, 235 } }, { 1, { 348, 0, 349, 235 } } }, { { 0, { 0, 0, 348, 21 } }, { 1, { 348, 0, 348, 21 } } }, 1, 21956 },
    // clang-format on
};
} // namespace

TEST (FadersTableGeometry, VisibleFadersTileTheWidthWithNoGapOrOverlap)
{
    for (const auto& c : geometryCases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + ", " + juce::String (c.n) + " steps");

        OZSequencerFadersTable table;
        table.numSteps = c.n;
        table.setSize (c.w, c.h);

        // Fader edges are rounded, not truncated. At 13.59 per step the edges fall at round
        // (13.59) = 14 and round (27.19) = 27, so fader 0 is 14 wide and fader 1 is 13.
        for (const auto& [i, expected] : c.faders)
            EXPECT_EQ (table.faders[(size_t) i]->getBounds(), expected) << "fader " << i;

        // Every pixel column of the table belongs to exactly one visible fader.
        std::vector<int> owners ((size_t) c.w, 0);

        for (int i = 0; i < c.n; ++i)
        {
            const auto b = table.faders[(size_t) i]->getBounds();
            // Width must lie between w / n and w / n + 1 in integer division: 13 or 14 at 870 /
            // 64.
            EXPECT_GE (b.getWidth(), c.w / c.n) << "fader " << i;
            EXPECT_LE (b.getWidth(), c.w / c.n + 1) << "fader " << i;

            for (int x = b.getX(); x < b.getRight(); ++x)
                if (x >= 0 && x < c.w)
                    ++owners[(size_t) x];
        }

        EXPECT_EQ (std::count (owners.begin(), owners.end(), 1), c.w);

        // The faders past the length are placed on from the right edge, where nobody sees them.
        EXPECT_EQ (table.faders[63]->getX(), c.fader63X);

        for (int i = c.n; i < 64; ++i)
            EXPECT_GE (table.faders[(size_t) i]->getX(), c.w) << "fader " << i;
    }
}

//==============================================================================
namespace
{
juce::Colour withAlpha (juce::uint32 argb, juce::uint8 alpha)
{
    return juce::Colour (argb).withAlpha (alpha);
}

juce::Image paintFader (FaderToPaint& f)
{
    return LooksTest::paintComponent (f);
}
} // namespace

TEST (FaderPaint, TrackBarLockStripAndCurrentStepAtChosenPixels)
{
    // A fader 14 x 293, the widest at the editor's size; the bar is 0xff3c434b on track 0xff1a1f23.
    FaderToPaint fader;
    fader.setSize (14, 293);
    // The bar colour is set here, as the table does per step, so bar pixels can be compared with
    // it.
    fader.barColour = juce::Colour (0xff3c434b);

    const juce::Colour track (0xff1a1f23), bar (0xff3c434b), accent (0xffffbe00);

    struct Case
    {
        const char* name;
        float value;
        bool inRange, locked, current;
        std::vector<std::pair<juce::Point<int>, juce::Colour>> pixels;
    };

    // Bar height for 0.5 is (int) (293 * 0.5) = 146: rows 147 to 292. The lock strip is
    // (int) (293 * 0.05) = 14 rows: 279 to 292.
    const auto dimTrack = withAlpha (0xff1a1f23, 0x66), dimBar = withAlpha (0xff3c434b, 0x4c);
    // Alpha 0xb2 accent laid over the whole fader when it is the current step.
    const auto overlay = accent.withAlpha ((juce::uint8) 0xb2);
    // (7, 145) lies just above the bar for 0.5, and (7, 148) inside it; at value 1 even row 3 is
    // bar. In the lock case rows 279 to 292 show accent while row 277 stays bar.
    const std::vector<Case> cases {
        { "value 0 shows only the track",
          0.0f,
          true,
          false,
          false,
          { { { 7, 20 }, track }, { { 7, 290 }, track } } },
        { "value 1 fills the height", 1.0f, true, false, false, { { { 7, 3 }, bar }, { { 7, 290 }, bar } } },
        { "half in range", 0.5f, true, false, false, { { { 7, 145 }, track }, { { 7, 148 }, bar } } },
        { "half out of range: the track is dimmed", 0.5f, false, false, false, { { { 7, 145 }, dimTrack } } },
        { "the lock strip lies over the bar",
          0.5f,
          true,
          true,
          false,
          { { { 7, 277 }, bar }, { { 7, 280 }, accent }, { { 7, 291 }, accent } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fader.value = c.value;
        fader.inRange = c.inRange;
        fader.locked = c.locked;
        fader.isCurrentStep = c.current;

        const auto image = paintFader (fader);

        for (const auto& [p, colour] : c.pixels)
        {
            EXPECT_TRUE (LooksTest::pixelIs (image, p.x, p.y, colour));
        }
    }

    // Out of range, a dimmed bar is painted over a dimmed track, and a dimmed strip over both.
    {
        fader.value = 0.5f;
        fader.inRange = false;
        fader.locked = false;
        fader.isCurrentStep = false;
        // Blended colours are composed in a 1 x 1 image the way the fader layers them, instead of
        // being written as fixed numbers.
        auto expected = LooksTest::blankImage (1, 1);
        {
            juce::Graphics g (expected);
            g.fillAll (dimTrack);
            g.setColour (dimBar);
            g.fillRect (0, 0, 1, 1);
        }
        // Row 150 lies in the bar, which for 0.5 covers rows 147 to 292.
        EXPECT_TRUE (LooksTest::pixelIs (paintFader (fader), 7, 150, expected.getPixelAt (0, 0)));

        // expected keeps its dimmed track and bar, so the accent strip at alpha 0x4c is composed
        // on top of them; row 285 lies in the strip.
        fader.locked = true;
        {
            juce::Graphics g (expected);
            g.setColour (accent.withAlpha ((juce::uint8) 0x4c));
            g.fillRect (0, 0, 1, 1);
        }
        EXPECT_TRUE (LooksTest::pixelIs (paintFader (fader), 7, 285, expected.getPixelAt (0, 0)));
    }

    // The current-step overlay covers everything, in range or not.
    for (const bool inRange : { true, false })
    {
        SCOPED_TRACE (inRange ? "current in range" : "current out of range");
        fader.value = 0.5f;
        fader.inRange = inRange;
        fader.locked = false;
        fader.isCurrentStep = true;

        // Reference row 0 is track under the overlay, matching fader row 20 above the bar; row 1
        // is bar under the overlay, matching row 200.
        auto expected = LooksTest::blankImage (1, 2);
        {
            juce::Graphics g (expected);
            g.setColour (inRange ? track : dimTrack);
            g.fillRect (0, 0, 1, 2);
            g.setColour (inRange ? bar : dimBar);
            g.fillRect (0, 1, 1, 1);
            g.setColour (overlay);
            g.fillRect (0, 0, 1, 2);
        }

        const auto image = paintFader (fader);
        EXPECT_TRUE (LooksTest::pixelIs (image, 7, 20, expected.getPixelAt (0, 0)));
        EXPECT_TRUE (LooksTest::pixelIs (image, 7, 200, expected.getPixelAt (0, 1)));
    }
}

TEST (FaderPaint, RoundedCornersLeaveTheOutsideCornersEmpty)
{
    FaderToPaint fader;
    fader.setSize (14, 293);
    fader.value = 1.0f;
    const auto image = paintFader (fader);

    // Corner pixels must be mostly transparent (alpha under 0x40), while the middle at value 1 is
    // opaque.
    for (const auto& p : { juce::Point<int> (0, 0), { 13, 0 }, { 0, 292 }, { 13, 292 } })
        EXPECT_LT (image.getPixelAt (p.x, p.y).getAlpha(), 0x40) << p.toString();

    EXPECT_EQ (image.getPixelAt (7, 146).getAlpha(), 0xff);
}

//==============================================================================
TEST (FadersTableOperations, RandomiseResetUnlockAndRangeLeaveLockedStepsAlone)
{
    OZSequencerFadersTable table;

    for (auto& fader : table.faders)
        fader->value = 0.25f;

    for (int i : { 0, 7, 63 })
        table.faders[(size_t) i]->locked = true;

    // Locked 0, 7 and 63 must keep 0.25. The 61 others must land in [0, 1), with more than 50
    // distinct values among them.
    table.randomiseUnlockedFaders();
    std::set<float> drawn;

    for (int i = 0; i < 64; ++i)
    {
        const auto& f = *table.faders[(size_t) i];

        if (f.locked)
            EXPECT_EQ (f.value, 0.25f) << i;
        else
        {
            EXPECT_GE (f.value, 0.0f);
            EXPECT_LT (f.value, 1.0f);
            drawn.insert (f.value);
        }
    }

    EXPECT_GT (drawn.size(), 50u); // new numbers, not one value copied everywhere

    // Reset sets unlocked faders to 0 and leaves locked ones at 0.25.
    table.resetUnlockedFaders();

    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (table.faders[(size_t) i]->value, table.faders[(size_t) i]->locked ? 0.25f : 0.0f) << i;

    table.unlockAllFaders();
    // Half-open as for the dots: steps 4 to 7 are in range.
    table.setActiveRange (4, 8);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_FALSE (table.faders[(size_t) i]->locked) << i;
        EXPECT_EQ (table.faders[(size_t) i]->inRange, i >= 4 && i < 8) << i;
    }

    // The bar colours mark every fourth step.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (table.faders[(size_t) i]->barColour, juce::Colour (i % 4 == 0 ? 0xff666d77 : 0xff3c434b))
            << i;
}

//==============================================================================
namespace
{
/** Stands in for a fader's image buffer: draws from its own image and paints the fader again
    only after a repaint asked for it, counting how often that happens. */
struct CountingCache : juce::CachedComponentImage
{
    explicit CountingCache (juce::Component& c)
        : owner (c)
    {
    }

    void paint (juce::Graphics& g) override
    {
        // A repaint happens only after an invalidation or a size change, and each one is counted;
        // otherwise the stored image is simply drawn.
        if (dirty || image.getBounds() != owner.getLocalBounds())
        {
            ++paints;
            dirty = false;
            // jmax keeps a zero-sized owner from producing an empty image.
            image = juce::Image (juce::Image::ARGB, juce::jmax (1, owner.getWidth()),
                                 juce::jmax (1, owner.getHeight()), true);
            juce::Graphics ig (image);
            owner.paintEntireComponent (ig, false);
        }

        g.drawImageAt (image, 0, 0);
    }

    // Any invalidation marks the whole image dirty and returns true, meaning the whole image was
    // invalidated.
    bool invalidateAll() override { return dirty = true; }
    bool invalidate (const juce::Rectangle<int>&) override { return dirty = true; }
    void releaseResources() override { image = {}; }

    juce::Component& owner;
    juce::Image image;
    bool dirty = true;
    int paints = 0;
};
} // namespace

TEST_F (FadersTableOnDesktop, ADragRepaintsOnlyTheFadersItTouched)
{
    std::vector<CountingCache*> caches;

    for (auto& fader : table.faders)
    {
        auto cache = std::make_unique<CountingCache> (*fader);
        caches.push_back (cache.get());
        // The fader takes ownership of the cache; caches keeps raw pointers only for reading the
        // counts.
        fader->setCachedComponentImage (cache.release());
    }

    // Waits (at most two seconds) until the window has shown the given faders.
    const auto pumpUntilPainted = [&caches] (int first, int last)
    {
        for (int waited = 0; waited < 2000; waited += 20)
        {
            // Stops once every fader from first to last inclusive has painted at least once.
            if (std::all_of (caches.begin() + first, caches.begin() + last + 1,
                             [] (auto* c) { return c->paints > 0; }))
                break;

            ui_testing::DesktopTestWindow::pump (20);
        }

        // The extra 50 ms lets stray repaints of other faders arrive, so the zero-count checks
        // below can catch them.
        ui_testing::DesktopTestWindow::pump (50);
    };

    ui_testing::DesktopTestWindow window (table);
    // All 64 faders paint once as the window shows; the counts are then zeroed so only the drag's
    // repaints are counted.
    pumpUntilPainted (0, 63);

    for (auto* c : caches)
        c->paints = 0;

    // The drag jumps from 21 to 25, so 22..24 are edited too and must repaint.
    window.drag ({ { stepX (20), 100.0f }, { stepX (21), 110.0f }, { stepX (25), 150.0f } });
    pumpUntilPainted (20, 25);

    for (int i = 0; i < 64; ++i)
    {
        if (i >= 20 && i <= 25)
            EXPECT_GE (caches[(size_t) i]->paints, 1) << "fader " << i;
        else
            EXPECT_EQ (caches[(size_t) i]->paints, 0) << "fader " << i;
    }
}
