// The step sequence in the plug-in window made by hand: the window on the Xvfb desktop and the real
// pointer warped to each position of a gesture, as a user moves it (strokes handled after the
// pointer moved on are in ui/sequence/LateStrokeTests.cpp). After each gesture the state tree
// holds what the user drew and the audio path's next block of every step uses it.

#include "EditorStepSequenceFixture.h"
#include "ui/DesktopTestWindow.h"

#include <functional>

namespace
{
using namespace step_sequence_testing;
using ui_testing::DesktopTestWindow;

/** What a gesture leaves: the state, and the loop the window and the sequencer play (the same as
    the state's unless the gesture only moved the live loop). */
struct Outcome
{
    Sequence state;
    int liveMin = -1, liveMax = -1;

    Sequence live() const
    {
        auto s = state;

        if (liveMin >= 0)
        {
            s.loopMin = liveMin;
            s.loopMax = liveMax;
        }

        return s;
    }
};

class SequenceOnDesktop : public SequenceWindow
{
protected:
    void SetUp() override
    {
        SequenceWindow::SetUp();
        window = std::make_unique<DesktopTestWindow> (*editor);
        DesktopTestWindow::pump (50);
    }

    void TearDown() override
    {
        window.reset();
        SequenceWindow::TearDown();
    }

    void click (juce::Component& c)
    {
        window->click (centreOf (c));
        DesktopTestWindow::pump (30);
    }

    /** A stroke through the middle of each fader in turn, at the height of `level`. Outside lock
        mode every unlocked fader passed takes that level; in lock mode every fader passed takes
        the opposite of the first one's lock, and levels stay. */
    Sequence drawFaders (Sequence expected, std::initializer_list<int> steps, double level)
    {
        std::vector<juce::Point<float>> path;

        for (auto i : steps)
            path.push_back (faderPoint (i, level));

        const auto lockMode = editor->fadersTable.lockMode;
        const auto locking = !expected.lock[(size_t) *steps.begin()];
        drag (path);

        for (auto i : steps)
            if (lockMode)
                expected.lock[(size_t) i] = locking;
            else if (!expected.lock[(size_t) i])
                expected.level[(size_t) i] = levelAt (i, path.front());

        return expected;
    }

    /** Presses the first dot, drags over the others in turn; every unlocked dot passed takes the
        opposite of the first dot's state. */
    Sequence drawDots (Sequence expected, std::initializer_list<int> steps)
    {
        std::vector<juce::Point<float>> path;

        for (auto i : steps)
            path.push_back (dotPoint (i));

        const auto painted = !expected.dot[(size_t) *steps.begin()];
        drag (path);

        for (auto i : steps)
            if (!expected.lock[(size_t) i])
                expected.dot[(size_t) i] = painted;

        return expected;
    }

    void drag (const std::vector<juce::Point<float>>& path)
    {
        window->press (path.front());

        for (size_t i = 1; i < path.size(); ++i)
            window->dragTo (path[i]);

        window->release (path.back());
        DesktopTestWindow::pump (30);
    }

    /** Where the loop slider draws the thumb of a value, in the window. */
    juce::Point<float> loopThumb (double value) const
    {
        auto& slider = *editor->loopRangeSlider.slider;
        return editor->getLocalPoint (&slider, juce::Point<float> ((float) slider.getPositionOfValue (value),
                                                                   (float) slider.getHeight() / 2.0f));
    }

    std::unique_ptr<DesktopTestWindow> window;
};

struct Gesture;

struct GestureCase
{
    const char* name;
    std::function<Outcome (Gesture&)> act;
};

void PrintTo (const GestureCase& c, std::ostream* os)
{
    *os << c.name;
}

struct Gesture
    : SequenceOnDesktop
    , ::testing::WithParamInterface<GestureCase>
{
    // The cases reach the fixture's helpers through these.
    using SequenceOnDesktop::centreOf;
    using SequenceOnDesktop::click;
    using SequenceOnDesktop::drag;
    using SequenceOnDesktop::drawDots;
    using SequenceOnDesktop::drawFaders;
    using SequenceOnDesktop::editor;
    using SequenceOnDesktop::initial;
    using SequenceOnDesktop::loopThumb;
    using SequenceOnDesktop::processor;
    using SequenceOnDesktop::readState;
    using SequenceOnDesktop::setParameter;
    using SequenceOnDesktop::window;
};

TEST_P (Gesture, TheStateAndTheNextBlocksHoldWhatWasDrawn)
{
    const auto outcome = GetParam().act (*this);
    EXPECT_EQ (readState(), outcome.state);
    expectWindowShows (outcome.live());
    expectBlocksUse (outcome.live());
}

using G = Gesture;

Sequence withLocks (Sequence s, std::initializer_list<int> steps, bool locked)
{
    for (auto i : steps)
        s.lock[(size_t) i] = locked;

    return s;
}

std::vector<GestureCase> gestureCases()
{
    return {
        { "DragAcrossFadersSkipsTheLockedOne",
          [] (G& t) {
              return Outcome { t.drawFaders (t.initial, { 1, 2, 3, 4, 5, 6 }, 0.8) };
          } },
        { "DragDownAcrossFaders",
          [] (G& t) {
              return Outcome { t.drawFaders (t.initial, { 30, 29, 28, 27 }, 0.1) };
          } },
        { "ClickADot", [] (G& t) { return Outcome { t.drawDots (t.initial, { 8 }) }; } },
        { "ClickADottedDot", [] (G& t) { return Outcome { t.drawDots (t.initial, { 21 }) }; } },
        { "DragAcrossDotsSparesTheLockedOne",
          [] (G& t) {
              return Outcome { t.drawDots (t.initial, { 21, 20, 19, 18, 17, 16, 15 }) };
          } },
        // The dots beyond the length keep the places they had in a longer sequence, under the
        // visible ones: a drag must leave those steps alone.
        { "DragAcrossDotsLeavesTheStepsBeyondTheLengthAlone",
          [] (G& t) {
              return Outcome { t.drawDots (t.initial, { 24, 25, 26, 27, 28, 29, 30, 31 }) };
          } },
        { "LockModeDragLocksTheStepsAndTheirDots",
          [] (G& t)
          {
              t.click (*t.editor->lockAndResetButtons.keyButton);
              EXPECT_TRUE (t.editor->fadersTable.lockMode);
              const auto expected = t.drawFaders (t.initial, { 8, 9, 10, 11 }, 0.9);
              EXPECT_EQ (expected, withLocks (t.initial, { 8, 9, 10, 11 }, true));
              // The levels stay as they were; a dots drag over the locked steps leaves their dots.
              t.click (*t.editor->lockAndResetButtons.keyButton);
              EXPECT_FALSE (t.editor->fadersTable.lockMode);
              return Outcome { t.drawDots (expected, { 7, 8, 9, 10, 11, 12 }) };
          } },
        { "LockModeDragUnlocksFromALockedStep",
          [] (G& t)
          {
              t.click (*t.editor->lockAndResetButtons.keyButton);
              const auto expected = t.drawFaders (t.initial, { 17, 18 }, 0.5);
              EXPECT_EQ (expected, withLocks (t.initial, { 17, 18 }, false));
              return Outcome { expected };
          } },
        { "ResetLock",
          [] (G& t)
          {
              t.click (*t.editor->lockAndResetButtons.resetLockButton);
              return Outcome { withLocks (t.initial, { 3, 17, 40 }, false) };
          } },
        { "ResetDotsSparesTheLockedDot",
          [] (G& t)
          {
              t.click (t.editor->resetDotsButton);
              auto s = t.initial;
              s.dot = {};
              s.dot[17] = true;
              return Outcome { s };
          } },
        { "Dice",
          [] (G& t)
          {
              t.click (*t.editor->dice.diceButton);
              const auto s = t.readState();

              for (int i = 0; i < numSteps; ++i)
                  if (t.initial.lock[(size_t) i])
                      EXPECT_EQ (s.level[(size_t) i], t.initial.level[(size_t) i]) << i;
                  else
                      EXPECT_NE (s.level[(size_t) i], t.initial.level[(size_t) i]) << i;

              auto expected = t.initial;
              expected.level = s.level;
              return Outcome { expected };
          } },
        { "ResetSequence",
          [] (G& t)
          {
              t.click (*t.editor->resetSequenceButton.button);
              auto s = t.initial;

              for (int i = 0; i < numSteps; ++i)
                  if (!s.lock[(size_t) i])
                      s.level[(size_t) i] = 0.0;

              return Outcome { s };
          } },
        { "MoveBack",
          [] (G& t)
          {
              t.click (t.editor->moveSeqBackButton);
              return Outcome { rotated (t.initial, 1) };
          } },
        { "MoveNext",
          [] (G& t)
          {
              t.click (t.editor->moveSeqNextButton);
              return Outcome { rotated (t.initial, -1) };
          } },
        { "LeftChevronMovesOnlyTheLiveLoopEnd",
          [] (G& t)
          {
              t.click (*t.editor->sequenceLengthControl.decrementButton->button);
              EXPECT_EQ (t.editor->sequenceLengthControl.slider->getValue(), 31.0);
              return Outcome { t.initial, 0, 31 };
          } },
        { "RightChevronLeavesTheLoop",
          [] (G& t)
          {
              t.click (*t.editor->sequenceLengthControl.incrementButton->button);
              EXPECT_EQ (t.editor->sequenceLengthControl.slider->getValue(), 33.0);
              return Outcome { t.initial };
          } },
        { "DraggingTheLengthDownStoresTheLoopWhenItEnds",
          [] (G& t)
          {
              auto& length = *t.editor->sequenceLengthControl.slider;
              const auto centre = t.centreOf (length);
              t.window->press (centre);

              for (int dy = 2; dy <= 12; dy += 2)
                  t.window->dragTo (centre.translated (0.0f, (float) dy));

              // While the drag goes on, only the live loop follows the length.
              const auto during = (int) length.getValue();
              EXPECT_LT (during, 32);
              EXPECT_EQ (t.readState().loopMax, 32);
              EXPECT_EQ (t.processor.loopEnd.load(), during);

              t.window->release (centre.translated (0.0f, 12.0f));
              DesktopTestWindow::pump (30);
              auto s = t.initial;
              s.loopMax = (int) length.getValue();
              return Outcome { s };
          } },
        { "DraggingTheLoopEndThumb",
          [] (G& t)
          {
              t.drag ({ t.loopThumb (32.0), t.loopThumb (24.0), t.loopThumb (16.0) });
              auto s = t.initial;
              s.loopMax = 16;
              return Outcome { s };
          } },
        { "DraggingTheLoopStartThumb",
          [] (G& t)
          {
              t.drag ({ t.loopThumb (0.0), t.loopThumb (2.0), t.loopThumb (4.0) });
              auto s = t.initial;
              s.loopMin = 4;
              return Outcome { s };
          } },
        { "UndoAfterAFaderDrag",
          [] (G& t)
          {
              t.drawFaders (t.initial, { 10, 11, 12, 13 }, 0.9);
              EXPECT_NE (t.readState(), t.initial);
              t.click (*t.editor->headerPanel.undoButton);
              return Outcome { t.initial };
          } },
        { "UndoAfterALockDrag",
          [] (G& t)
          {
              t.click (*t.editor->lockAndResetButtons.keyButton);
              t.drawFaders (t.initial, { 20, 21, 22 }, 0.5);
              EXPECT_TRUE (t.editor->dotsComponent.dots[21]->locked);
              t.click (*t.editor->headerPanel.undoButton);
              return Outcome { t.initial };
          } },
        { "UndoAfterADotsDrag",
          [] (G& t)
          {
              t.drawDots (t.initial, { 30, 31, 32 });
              EXPECT_NE (t.readState(), t.initial);
              t.click (*t.editor->headerPanel.undoButton);
              return Outcome { t.initial };
          } },
        { "UndoAfterALoopDrag",
          [] (G& t)
          {
              t.drag ({ t.loopThumb (32.0), t.loopThumb (20.0) });
              EXPECT_EQ (t.readState().loopMax, 20);
              t.click (*t.editor->headerPanel.undoButton);
              return Outcome { t.initial };
          } },
        { "ResetWithLockModeOn",
          [] (G& t)
          {
              t.drag ({ t.loopThumb (0.0), t.loopThumb (6.0) });
              t.click (*t.editor->lockAndResetButtons.keyButton);
              t.click (*t.editor->headerPanel.resetButton);
              DesktopTestWindow::pump (100);
              EXPECT_FALSE (t.editor->fadersTable.lockMode);
              EXPECT_FALSE (t.editor->lockAndResetButtons.keyButton->getToggleState());
              t.setParameter (ParameterIds::smoother, 0.0f); // reset to 0.5; exact cutoffs below
              return Outcome { Sequence {} };
          } },
    };
}

INSTANTIATE_TEST_SUITE_P (EditorStepSequenceOnDesktop, Gesture, ::testing::ValuesIn (gestureCases()),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
using EditorStepSequenceOnDesktop = SequenceOnDesktop;

TEST_F (EditorStepSequenceOnDesktop, OneUndoTakesBackEachDragAndTheWindowShowsIt)
{
    // Three gestures, three undos, newest first.
    const auto afterFaders = drawFaders (initial, { 24, 25, 26, 27, 28 }, 0.6);
    const auto afterDots = drawDots (afterFaders, { 24, 25, 26 });
    click (*editor->lockAndResetButtons.keyButton);
    const auto afterLocks = drawFaders (afterDots, { 29, 30 }, 0.2);
    ASSERT_EQ (afterLocks, withLocks (afterDots, { 29, 30 }, true));
    ASSERT_EQ (readState(), afterLocks);

    for (const auto* expected : { &afterDots, &afterFaders, &initial })
    {
        click (*editor->headerPanel.undoButton);
        EXPECT_EQ (readState(), *expected);
        expectWindowShows (*expected);
    }

    expectBlocksUse (initial);
}

TEST_F (EditorStepSequenceOnDesktop, TheWetOutputFollowsTheDrawnLevels)
{
    // A 1 kHz sine through the low-pass (resonance 0, so no peak near the cutoff): a fader drawn
    // higher (a lower cutoff) lets less of it through.
    setParameter (ParameterIds::resonance, 0.0f);
    const int steps[] = { 4, 12, 24 };
    const double levels[] = { 0.05, 0.75, 0.95 };
    auto expected = initial;

    for (int k = 0; k < 3; ++k)
        expected = drawFaders (expected, { steps[k], steps[k] + 1 }, levels[k]);

    ASSERT_EQ (readState(), expected);
    float rms[3] {};

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR (readState().level[(size_t) steps[k]], levels[k], 0.01);

        for (int block = 0; block < 8; ++block) // past the filter's settling
            rms[k] = renderStep (steps[k]).rms;
    }

    EXPECT_GT (rms[0], 0.3f);
    EXPECT_LT (rms[1], 0.85f * rms[0]);
    EXPECT_LT (rms[2], 0.1f * rms[0]);
}

TEST_F (EditorStepSequenceOnDesktop, ARestoredLockProtectsItsDotFromADotsDrag)
{
    auto restored = initial;
    restored.lock[25] = true;
    restored.dot[25] = true;

    juce::MemoryBlock block;
    {
        TorvaneAudioProcessor source;
        const juce::ScopedLock lock (source.getStateLock());

        for (int i = 0; i < numSteps; ++i)
        {
            source.parameters.state.setProperty (StateKeys::fader (i), restored.level[(size_t) i], nullptr);
            source.parameters.state.setProperty (StateKeys::lock (i), restored.lock[(size_t) i], nullptr);
            source.parameters.state.setProperty (StateKeys::dots (i), restored.dot[(size_t) i], nullptr);
        }

        source.getStateInformation (block);
    }

    processor.setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return editor->dotsComponent.dots[25]->muted; }, 3000));

    // A drag that darkens the dots round it, then one that lights them again from a dark dot:
    // the locked step keeps its dark dot through both.
    const auto darkened = drawDots (readState(), { 23, 24, 25, 26, 27 });
    EXPECT_EQ (readState(), darkened);
    const auto lit = drawDots (darkened, { 24, 25, 26, 27 });
    EXPECT_EQ (readState(), lit);
    EXPECT_TRUE (readState().dot[25]);
    EXPECT_TRUE (editor->dotsComponent.dots[25]->muted);
    EXPECT_FALSE (readState().dot[24]);
    EXPECT_FALSE (readState().dot[26]);
}
} // namespace
