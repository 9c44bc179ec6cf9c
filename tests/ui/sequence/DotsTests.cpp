/*
 * Drives a 64-dot row through real pointer gestures in a desktop window. Each gesture case sets
 * the dark (muted) and locked dots, replays a pointer path, and then checks every dot, that no dot
 * stays pressed, and that the listener heard exactly one change. Further tests cover the first
 * clicks after construction and after resetAllDots, strokes that must skip hidden dots past the
 * step count, the half-open span set by setActiveRange, truncated dot bounds for several widths
 * and step counts, and a dot's colours and shadow at chosen pixels.
 */
#include "LooksTestHelpers.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZDotsComponent.h"
#include "ui/sequence/SequenceGestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
// The editor's size of the row at 1024 x 768.
constexpr int rowW = 870, rowH = 26;
// Vertical middle of the row (rowH / 2), the pointer height for strokes that stay inside it.
constexpr float mid = 13.0f;

// Centre x of dot i when 64 dots share rowW: for i = 5 it is 5.5 * 870 / 64 ≈ 74.8, inside dot 5's
// bounds of x 67 to 79.
constexpr float stepX (int i)
{
    return ((float) i + 0.5f) * (float) rowW / 64.0f;
}

// Counts dotsChanged calls, so a gesture that changes several dots can be checked to notify once.
struct CountingListener : OZDotsComponent::Listener
{
    void dotsChanged() override { ++calls; }
    int calls = 0;
};

using sequence_testing::Path;

// One case: the dark and locked dots to start from, the pointer path, and the dots expected dark
// afterwards. Dots not listed start lit or unlocked.
struct DotGesture
{
    const char* name;
    std::set<int> darkBefore, lockedBefore;
    Path path;
    std::set<int> darkAfter;
};

// Inclusive on both ends: range (50, 56) holds seven indices.
std::set<int> range (int first, int last)
{
    std::set<int> s;

    for (int i = first; i <= last; ++i)
        s.insert (i);

    return s;
}

// a is taken by value, so the caller's set is left as it was.
std::set<int> merge (std::set<int> a, const std::set<int>& b)
{
    a.insert (b.begin(), b.end());
    return a;
}
} // namespace

TEST (DotsOnDesktop, GesturesWithTheRealPointer)
{
    // In the press-on-dark case every dot starts dark and 22 is locked, so the stroke over 20..23
    // lights only 20, 21 and 23. In the last case the line rises 26 px over 52 px across, so it
    // leaves the top edge 26 px right of stepX (2), near x 60. That point is still over dot 4 (x
    // 54 to 66), so 2, 3 and 4 darken.
    const std::vector<DotGesture> gestures {
        { "a click on a lit dot darkens it", {}, {}, { { stepX (5), mid } }, { 5 } },
        { "a click on a dark dot lights it", { 5, 6 }, {}, { { stepX (5), mid } }, { 6 } },
        { "a press on a lit dot darkens every unlocked dot passed",
          {},
          { 12 },
          { { stepX (10), mid }, { stepX (11), 4.0f }, { stepX (12), 20.0f }, { stepX (13), mid } },
          { 10, 11, 13 } },
        { "a press on a dark dot lights every unlocked dot passed",
          range (0, 63),
          { 22 },
          { { stepX (20), mid }, { stepX (21), mid }, { stepX (22), mid }, { stepX (23), mid } },
          merge (merge (range (0, 19), { 22 }), range (24, 63)) },
        { "the drag stops above the row and goes on when it returns",
          {},
          {},
          { { stepX (30), mid },
            { stepX (31), mid },
            { stepX (31), -20.0f },
            { stepX (35), -20.0f },
            { stepX (35), mid },
            { stepX (36), mid } },
          { 30, 31, 35, 36 } },
        { "the drag stops below the row",
          {},
          {},
          { { stepX (40), mid }, { stepX (40), rowH + 15.0f }, { stepX (45), rowH + 15.0f } },
          { 40 } },
        { "the drag stops left of the row",
          {},
          {},
          { { stepX (0), mid }, { -30.0f, mid }, { -30.0f, 2.0f } },
          { 0 } },
        { "a fast drag paints the dots it jumped over",
          {},
          {},
          { { stepX (50), mid }, { stepX (56), 20.0f } },
          range (50, 56) },
        { "a fast drag across the row only paints inside it",
          {},
          {},
          // From inside, up and out through the top edge: only the dots under the part inside.
          { { stepX (2), mid }, { stepX (2) + 2.0f * 26.0f, mid - 26.0f } },
          { 2, 3, 4 } },
    };

    OZDotsComponent row;
    row.setSize (rowW, rowH);
    CountingListener listener;
    row.addListener (&listener);
    ui_testing::DesktopTestWindow window (row);

    // One row and window serve all cases, so each case rewrites every dot's muted and locked flags
    // and zeroes the call count before drawing.
    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE (gesture.name);

        for (int i = 0; i < 64; ++i)
        {
            row.dots[(size_t) i]->muted = gesture.darkBefore.count (i) == 1;
            row.dots[(size_t) i]->locked = gesture.lockedBefore.count (i) == 1;
        }

        listener.calls = 0;
        sequence_testing::draw (window, gesture.path);

        EXPECT_EQ (listener.calls, 1);

        for (int i = 0; i < 64; ++i)
        {
            EXPECT_EQ (row.dots[(size_t) i]->muted, gesture.darkAfter.count (i) == 1) << "dot " << i;
            // Whichever case ran, the release must leave no dot pressed.
            EXPECT_FALSE (row.dots[(size_t) i]->pressed) << "dot " << i;
        }
    }
}

TEST (DotsOnDesktop, FirstClicksAfterConstructionAndAfterResetToggle)
{
    OZDotsComponent row;
    row.setSize (rowW, rowH);
    CountingListener listener;
    row.addListener (&listener);
    ui_testing::DesktopTestWindow window (row);

    // Freshly built dots are dark until the owner loads the real states.
    window.click ({ stepX (3), mid });
    // The first click lights a freshly built dark dot, so muted turns false; the second click
    // darkens it again.
    EXPECT_FALSE (row.dots[3]->muted);
    window.click ({ stepX (3), mid });
    EXPECT_TRUE (row.dots[3]->muted);

    row.dots[8]->locked = true;
    // Reset lights every unlocked dot. Dot 8 is locked and still dark from construction, so it
    // alone stays muted.
    row.resetAllDots();

    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (row.dots[(size_t) i]->muted, i == 8) << i;

    window.click ({ stepX (9), mid });
    EXPECT_TRUE (row.dots[9]->muted);
    window.click ({ stepX (8), mid }); // locked: still told, nothing changes
    EXPECT_TRUE (row.dots[8]->muted);
    // Four clicks so far (3, 3, 9, 8), each told once, including the one on the locked dot.
    EXPECT_EQ (listener.calls, 4);

    row.removeListener (&listener);
    // Once removed, the listener's count stays at 4 after a further click.
    window.click ({ stepX (9), mid });
    EXPECT_EQ (listener.calls, 4);
}

TEST (DotsOnDesktop, GesturesLeaveTheDotsPastTheLengthAlone)
{
    // Laid out for 64 steps first, then shortened to 32: dots 32..63 are hidden by the owner and
    // keep their 64-step bounds, which lie under the shown dots 16..31.
    OZDotsComponent row;
    row.setSize (rowW, rowH);
    row.numSteps = 32;
    // numSteps changes after setSize, so resized is called to lay out the 32 shown dots again. As
    // the geometry test shows, dots past the length keep their earlier bounds.
    row.resized();

    for (int i = 32; i < 64; ++i)
        row.dots[(size_t) i]->setVisible (false);

    // All dots start lit, so strokes that begin on lit dots darken what they pass.
    for (auto& dot : row.dots)
        dot->muted = false;

    // Centre of shown dot i at 32 steps: for i = 20, 20.5 * 870 / 32 ≈ 557. That point also lies
    // on hidden dot 41 (x 557 to 569).
    const auto shownX = [] (int i) { return ((float) i + 0.5f) * (float) rowW / 32.0f; };
    ui_testing::DesktopTestWindow window (row);

    // A slow stroke over 20..23, then a fast one from 24 to 27.
    sequence_testing::draw (
        window, { { shownX (20), mid }, { shownX (21), mid }, { shownX (22), mid }, { shownX (23), mid } });
    // This stroke jumps from 24 to 27, so 25 and 26 must be filled in between.
    sequence_testing::draw (window, { { shownX (24), mid }, { shownX (27), mid } });

    // Only shown dots 20..27 darken; the hidden dots lying under them stay lit.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (row.dots[(size_t) i]->muted, i >= 20 && i <= 27) << "dot " << i;
}

TEST (Dots, RangeMarksHalfOpenSpan)
{
    OZDotsComponent row;
    // The end is exclusive: dots 4 to 7 are in range, 8 is not.
    row.setActiveRange (4, 8);

    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (row.dots[(size_t) i]->inRange, i >= 4 && i < 8) << i;
}

TEST (DotsGeometry, TruncatedBoundsAndTheDotsPastTheLengthStay)
{
    struct Case
    {
        int w, h, n;
        std::vector<std::pair<int, juce::Rectangle<int>>> dots;
        int uncoveredColumns;
    };

    // clang-format off
    const std::vector<Case> cases {
        { 870, 26, 64, { { 0, { 0, 0, 13, 26 } }, { 1, { 13, 0, 13, 26 } }, { 32, { 435, 0, 13, 26 } }, { 63, { 856, 0, 13, 26 } } }, 38 },
        { 870, 26, 16, { { 0, { 0, 0, 54, 26 } }, { 1, { 54, 0, 54, 26 } }, { 8, { 435, 0, 54, 26 } }, { 15, { 815, 0, 54, 26 } } }, 6 },
        { 870, 26, 7, { { 0, { 0, 0, 124, 26 } }, { 1, { 124, 0, 124, 26 } }, { 3, { 372, 0, 124, 26 } }, { 6, { 745, 0, 124, 26 } } }, 2 },
        { 870, 26, 2, { { 0, { 0, 0, 435, 26 } }, { 1, { 435, 0, 435, 26 } } }, 0 },
        { 697, 21, 64, { { 0, { 0, 0, 10, 21 } }, { 1, { 10, 0, 10, 21 } }, { 32, { 348, 0, 10, 21 } }, { 63, { 686, 0, 10, 21 } } }, 57 },
        { 697, 21, 16, { { 0, { 0, 0, 43, 21 } }, { 1, { 43, 0, 43, 21 } }, { 8, { 348, 0, 43, 21 } }, { 15, { 653, 0, 43, 21 } } }, 9 },
        { 697, 21, 7, { { 0, { 0, 0, 99, 21 } }, { 1, { 99, 0, 99, 21 } }, { 3, { 298, 0, 99, 21 } }, { 6, { 597, 0, 99, 21 } } }, 4 },
        { 697, 21, 2, { { 0, { 0, 0, 348, 21 } }, { 1, { 348, 0, 348, 21 } } }, 1 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + ", " + juce::String (c.n) + " steps");

        OZDotsComponent row;
        // Odd bounds that no layout produces, so any dot the layout moves is caught.
        const juce::Rectangle<int> earlier { 1, 2, 3, 4 };

        for (auto& dot : row.dots)
            dot->setBounds (earlier);

        // numSteps is set before setSize, so the resize lays out c.n dots.
        row.numSteps = c.n;
        row.setSize (c.w, c.h);

        // Bounds are truncated. At 870 / 64 = 13.59 each dot is 13 wide and starts at the floor of
        // i * 13.59, so dot 63 starts at floor (856.4) = 856.
        for (const auto& [i, expected] : c.dots)
            EXPECT_EQ (row.dots[(size_t) i]->getBounds(), expected) << "dot " << i;

        // Truncation leaves some columns to no dot, but never gives a column to two.
        std::vector<int> owners ((size_t) c.w, 0);

        for (int i = 0; i < c.n; ++i)
            for (int x = row.dots[(size_t) i]->getX(); x < row.dots[(size_t) i]->getRight(); ++x)
                ++owners[(size_t) x];

        // The gap is w minus n times the truncated width: 870 - 64 * 13 = 38, and 697 - 64 * 10 =
        // 57.
        EXPECT_EQ (std::count (owners.begin(), owners.end(), 0), c.uncoveredColumns);
        EXPECT_EQ (std::count (owners.begin(), owners.end(), 1), c.w - c.uncoveredColumns);

        // Dots at or past c.n must keep the earlier bounds untouched.
        for (int i = c.n; i < 64; ++i)
            EXPECT_EQ (row.dots[(size_t) i]->getBounds(), earlier) << "dot " << i;
    }
}

TEST (DotPaint, ColoursAndShadowsAtChosenPixels)
{
    // A dot 13 x 26: the disc has a diameter of 0.38 * 26 = 9.88 around (6.5, 13).
    Dot dot;
    dot.setSize (13, 26);

    // accent is the disc colour of a lit dot, dark that of a muted one.
    const juce::Colour accent (0xffffbe00), dark (0xff2d343c);

    struct Case
    {
        bool muted, inRange;
        juce::Colour centre;
        int shadowAlpha;
    };

    // Out of range the disc colour takes alpha 0x33, and the shadow alpha drops from 76 to 26.
    const std::vector<Case> cases {
        { false, true, accent, 76 },
        { true, true, dark, 76 },
        { false, false, accent.withAlpha ((juce::uint8) 0x33), 26 },
        { true, false, dark.withAlpha ((juce::uint8) 0x33), 26 },
    };

    std::vector<int> shadowSeen;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.muted ? "dark" : "lit") + (c.inRange ? " in range" : " out of range"));
        dot.muted = c.muted;
        dot.inRange = c.inRange;

        auto image = LooksTest::paintComponent (dot);

        // The disc lies over its own shadow: out of range its faint colour lets the shadow show
        // (a little less than its full alpha there, the shadow being blurred and offset).
        auto expected = LooksTest::blankImage (1, 1);
        {
            // A 1 x 1 reference is composed the same way the dot is: black at the shadow alpha,
            // then the disc colour on top.
            juce::Graphics g (expected);
            g.fillAll (juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) c.shadowAlpha));
            g.fillAll (c.centre);
        }
        // (6, 13) is the disc centre. In range the disc hides the shadow, so 2 levels of tolerance
        // suffice; 16 out of range allows for the blurred shadow beneath.
        EXPECT_TRUE (LooksTest::pixelIs (image, 6, 13, expected.getPixelAt (0, 0), c.inRange ? 2 : 16));

        EXPECT_EQ (dot.shadow.colour, juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) c.shadowAlpha));
        EXPECT_EQ (dot.shadow.offset, juce::Point<int> (2, 2));
        EXPECT_EQ (dot.shadow.radius, 4);

        // The shadow falls to the lower right: just outside the disc there, black at some alpha;
        // the upper left of the disc has much less of it.
        const auto lowerRight = image.getPixelAt (12, 19), upperLeft = image.getPixelAt (1, 7);
        // (12, 19) lies below and right of the disc (radius 4.94 about (6.5, 13)). There the alpha
        // must be above 0, at most the shadow alpha, and nearly pure black.
        EXPECT_GT (lowerRight.getAlpha(), 0);
        EXPECT_LT (lowerRight.getAlpha(), c.shadowAlpha + 1);
        EXPECT_LE (lowerRight.getRed(), 2);
        EXPECT_GT (lowerRight.getAlpha(), upperLeft.getAlpha());
        // Entries 0 (lit, in range) and 2 (lit, out of range) give the ratio checked below.
        shadowSeen.push_back (lowerRight.getAlpha());
    }

    // The shadow out of range is fainter by the ratio of the two alphas.
    EXPECT_NEAR ((float) shadowSeen[2] / (float) shadowSeen[0], 26.0f / 76.0f, 0.1f);
}
