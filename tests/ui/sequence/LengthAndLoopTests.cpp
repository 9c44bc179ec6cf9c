/*
 * Tests the sequence-length control and the loop-range slider at the editor's sizes. The tests
 * named OnDesktop drive real clicks, drags and key presses through a DesktopTestWindow and pump
 * the message loop so that queued reports arrive. The other tests paint the control into an image
 * and probe chosen pixels with the LooksTest helpers, or call the slider directly. The length
 * tests check that the chevrons step the value within 2 to 64 and notify once per click, and check
 * the text, the text editor and the child layout. The loop tests check that a loop shorter than
 * two steps is first reported as set and, once the message loop runs, as corrected, and they check
 * how the bar is painted.
 */
#include "LooksTestHelpers.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZSequenceRangeLoopSlider.h"
#include "ui/components/OZSliderNumOfSlidersInSequence.h"
#include "ui/lookandfeel/OZFonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The editor's size of both controls at 1024 x 768.
constexpr int lengthW = 102, lengthH = 31;
constexpr int loopW = 870, loopH = 16;

// Counts the length control's notifications; every case sets calls back to zero, so the count
// covers one click only.
struct SizeListener : OZSliderNumOfSlidersInSequence::Listener
{
    void sequenceSizeChanged() override { ++calls; }
    int calls = 0;
};

using ui_testing::DesktopTestWindow;
} // namespace

// A click notifies the listener exactly once even when the value is held at a bound.
// requestedLength is always before plus or minus one: at 64 the right chevron gives
// requestedLength 65 while the slider stays at 64.
TEST (SequenceLengthOnDesktop, ChevronsStepTheLengthAndAlwaysNotify)
{
    struct Case
    {
        const char* name;
        double before;
        bool increment;
        double after;
    };

    const Case cases[] = {
        { "right chevron raises by one", 16.0, true, 17.0 },
        { "left chevron lowers by one", 16.0, false, 15.0 },
        { "right chevron at 64 stays", 64.0, true, 64.0 },
        { "left chevron at 2 stays", 2.0, false, 2.0 },
    };

    OZSliderNumOfSlidersInSequence length;
    length.setSize (lengthW, lengthH);
    SizeListener listener;
    length.addListener (&listener);

    std::vector<double> valueChanges;
    // Records each value the slider itself reports, so the size of valueChanges shows whether the
    // slider really moved.
    length.slider->onValueChange = [&] { valueChanges.push_back (length.slider->getValue()); };

    DesktopTestWindow window (length);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // dontSendNotification sets the starting value without a report, so neither counter sees
        // the setup.
        length.slider->setValue (c.before, juce::dontSendNotification);
        listener.calls = 0;
        valueChanges.clear();

        auto& chevron = c.increment ? *length.incrementButton : *length.decrementButton;
        // The chevron button's centre is in the chevron's own pixels; getLocalPoint turns it into
        // the length control's pixels, which window.click takes.
        window.click (length.getLocalPoint (&chevron, chevron.button->getBounds().getCentre()).toFloat());
        // The slider's value report is asynchronous, so the loop must run before valueChanges is
        // checked.
        DesktopTestWindow::pump (30);

        EXPECT_EQ (length.slider->getValue(), c.after);
        EXPECT_EQ (listener.calls, 1);
        EXPECT_EQ (length.requestedLength, (int) c.before + (c.increment ? 1 : -1));
        // The slider reports a real change (asynchronously) and nothing when it stayed.
        EXPECT_EQ (valueChanges.size(), c.before == c.after ? 0u : 1u);
    }
}

TEST (SequenceLength, TextIsTheIntegerInAccentOnTheHaloPill)
{
    OZSliderNumOfSlidersInSequence length;
    length.setSize (lengthW, lengthH);
    length.slider->setValue (16.0, juce::dontSendNotification);

    // left starts past the right edge and right before the left edge, so an image with no accent
    // pixel gives a negative width and fails the first check below.
    const auto image = LooksTest::paintComponent (length);
    const juce::Colour accent (0xffffbe00);

    // The span of accent pixels is as wide as "16" in the number's font, far from "16.0".
    int left = lengthW, right = -1;

    // Every pixel within a distance of 40 of the accent widens the span; only the text is expected
    // in that colour.
    for (int y = 0; y < lengthH; ++y)
        for (int x = 0; x < lengthW; ++x)
            if (LooksTest::distance (image.getPixelAt (x, y), accent) <= 40)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }

    // The number's font height is 0.45 of the control height, 13.95 pixels at a height of 31.
    const auto font = getSemiBoldFont (0.45f * lengthH, 0.1f);
    const auto inked = (float) (right - left + 1);
    EXPECT_NEAR (inked, font.getStringWidthFloat ("16"), 4.0f);
    // The span must be at least 6 pixels narrower than "16.0", so a shown decimal part fails even
    // within the 4-pixel tolerance above.
    EXPECT_LT (inked, font.getStringWidthFloat ("16.0") - 6.0f);
    // The span's middle must lie within 3 pixels of the control's centre, x = 51.
    EXPECT_NEAR ((float) (left + right) / 2.0f, lengthW / 2.0f, 3.0f);

    // The pill: a body of the control fill, transparent outside the capsule's corners, and the
    // idle chevrons in the dim text colour.
    EXPECT_TRUE (LooksTest::pixelIs (image, 30, 25, juce::Colour (0xff2d343c)));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (lengthW - 1, lengthH - 1).getAlpha(), 0);
    // More than 8 pixels near the dim text colour show that both idle chevrons are drawn.
    EXPECT_GT (LooksTest::countPixels (image, juce::Colour (0xff646a76), 30), 8);
}

TEST (SequenceLengthOnDesktop, TypingOpensACentredEditorOnTheSamePill)
{
    OZSliderNumOfSlidersInSequence length;
    length.setSize (lengthW, lengthH);
    length.slider->setValue (16.0, juce::dontSendNotification);
    DesktopTestWindow window (length);

    // A double click at the centre opens the slider's text box for typing.
    window.doubleClick ({ lengthW / 2.0f, lengthH / 2.0f });
    DesktopTestWindow::pump (50);

    juce::TextEditor* editor = nullptr;

    // The editor belongs to a Label among the slider's children; if several labels exist, the last
    // one examined sets editor.
    for (auto* child : length.slider->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            editor = label->getCurrentTextEditor();

    ASSERT_NE (editor, nullptr);

    // Painting the editor applies the look.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 0.45f * lengthH);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colour (0xffffbe00));
    EXPECT_EQ (editor->findColour (juce::CaretComponent::caretColourId), juce::Colour (0xffeeeeee));
    // The editor must cover the whole control, so it draws over the same pill.
    EXPECT_EQ (length.getLocalArea (editor, editor->getLocalBounds()), length.getLocalBounds());
    EXPECT_TRUE (LooksTest::pixelIs (image, 30, 25, juce::Colour (0xff2d343c)));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

    // What is typed becomes the length.
    editor->setText ("40", false);
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    DesktopTestWindow::pump (30);
    EXPECT_EQ (length.slider->getValue(), 40.0);
}

// At both sizes the slider fills the control, the increment sits against the right edge and the
// decrement against the left with the same width and full height, and both chevron buttons share
// one inset rectangle.
TEST (SequenceLength, ChildGeometryAtBothEditorSizes)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> increment, decrement, chevron;
    };

    const Case cases[] = {
        { 102, 31, { 77, 0, 25, 31 }, { 0, 0, 25, 31 }, { 5, 5, 15, 21 } },
        { 82, 25, { 62, 0, 20, 25 }, { 0, 0, 20, 25 }, { 4, 4, 12, 17 } },
    };

    for (const auto& c : cases)
    {
        OZSliderNumOfSlidersInSequence length;
        length.setSize (c.w, c.h);
        EXPECT_EQ (length.slider->getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
        EXPECT_EQ (length.incrementButton->getBounds(), c.increment);
        EXPECT_EQ (length.decrementButton->getBounds(), c.decrement);
        EXPECT_EQ (length.incrementButton->button->getBounds(), c.chevron);
        EXPECT_EQ (length.decrementButton->button->getBounds(), c.chevron);
    }
}

TEST (SequenceLengthOnDesktop, ChevronsPointOutwardsAndLightWhilePressed)
{
    OZSliderNumOfSlidersInSequence length;
    length.setSize (lengthW, lengthH);
    DesktopTestWindow window (length);

    for (auto* chevron : { length.decrementButton.get(), length.incrementButton.get() })
    {
        auto& b = *chevron->button;
        // Snapshots are taken while hovering and while the button is held, between press and
        // release.
        const auto idle = b.createComponentSnapshot (b.getLocalBounds());
        const auto centre = length.getLocalPoint (&b, b.getLocalBounds().getCentre()).toFloat();
        window.moveTo (centre);
        window.press (centre);
        const auto pressed = b.createComponentSnapshot (b.getLocalBounds());
        window.release (centre);

        // Idle, the chevron is in the dim colour with no accent; held, it shows accent pixels.
        EXPECT_GT (LooksTest::countPixels (idle, juce::Colour (0xff646a76), 40), 4);
        EXPECT_EQ (LooksTest::countPixels (idle, juce::Colour (0xffffbe00), 40), 0);
        EXPECT_GT (LooksTest::countPixels (pressed, juce::Colour (0xffffbe00), 40), 4);

        // The arms lie on the outer side: left of the centre for the decrement.
        const auto inked = LooksTest::paintedArea (idle);
        const auto centreX = b.getWidth() / 2;

        if (chevron->isDecrement)
            EXPECT_GE (inked.getX(), centreX - 1);
        else
            EXPECT_LE (inked.getRight(), centreX + 1);
    }
}

//==============================================================================
namespace
{
// Stores every reported (min, max) pair in order and counts the ends of drag gestures.
struct RangeRecorder : OZSequenceRangeLoopSlider::Listener
{
    void loopRangeChanged (int min, int max) override { seen.push_back ({ min, max }); }
    void loopRangeDragEnded() override { ++dragEnds; }

    std::vector<std::pair<int, int>> seen;
    int dragEnds = 0;
};

/** Where the slider draws the thumb of the value v (the range is 0 to 16). */
float thumbX (OZSequenceRangeLoopSlider& loop, double v)
{
    // getPositionOfValue gives the pixel x at which the slider places value v.
    return (float) loop.slider->getPositionOfValue (v);
}
} // namespace

// Trace of the first case: dragging the end from 12 to 5 with the start at 4 reports (4, 5), then
// the start is pushed to 3 so the loop spans two steps. With the start at 0 the start cannot go
// lower, so an end of 0 or 1 snaps up to 2 instead.
TEST (LoopRangeOnDesktop, DraggingTheEndKeepsTheLoopTwoStepsLong)
{
    struct Case
    {
        const char* name;
        int startMin, startMax;
        double dragEndTo;
        std::vector<std::pair<int, int>> reported; // uncorrected first, then corrected
    };

    const std::vector<Case> cases {
        { "the end within one step of the start pushes the start down", 4, 12, 5.0, { { 4, 5 }, { 3, 5 } } },
        { "the end at the start pushes the start two steps down", 4, 12, 4.0, { { 4, 4 }, { 2, 4 } } },
        { "an end below 2 snaps to 2", 0, 8, 1.0, { { 0, 1 }, { 0, 2 } } },
        { "an end at 0 snaps to 2", 0, 8, 0.0, { { 0, 0 }, { 0, 2 } } },
        { "a loop of two steps stays", 4, 12, 6.0, { { 4, 6 } } },
        { "a longer loop stays", 4, 12, 9.0, { { 4, 9 } } },
    };

    OZSequenceRangeLoopSlider loop;
    loop.setSize (loopW, loopH);
    RangeRecorder recorder;
    loop.addListener (&recorder);
    DesktopTestWindow window (loop);
    DesktopTestWindow::pump (30); // the construction's own asynchronous report

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The starting range is set without a report, and seen is cleared, so only the drag's
        // pairs are compared.
        loop.slider->setMinAndMaxValues (c.startMin, c.startMax, juce::dontSendNotification);
        recorder.seen.clear();
        recorder.dragEnds = 0;

        // The drag runs from the end thumb's pixel to the target value's pixel, at mid-height.
        window.drag (
            { { thumbX (loop, c.startMax), loopH / 2.0f }, { thumbX (loop, c.dragEndTo), loopH / 2.0f } });
        DesktopTestWindow::pump (50);

        // A gesture may report the same pair more than once (the slider hears the pointer both
        // from the X server and from the event); what matters is the order of the pairs.
        recorder.seen.erase (std::unique (recorder.seen.begin(), recorder.seen.end()), recorder.seen.end());
        EXPECT_EQ (recorder.seen, c.reported);
        EXPECT_EQ (recorder.dragEnds, 1);
        // The slider's final range must match the last reported pair.
        EXPECT_EQ (loop.slider->getMinValue(), c.reported.back().first);
        EXPECT_EQ (loop.slider->getMaxValue(), c.reported.back().second);
    }
}

// With sendNotificationSync the uncorrected pair is reported at once, while the correction waits
// for the message loop. The third case moves the start to 11 with the end at 12, so the start is
// pulled back to 10.
TEST (LoopRange, ATooShortLoopIsReportedAsSetThenAsCorrected)
{
    struct Case
    {
        int startMin, startMax;
        bool moveEnd;
        double to;
        std::vector<std::pair<int, int>> beforeTheLoopRuns, afterwards;
    };

    const std::vector<Case> cases {
        { 4, 12, true, 5.0, { { 4, 5 } }, { { 4, 5 }, { 3, 5 } } },
        { 0, 12, true, 1.0, { { 0, 1 } }, { { 0, 1 }, { 0, 2 } } },
        { 4, 12, false, 11.0, { { 11, 12 } }, { { 11, 12 }, { 10, 12 } } },
        { 4, 12, true, 7.0, { { 4, 7 } }, { { 4, 7 } } },
    };

    for (const auto& c : cases)
    {
        OZSequenceRangeLoopSlider loop;
        loop.slider->setMinAndMaxValues (c.startMin, c.startMax, juce::dontSendNotification);
        // The loop runs before the listener is added, so the construction's own report does not
        // reach the recorder.
        DesktopTestWindow::pump (20);
        RangeRecorder recorder;
        loop.addListener (&recorder);

        if (c.moveEnd)
            loop.slider->setMaxValue (c.to, juce::sendNotificationSync, false);
        else
            loop.slider->setMinValue (c.to, juce::sendNotificationSync, false);

        EXPECT_EQ (recorder.seen, c.beforeTheLoopRuns);
        DesktopTestWindow::pump (30);
        EXPECT_EQ (recorder.seen, c.afterwards);
    }
}

TEST (LoopRange, ConstructionReportsTheInitialRangeOnceTheMessageLoopRuns)
{
    OZSequenceRangeLoopSlider loop;
    RangeRecorder recorder;
    loop.addListener (&recorder);
    // Nothing is reported during construction; the report is queued and reaches the recorder only
    // after the loop is pumped.
    EXPECT_TRUE (recorder.seen.empty());

    DesktopTestWindow::pump (30);
    ASSERT_FALSE (recorder.seen.empty());
    EXPECT_EQ (recorder.seen.back(), std::make_pair (0, 16));
    EXPECT_EQ (loop.slider->getMinimum(), 0.0);
    EXPECT_EQ (loop.slider->getMaximum(), 16.0);
}

TEST (LoopRange, BarSpansTheLoopWithDarkHolesAtItsEnds)
{
    OZSequenceRangeLoopSlider loop;
    loop.setSize (loopW, loopH);
    // The loop spans 4 to 12, so the bar has track visible on both sides.
    loop.slider->setMinAndMaxValues (4, 12, juce::dontSendNotification);

    const auto image = LooksTest::paintComponent (loop);
    const juce::Colour accent (0xffffbe00), track (0xff1a1f23);
    const auto minX = thumbX (loop, 4), maxX = thumbX (loop, 12);
    const int y = loopH / 2;

    // The middle of the loop is accent, and 30 pixels beyond either thumb lies bare track.
    EXPECT_TRUE (LooksTest::pixelIs (image, juce::roundToInt ((minX + maxX) / 2.0f), y, accent));
    EXPECT_TRUE (LooksTest::pixelIs (image, juce::roundToInt (minX) - 30, y, track));
    EXPECT_TRUE (LooksTest::pixelIs (image, juce::roundToInt (maxX) + 30, y, track));

    // The holes: a dark disc of diameter h / 2 just right of each thumb position.
    EXPECT_TRUE (LooksTest::pixelIs (image, (int) (minX - 0.002f * loopW + loopH / 4.0f), y, track, 8));
    EXPECT_TRUE (LooksTest::pixelIs (image, (int) (maxX - 0.01f * loopW + loopH / 4.0f), y, track, 8));
    // The bar reaches 1.2 % of the width left of the start and 1.3 % right of the end.
    EXPECT_TRUE (LooksTest::pixelIs (image, juce::roundToInt (minX - 0.008f * loopW), y, accent, 8));
    EXPECT_TRUE (LooksTest::pixelIs (image, juce::roundToInt (maxX + 0.009f * loopW), y, accent, 8));
    // Beyond the bar's right end, at 1.7 % of the width past the end thumb, the track shows again.
    EXPECT_TRUE (LooksTest::pixelIs (image, juce::roundToInt (maxX + 0.017f * loopW), y, track, 8));
    // The capsule's corners stay empty.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (loopW - 1, loopH - 1).getAlpha(), 0);
}
