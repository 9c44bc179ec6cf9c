// The step sequence in the plug-in window, through the window's own operations: what each one
// writes into the state tree, how undo and redo take it back, what a restore brings in, and that
// the audio path's next block uses it. The same operations made by hand with the real pointer are
// in EditorStepSequenceGestureTests.cpp.

#include "EditorStepSequenceFixture.h"
#include "MovingPlayHead.h"

#include <functional>
#include <set>
#include <thread>

namespace
{
using namespace step_sequence_testing;
using testing_helpers::pumpMessages;
using testing_helpers::pumpUntil;

using EditorStepSequence = SequenceWindow;

TEST_F (EditorStepSequence, OpensShowingTheStateAndTheBlocksUseIt)
{
    EXPECT_EQ (readState(), initial);
    expectWindowShows (initial);
    expectBlocksUse (initial);
    EXPECT_EQ (visibleFaders(), 32);
    EXPECT_EQ (visibleDots(), 32);
}

//==============================================================================
// Undo and redo: each operation is taken back by as many undos as it made transactions, and the
// window and the audio path follow every undo and redo.

struct UndoCase
{
    const char* name;
    std::function<void (TorvaneAudioProcessorEditor&)> act;
    /** The sequence after the operation, from the one before; null when the operation draws random
        levels (then only the locked steps are known). */
    std::function<Sequence (Sequence)> after;
    /** After each undo in turn, counted from the operation's result. */
    std::vector<std::function<Sequence (Sequence before, Sequence after)>> undoSteps;
};

void PrintTo (const UndoCase& c, std::ostream* os)
{
    *os << c.name;
}

Sequence keepBefore (Sequence before, Sequence)
{
    return before;
}

/** The faders' half of a two-transaction operation is still done, its dots are back. */
Sequence dotsBack (Sequence before, Sequence after)
{
    after.dot = before.dot;
    return after;
}

struct UndoRedo
    : SequenceWindow
    , ::testing::WithParamInterface<UndoCase>
{
};

TEST_P (UndoRedo, TheWindowAndTheBlocksFollowEveryUndoAndRedo)
{
    const auto& c = GetParam();
    c.act (*editor);
    pumpMessages (30);

    auto after = readState();

    if (c.after != nullptr)
    {
        EXPECT_EQ (after, c.after (initial));
    }
    else
    {
        for (int i = 0; i < numSteps; ++i)
            if (initial.lock[(size_t) i])
                EXPECT_EQ (after.level[(size_t) i], initial.level[(size_t) i]) << "locked step " << i;
            else
                EXPECT_NE (after.level[(size_t) i], initial.level[(size_t) i]) << "unlocked step " << i;
    }

    ASSERT_NE (after, initial);
    expectWindowShows (after);
    expectBlocksUse (after);

    for (size_t u = 0; u < c.undoSteps.size(); ++u)
    {
        SCOPED_TRACE ("undo " + std::to_string (u + 1));
        ASSERT_TRUE (undo());
        pumpMessages (30);
        const auto expected = c.undoSteps[u](initial, after);
        EXPECT_EQ (readState(), expected);
        expectWindowShows (expected);
        expectBlocksUse (expected);
    }

    for (size_t r = 0; r < c.undoSteps.size(); ++r)
        ASSERT_TRUE (redo());

    pumpMessages (30);
    SCOPED_TRACE ("redone");
    EXPECT_EQ (readState(), after);
    expectWindowShows (after);
    expectBlocksUse (after);
}

Sequence withLevels (Sequence s, std::initializer_list<int> steps, double level)
{
    for (auto i : steps)
        if (!s.lock[(size_t) i])
            s.level[(size_t) i] = level;

    return s;
}

std::vector<UndoCase> undoCases()
{
    using E = TorvaneAudioProcessorEditor;

    return {
        { "AFaderEditIsOneUndo",
          [] (E& e)
          {
              for (auto i : { 2, 3, 4, 5 })
                  if (!e.fadersTable.faders[(size_t) i]->locked)
                      e.fadersTable.faders[(size_t) i]->value = 0.75f;
              e.fadersChanged();
          },
          [] (Sequence s) {
              return withLevels (s, { 2, 3, 4, 5 }, 0.75);
          },
          { keepBefore } },
        { "ALockEditIsOneUndoAndLocksTheDots",
          [] (E& e)
          {
              e.fadersTable.faders[10]->locked = true;
              e.fadersTable.faders[3]->locked = false;
              e.fadersChanged();
          },
          [] (Sequence s)
          {
              s.lock[10] = true;
              s.lock[3] = false;
              return s;
          },
          { keepBefore } },
        { "ADotsEditIsOneUndo",
          [] (E& e)
          {
              e.dotsComponent.dots[8]->muted = true;
              e.dotsComponent.dots[5]->muted = false;
              e.dotsChanged();
          },
          [] (Sequence s)
          {
              s.dot[8] = true;
              s.dot[5] = false;
              return s;
          },
          { keepBefore } },
        { "MoveNextIsTwoUndosDotsFirst",
          [] (E& e) { e.moveSeqNextButton.triggerClick(); },
          [] (Sequence s) { return rotated (s, -1); },
          { dotsBack, keepBefore } },
        { "MoveBackIsTwoUndosDotsFirst",
          [] (E& e) { e.moveSeqBackButton.triggerClick(); },
          [] (Sequence s) { return rotated (s, 1); },
          { dotsBack, keepBefore } },
        { "ALoopDragEndIsOneUndo",
          [] (E& e)
          {
              e.loopRangeSlider.slider->setMinAndMaxValues (4.0, 12.0, juce::sendNotificationSync);
              e.loopRangeDragEnded();
          },
          [] (Sequence s)
          {
              s.loopMin = 4;
              s.loopMax = 12;
              return s;
          },
          { keepBefore } },
        { "TheDiceIsOneUndo", [] (E& e) { e.dice.diceButton->triggerClick(); }, nullptr, { keepBefore } },
        { "ResetSequenceIsOneUndo",
          [] (E& e) { e.resetSequenceButton.button->triggerClick(); },
          [] (Sequence s)
          {
              for (int i = 0; i < numSteps; ++i)
                  if (!s.lock[(size_t) i])
                      s.level[(size_t) i] = 0.0;
              return s;
          },
          { keepBefore } },
        { "ResetDotsIsOneUndoAndSparesLockedDots",
          [] (E& e) { e.resetDotsButton.triggerClick(); },
          [] (Sequence s)
          {
              for (int i = 0; i < numSteps; ++i)
                  if (!s.lock[(size_t) i])
                      s.dot[(size_t) i] = false;
              return s;
          },
          { keepBefore } },
        // The dots are written again unchanged, which makes no undo step of its own.
        { "ResetLockIsOneUndo",
          [] (E& e) { e.lockAndResetButtons.resetLockButton->triggerClick(); },
          [] (Sequence s)
          {
              s.lock = {};
              return s;
          },
          { keepBefore } },
    };
}

INSTANTIATE_TEST_SUITE_P (EditorStepSequence, UndoRedo, ::testing::ValuesIn (undoCases()),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// Moving the sequence rotates all 64 steps, whatever the length and the loop.

struct RotationCase
{
    const char* name;
    int length, loopMin, loopMax;
    std::vector<int> moves; // +1 back, -1 next
    int netOffset;
};

void PrintTo (const RotationCase& c, std::ostream* os)
{
    *os << c.name;
}

struct Rotation
    : SequenceWindow
    , ::testing::WithParamInterface<RotationCase>
{
};

TEST_P (Rotation, LevelsLocksAndDotsTravelWithTheirSteps)
{
    const auto& c = GetParam();

    // The window opens on the length and the loop of the case.
    close();
    setParameter (ParameterIds::sequenceSize, (float) c.length);
    flushParameters();
    auto start = initial;
    start.loopMin = c.loopMin;
    start.loopMax = c.loopMax;
    writeState (start);
    processor.undoManager.clearUndoHistory();
    open();
    pumpMessages (60);
    ASSERT_EQ (readState(), start);
    expectWindowShows (start);

    for (auto move : c.moves)
    {
        (move > 0 ? editor->moveSeqBackButton : editor->moveSeqNextButton).triggerClick();
        pumpMessages (10);
    }

    const auto expected = rotated (start, c.netOffset);
    EXPECT_EQ (readState(), expected);
    expectWindowShows (expected);
    expectBlocksUse (expected);
    EXPECT_EQ (visibleFaders(), c.length);
}

INSTANTIATE_TEST_SUITE_P (
    EditorStepSequence, Rotation,
    ::testing::Values (RotationCase { "NextAtLength32", 32, 0, 32, { -1 }, -1 },
                       RotationCase { "BackAtLength32", 32, 0, 32, { 1 }, 1 },
                       RotationCase { "NextThenBackRestores", 32, 0, 32, { -1, 1 }, 0 },
                       RotationCase { "TwoNextsAtLength8InALoop2To6", 8, 2, 6, { -1, -1 }, -2 },
                       RotationCase { "BackAtLength2", 2, 0, 2, { 1 }, 1 },
                       RotationCase { "NextAtLength64InALoop40To64", 64, 40, 64, { -1 }, -1 },
                       RotationCase { "ThreeBacksAtLength16InALoop4To12", 16, 4, 12, { 1, 1, 1 }, 3 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (EditorStepSequence, MoveNextGivesStep0TheLastLevelAndStep1TheFirst)
{
    editor->moveSeqNextButton.triggerClick();
    pumpMessages (10);

    const auto s = readState();
    EXPECT_EQ (s.level[0], 63.0 / 64.0);
    EXPECT_EQ (s.level[1], 0.0);
    EXPECT_EQ (s.level[63], 62.0 / 64.0);
    // Step 17 held a lock and a dot; both are on step 18 now.
    EXPECT_TRUE (s.lock[18] && s.dot[18]);
    EXPECT_FALSE (s.lock[17] || s.dot[17]);

    editor->moveSeqBackButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (readState(), initial);
    expectWindowShows (initial);
}

//==============================================================================
// The length lowered below the loop's end with the left chevron: the faders, the dots, the loop's
// end thumb and the sequencer's live loop end follow; the state's loop keys do not.

struct LengthCase
{
    const char* name;
    int lengthBefore, loopMin, loopMax, leftClicks;
    int liveMin, liveMax; // the loop the window and the sequencer play afterwards
};

void PrintTo (const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

struct ShorterLength
    : SequenceWindow
    , ::testing::WithParamInterface<LengthCase>
{
};

TEST_P (ShorterLength, MovesTheLiveLoopButNotTheStoredOne)
{
    const auto& c = GetParam();
    close();
    setParameter (ParameterIds::sequenceSize, (float) c.lengthBefore);
    flushParameters();
    auto start = initial;
    start.loopMin = c.loopMin;
    start.loopMax = c.loopMax;
    writeState (start);
    processor.undoManager.clearUndoHistory();
    open();
    pumpMessages (60);

    auto& chevron = *editor->sequenceLengthControl.decrementButton->button;

    for (int i = 0; i < c.leftClicks; ++i)
    {
        chevron.triggerClick();
        pumpMessages (10);
    }

    pumpMessages (30); // a loop corrected to two steps is reported asynchronously

    const auto length = c.lengthBefore - c.leftClicks;
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::sequenceSize), (float) length);
    EXPECT_EQ (visibleFaders(), length);
    EXPECT_EQ (visibleDots(), length);
    EXPECT_EQ (editor->fadersTable.numSteps, length);
    EXPECT_EQ (editor->dotsComponent.numSteps, length);
    EXPECT_EQ (editor->loopRangeSlider.slider->getMaximum(), (double) length);

    auto live = start;
    live.loopMin = c.liveMin;
    live.loopMax = c.liveMax;
    expectWindowShows (live);
    expectBlocksUse (live);

    // The stored loop is the one from before the clicks.
    const auto stored = readState();
    EXPECT_EQ (stored.loopMin, c.loopMin);
    EXPECT_EQ (stored.loopMax, c.loopMax);

    // Ending a drag of the length slider stores the loop as it now is, both keys in one undo step.
    editor->sequenceLengthControl.slider->onDragEnd();
    EXPECT_EQ (readState(), live);

    if (live != start)
    {
        ASSERT_TRUE (undo());
        EXPECT_EQ (readState(), start);
    }
}

INSTANTIATE_TEST_SUITE_P (
    EditorStepSequence, ShorterLength,
    ::testing::Values (LengthCase { "OneBelowTheLoopEnd", 32, 0, 32, 1, 0, 31 },
                       LengthCase { "FiveBelowAShortLoop", 16, 4, 12, 5, 4, 11 },
                       LengthCase { "DownToTwoStepsPastTheStart", 16, 4, 12, 10, 4, 6 },
                       LengthCase { "DownToTheLoopStartKeepsTwoSteps", 16, 8, 12, 8, 6, 8 },
                       LengthCase { "AboveTheLoopEndLeavesTheLoop", 32, 0, 8, 1, 0, 8 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// RESET: every step unlocked at level 0 with its dot lit, lock mode off, every control at its reset
// value, and 50 ms later the loop 0..32 on screen, in the sequencer and in the state.

TEST_F (EditorStepSequence, ResetWithLockModeOnEndsWithEverythingAtItsResetValue)
{
    const std::pair<const char*, float> moved[] = {
        { ParameterIds::dryWet, 0.3f },         { ParameterIds::byPassButton, 0.0f },
        { ParameterIds::infinityButton, 1.0f }, { ParameterIds::numbersBeforeInfinity, 5.0f },
        { ParameterIds::direction, 2.0f },      { ParameterIds::quantize, 3.0f },
        { ParameterIds::sequenceSize, 16.0f },  { ParameterIds::typeOfFilter, 0.0f },
        { ParameterIds::filterRange, 0.2f },    { ParameterIds::resonance, 0.2f },
        { ParameterIds::smoother, 0.2f },
    };

    for (auto [id, value] : moved)
        setParameter (id, value);

    editor->loopRangeSlider.slider->setMinAndMaxValues (4.0, 12.0, juce::sendNotificationSync);
    editor->loopRangeDragEnded();
    editor->lockAndResetButtons.keyButton->triggerClick();
    pumpMessages (20);
    ASSERT_TRUE (editor->fadersTable.lockMode);
    ASSERT_TRUE (editor->fadersTable.faders[20]->lockMode);

    const auto pressed = juce::Time::getMillisecondCounterHiRes();
    editor->headerPanel.resetButton->onClick();

    EXPECT_FALSE (editor->lockAndResetButtons.keyButton->getToggleState());
    EXPECT_FALSE (editor->fadersTable.lockMode);

    for (auto& fader : editor->fadersTable.faders)
        EXPECT_FALSE (fader->lockMode);

    // The loop waits: the stored one is still the user's.
    EXPECT_EQ (readState().loopMin, 4);
    EXPECT_EQ (readState().loopMax, 12);

    // JUCE's timers may fire a few milliseconds early; well before 50 ms nothing has moved yet.
    pumpMessages (20);

    if (juce::Time::getMillisecondCounterHiRes() - pressed < 40.0)
    {
        EXPECT_EQ (readState().loopMin, 4);
        EXPECT_EQ (readState().loopMax, 12);
    }

    Sequence reset; // level 0, unlocked, lit, loop 0..32
    ASSERT_TRUE (pumpUntil ([&] { return readState() == reset; }, 2000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - pressed, 40.0);
    pumpMessages (30);
    EXPECT_EQ (readState(), reset);
    expectWindowShows (reset);

    const std::pair<const char*, float> resetValues[] = {
        { ParameterIds::dryWet, 1.0f },         { ParameterIds::byPassButton, 1.0f },
        { ParameterIds::infinityButton, 0.0f }, { ParameterIds::numbersBeforeInfinity, 1.0f },
        { ParameterIds::direction, 0.0f },      { ParameterIds::quantize, 7.0f },
        { ParameterIds::sequenceSize, 32.0f },  { ParameterIds::typeOfFilter, 2.0f },
        { ParameterIds::filterRange, 0.5f },    { ParameterIds::resonance, 0.5f },
        { ParameterIds::smoother, 0.5f },
    };

    for (auto [id, value] : resetValues)
        EXPECT_FLOAT_EQ (parameterValue (id), value) << id;

    EXPECT_EQ (visibleFaders(), 32);
    setParameter (ParameterIds::smoother, 0.0f); // for exact cutoffs below
    expectBlocksUse (reset);
}

TEST_F (EditorStepSequence, ClosingTheWindowWithin50MsOfResetRunsNoDeferredLoopReset)
{
    editor->loopRangeSlider.slider->setMinAndMaxValues (4.0, 12.0, juce::sendNotificationSync);
    editor->loopRangeDragEnded();
    pumpMessages (20);

    editor->headerPanel.resetButton->onClick();
    close();
    pumpMessages (150);

    const auto s = readState();
    EXPECT_EQ (s.loopMin, 4);
    EXPECT_EQ (s.loopMax, 12);
    EXPECT_EQ (processor.loopStart.load(), 4);
    EXPECT_EQ (processor.loopEnd.load(), 12);

    // A window opened afterwards shows the loop the state kept.
    open();
    pumpMessages (60);
    EXPECT_EQ (editor->loopRangeSlider.slider->getMinValue(), 4.0);
    EXPECT_EQ (editor->loopRangeSlider.slider->getMaxValue(), 12.0);
}

//==============================================================================
// The dice, reset-sequence and a random draw of infinity mode leave locked steps alone.

struct LockedStepsCase
{
    const char* name;
    std::function<void (TorvaneAudioProcessorEditor&)> act;
    bool random;
};

void PrintTo (const LockedStepsCase& c, std::ostream* os)
{
    *os << c.name;
}

struct LockedSteps
    : SequenceWindow
    , ::testing::WithParamInterface<LockedStepsCase>
{
};

TEST_P (LockedSteps, KeepTheirLevels)
{
    const auto& c = GetParam();
    c.act (*editor);
    pumpMessages (20);

    const auto s = readState();

    for (int i = 0; i < numSteps; ++i)
    {
        const auto was = initial.level[(size_t) i], now = s.level[(size_t) i];

        if (initial.lock[(size_t) i])
            EXPECT_EQ (now, was) << "locked step " << i;
        else if (c.random)
            EXPECT_NE (now, was) << "unlocked step " << i;
        else
            EXPECT_EQ (now, 0.0) << "unlocked step " << i;
    }

    EXPECT_EQ (s.lock, initial.lock);
    EXPECT_EQ (s.dot, initial.dot);
    expectWindowShows (s);
    expectBlocksUse (s);
}

INSTANTIATE_TEST_SUITE_P (
    EditorStepSequence, LockedSteps,
    ::testing::Values (
        LockedStepsCase { "Dice", [] (TorvaneAudioProcessorEditor& e) { e.dice.diceButton->triggerClick(); },
                          true },
        LockedStepsCase {
            "ResetSequence",
            [] (TorvaneAudioProcessorEditor& e) { e.resetSequenceButton.button->triggerClick(); }, false },
        LockedStepsCase { "InfinityDraw", [] (TorvaneAudioProcessorEditor& e) { e.randomStepsGenerated(); },
                          true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// The playing step's mark.

std::set<int> markedFaders (TorvaneAudioProcessorEditor& e)
{
    std::set<int> marked;

    for (int i = 0; i < numSteps; ++i)
        if (e.fadersTable.faders[(size_t) i]->isCurrentStep)
            marked.insert (i);

    return marked;
}

TEST_F (EditorStepSequence, TheMarkGoesToTheReportedStepOnlyAndStepMinus1RemovesIt)
{
    struct Case
    {
        std::vector<int> reported;
        std::set<int> marked;
    };

    const Case cases[] = {
        { { 5 }, { 5 } },
        { { 5, 6 }, { 6 } },
        { { 5, -1 }, {} },
        { { 63, 0 }, { 0 } },
        { { 40 }, { 40 } }, // outside the loop too: the sequence may still be passing
                            // there
        { { -1 }, {} },
        { { 7, 64 }, {} },
        { { 12, 12 }, { 12 } },
    };

    for (const auto& c : cases)
    {
        editor->stepPositionChanged (-1);

        for (auto step : c.reported)
            editor->stepPositionChanged (step);

        EXPECT_EQ (markedFaders (*editor), c.marked) << "after " << ::testing::PrintToString (c.reported);
    }
}

/** Plays the processor at 1/64 and 300 bpm (a step every 12.5 ms) from a host transport. */
struct PlayingSequence : SequenceWindow
{
    void SetUp() override
    {
        SequenceWindow::SetUp();
        setParameter (ParameterIds::quantize, 11.0f); // 1/64
        head.bpm = 300.0;
        head.sampleRate = sampleRate;
        processor.setPlayHead (&head);
    }

    void TearDown() override
    {
        processor.setPlayHead (nullptr);
        SequenceWindow::TearDown();
    }

    void playBlock (int samples)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        head.samples += samples;
    }

    MovingPlayHead head;
};

TEST_F (PlayingSequence, TheMarkFollowsThePostedStepsAt300BpmIn64ths)
{
    std::set<int> seen;

    // 400 blocks of 128 samples: about 85 steps, so the loop 0..32 is played round more than twice.
    for (int block = 0; block < 400; ++block)
    {
        playBlock (128);
        const auto step = processor.currentStep.load();
        ASSERT_TRUE (pumpUntil ([&] { return markedFaders (*editor) == std::set<int> { step }; }, 1000))
            << "block " << block << ", step " << step;
        seen.insert (step);
    }

    EXPECT_EQ (seen.size(), 32u);
    EXPECT_EQ (*seen.rbegin(), 31);

    // The transport stops: the mark goes.
    head.playing = false;
    playBlock (128);
    EXPECT_TRUE (pumpUntil ([&] { return markedFaders (*editor).empty(); }, 1000));
}

TEST_F (PlayingSequence, TheMarkFollowsAnAudioThreadPlayingInRealTime)
{
    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            // 128 samples at 48 kHz every 2.67 ms, for about a second.
            for (int block = 0; block < 375 && running; ++block)
            {
                playBlock (128);
                std::this_thread::sleep_for (std::chrono::microseconds (2667));
            }

            running = false;
        });

    std::set<int> seen;
    size_t mostMarked = 0;

    while (running)
    {
        pumpMessages (2);
        const auto marked = markedFaders (*editor);
        mostMarked = std::max (mostMarked, marked.size());
        seen.insert (marked.begin(), marked.end());
    }

    audio.join();
    const auto last = processor.currentStep.load();
    EXPECT_TRUE (pumpUntil ([&] { return markedFaders (*editor) == std::set<int> { last }; }, 1000));
    EXPECT_EQ (mostMarked, 1u);
    // About 80 steps were played; the window saw most of the 32 of the loop.
    EXPECT_GE (seen.size(), 24u);
}

//==============================================================================
// Turning to forward or backward while playing: the step being played repeats once.

struct DirectionCase
{
    const char* name;
    float before;
    int button; // 0 forward, 1 ping-pong, 2 backward
    bool resyncs;
    std::vector<int> next; // the steps played after the click
};

void PrintTo (const DirectionCase& c, std::ostream* os)
{
    *os << c.name;
}

struct DirectionClick
    : SequenceWindow
    , ::testing::WithParamInterface<DirectionCase>
{
};

TEST_P (DirectionClick, ResyncsTheNextStepOnForwardAndBackward)
{
    const auto& c = GetParam();
    setParameter (ParameterIds::direction, c.before);

    // Played until step 10 is playing.
    int position = 0;

    while (position < 100 && processor.currentStep.load() != 10)
        processor.updateStepPosition ((double) position++, true);

    ASSERT_EQ (processor.currentStep.load(), 10);
    const auto nextBefore = processor.nextStep.load();

    auto& buttons = editor->directionButtons;
    juce::Button* targets[] = { buttons.forwardButton.get(), buttons.pingPongButton.get(),
                                buttons.backwardButton.get() };
    targets[c.button]->triggerClick();
    pumpMessages (20);

    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::direction), (float) c.button);
    EXPECT_EQ (processor.nextStep.load(), c.resyncs ? 10 : nextBefore);

    std::vector<int> played;

    for (size_t i = 0; i < c.next.size(); ++i)
    {
        processor.updateStepPosition ((double) position++, true);
        played.push_back (processor.currentStep.load());
    }

    EXPECT_EQ (played, c.next);
}

INSTANTIATE_TEST_SUITE_P (
    EditorStepSequence, DirectionClick,
    ::testing::Values (DirectionCase { "BackwardToForward", 2.0f, 0, true, { 10, 11, 12 } },
                       DirectionCase { "ForwardToBackward", 0.0f, 2, true, { 10, 9, 8 } },
                       DirectionCase { "ForwardAgain", 0.0f, 0, true, { 10, 11, 12 } },
                       DirectionCase { "ForwardToPingPongDoesNotRepeat", 0.0f, 1, false, { 11, 12, 13 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// A state restored while the window is open, from the message thread or a host's thread.

struct Restore
    : SequenceWindow
    , ::testing::WithParamInterface<bool>
{
    static Sequence restoredSequence()
    {
        auto s = rotated (seededSequence(), 5);
        s.lock[30] = true;
        s.dot[30] = true; // a locked dotted step: no reset or drag may light it
        s.loopMin = 8;
        s.loopMax = 24;
        return s;
    }
};

TEST_P (Restore, ReloadsFadersDotsDotLocksAndTheLoop)
{
    const auto expected = restoredSequence();
    juce::MemoryBlock block;
    {
        TorvaneAudioProcessor source;
        ASSERT_TRUE (testing_helpers::setParameter (source, ParameterIds::smoother, 0.0f));
        {
            const juce::ScopedLock lock (source.getStateLock());
            auto state = source.parameters.state;

            for (int i = 0; i < numSteps; ++i)
            {
                state.setProperty (StateKeys::fader (i), expected.level[(size_t) i], nullptr);
                state.setProperty (StateKeys::lock (i), expected.lock[(size_t) i], nullptr);
                state.setProperty (StateKeys::dots (i), expected.dot[(size_t) i], nullptr);
            }

            state.setProperty (StateKeys::loopRangeMin, expected.loopMin, nullptr);
            state.setProperty (StateKeys::loopRangeMax, expected.loopMax, nullptr);
        }
        source.getStateInformation (block);
    }

    if (GetParam())
        std::thread ([&] { processor.setStateInformation (block.getData(), (int) block.getSize()); }).join();
    else
        processor.setStateInformation (block.getData(), (int) block.getSize());

    ASSERT_TRUE (pumpUntil (
        [&] {
            return editor->loopRangeSlider.slider->getMinValue() == 8.0 &&
                   editor->dotsComponent.dots[30]->locked;
        },
        3000));
    pumpMessages (30);

    EXPECT_EQ (readState(), expected);
    expectWindowShows (expected);
    expectBlocksUse (expected);

    // The restored lock protects its dot: resetting the dots leaves it dark.
    editor->resetDotsButton.triggerClick();
    pumpMessages (20);
    EXPECT_TRUE (readState().dot[30]);
    EXPECT_TRUE (editor->dotsComponent.dots[30]->muted);
}

INSTANTIATE_TEST_SUITE_P (EditorStepSequence, Restore, ::testing::Values (false, true),
                          [] (const auto& testCase)
                          { return testCase.param ? "OnAHostThread" : "OnTheMessageThread"; });

//==============================================================================
// A restored loop that the slider cannot show as it is: the window shows and the sequencer plays
// the slider's corrected loop; the state keeps what was restored until the user stores a loop.

struct RestoredLoopCase
{
    const char* name;
    juce::var first, end; // void: the key is missing
    int liveMin, liveMax;
};

void PrintTo (const RestoredLoopCase& c, std::ostream* os)
{
    *os << c.name;
}

struct RestoredLoop
    : SequenceWindow
    , ::testing::WithParamInterface<RestoredLoopCase>
{
};

TEST_P (RestoredLoop, TheWindowAndTheSequencerAgree)
{
    const auto& c = GetParam();
    juce::MemoryBlock block;
    {
        TorvaneAudioProcessor source;
        {
            const juce::ScopedLock lock (source.getStateLock());
            auto state = source.parameters.state;
            state.removeProperty (StateKeys::loopRangeMin, nullptr);
            state.removeProperty (StateKeys::loopRangeMax, nullptr);

            if (!c.first.isVoid())
                state.setProperty (StateKeys::loopRangeMin, c.first, nullptr);

            if (!c.end.isVoid())
                state.setProperty (StateKeys::loopRangeMax, c.end, nullptr);
        }
        source.getStateInformation (block);
    }

    processor.setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            return editor->loopRangeSlider.slider->getMinValue() == (double) c.liveMin &&
                   editor->loopRangeSlider.slider->getMaxValue() == (double) c.liveMax;
        },
        3000));
    pumpMessages (30);

    EXPECT_EQ (processor.loopStart.load(), c.liveMin);
    EXPECT_EQ (processor.loopEnd.load(), c.liveMax);

    for (int i = 0; i < numSteps; ++i)
        EXPECT_EQ (editor->fadersTable.faders[(size_t) i]->inRange, c.liveMin <= i && i < c.liveMax) << i;

    // Storing the loop (the end of a drag) writes what is shown and played.
    editor->loopRangeDragEnded();
    EXPECT_EQ (readState().loopMin, c.liveMin);
    EXPECT_EQ (readState().loopMax, c.liveMax);
}

INSTANTIATE_TEST_SUITE_P (
    EditorStepSequence, RestoredLoop,
    ::testing::Values (RestoredLoopCase { "MissingKeysGiveTheShortestLoop", {}, {}, 0, 2 },
                       RestoredLoopCase { "AnEndBeyondTheLengthIsCut", 8, 48, 8, 32 },
                       RestoredLoopCase { "AReversedPairIsOrdered", 20, 10, 10, 20 },
                       RestoredLoopCase { "ALoopOfOneStepGrowsToTwo", 9, 10, 8, 10 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
