/*
 * Tests the step sequencer of TorvaneAudioProcessor by feeding it positions through
 * updateStepPosition, clock ticks or processBlock, then checking currentStep, nextStep and what
 * listeners hear. SequencerTest sets the direction and loop range through the fixture's helpers,
 * then plays whole positions one apart, so each update advances exactly once. Parameterized suites
 * list the expected step sequences for each direction, for a shrunk range, for direction changes
 * and for transport starts. Other tests cover infinity draws and their undo, the quantize table,
 * the standalone clock and the loop-range tree write. Tests that cause notifications pump the
 * message loop before their listeners are removed.
 */
#include "NotificationWait.h"
#include "ProcessorTestFixture.h"

#include <numeric>

namespace
{
// The values are those the "direction" parameter takes, and the tests set them by casting to
// float.
enum Direction
{
    forward = 0,
    pingPong = 1,
    backward = 2
};

/** Drives the sequencer with positions one step apart, so that every update advances once. */
class SequencerTest : public ProcessorFixture
{
protected:
    // The direction is set before the loop range. seedPosition is only stored here, and play uses
    // it as its first position.
    void start (Direction direction, int first, int end, int seedPosition)
    {
        setParameter ("direction", (float) direction);
        setLoop (first, end);
        position = seedPosition;
    }

    // Each iteration feeds the next whole position with the transport playing and records
    // currentStep, so count updates give count steps. The member position keeps counting across
    // calls, so a later play continues from where the last one stopped instead of seeding again.
    std::vector<int> play (int count)
    {
        std::vector<int> steps;

        for (int i = 0; i < count; ++i)
        {
            processor.updateStepPosition ((double) position++, true);
            steps.push_back (processor.currentStep);
        }

        return steps;
    }

    int position = 0;
};

struct SteppingCase
{
    const char* name;
    Direction direction;
    int first, end;
    std::vector<int> expected; // seeded from position 0, so nextStep starts at the loop start
};

class Stepping
    : public SequencerTest
    , public ::testing::WithParamInterface<SteppingCase>
{
};

TEST_P (Stepping, FollowsTheDirectionRule)
{
    const auto& c = GetParam();
    start (c.direction, c.first, c.end, 0);
    EXPECT_EQ (play ((int) c.expected.size()), c.expected);
}

// Gives 0..31 followed by 0, 1, 2: 35 steps, where the last three show the wrap from step 31 back
// to the loop start.
std::vector<int> forwardOver32()
{
    std::vector<int> steps (32);
    std::iota (steps.begin(), steps.end(), 0);
    steps.insert (steps.end(), { 0, 1, 2 });
    return steps;
}

INSTANTIATE_TEST_SUITE_P (
    Sequencer, Stepping,
    ::testing::Values (
        SteppingCase { "ForwardOver0To32", forward, 0, 32, forwardOver32() },
        SteppingCase { "PingPongOver0To4", pingPong, 0, 4, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2 } },
        SteppingCase { "PingPongOverOneStep", pingPong, 5, 6, { 5, 5, 5, 5 } },
        SteppingCase { "BackwardOver0To4", backward, 0, 4, { 0, 3, 2, 1, 0, 3, 2 } },
        SteppingCase { "ForwardOver2To5", forward, 2, 5, { 2, 3, 4, 2, 3, 4 } },
        SteppingCase { "PingPongOver10To13", pingPong, 10, 13, { 10, 11, 12, 11, 10, 11, 12 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct ShrinkCase
{
    const char* name;
    Direction direction;
    bool ascending;
    std::vector<int> expected;
};

class ShrunkRange
    : public SequencerTest
    , public ::testing::WithParamInterface<ShrinkCase>
{
};

// The range shrinks to 0..8 while step 20 is already chosen as the next one.
TEST_P (ShrunkRange, PlaysTheChosenStepOnceThenComesBack)
{
    const auto& c = GetParam();
    // One update at position 0 seeds the sequence, so the later updates advance instead of seeding
    // again.
    start (c.direction, 0, 32, 0);
    play (1);

    setLoop (0, 8);
    // nextStep is forced outside the new 0..8 range, and the ping-pong direction flag is set by
    // hand to choose which way the turn happens.
    processor.nextStep = 20;
    processor.pingPongAscending = c.ascending;
    EXPECT_EQ (play ((int) c.expected.size()), c.expected);
}

// After the chosen 20, forward comes back at the loop start 0, while backward and descending
// ping-pong come back at 8. Ascending ping-pong still plays 21 before it turns to 8.
INSTANTIATE_TEST_SUITE_P (
    Sequencer, ShrunkRange,
    ::testing::Values (ShrinkCase { "Forward", forward, true, { 20, 0, 1, 2 } },
                       ShrinkCase { "Backward", backward, false, { 20, 8, 7, 6 } },
                       ShrinkCase { "PingPongDescending", pingPong, false, { 20, 8, 7, 6 } },
                       ShrinkCase { "PingPongAscending", pingPong, true, { 20, 21, 8, 7 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Records every posted step and counts draw notices. The tests pump the message loop before they
// read either one.
struct StepLog : TorvaneAudioProcessor::Listener
{
    void stepPositionChanged (int step) override { steps.push_back (step); }
    void randomStepsGenerated() override { ++draws; }
    std::vector<int> steps;
    int draws = 0;
};

struct DirectionChangeCase
{
    const char* name;
    Direction before;
    int first, end, playedBefore;
    Direction after;
    std::vector<int> expected;
};

// gtest prints the parameter through this when a case fails, giving its name instead of a dump of
// the struct's bytes.
void PrintTo (const DirectionChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectionChange
    : public SequencerTest
    , public ::testing::WithParamInterface<DirectionChangeCase>
{
};

// A turn that lands on the end of the range turns back into it, never one step past it.
TEST_P (DirectionChange, KeepsThePlayingStepInsideTheRange)
{
    const auto& c = GetParam();
    // playedBefore updates run with the first direction, and the new direction applies from the
    // next update on. For example, forward over 0..4 plays 0, 1, 2; ping-pong then reaches 3 and
    // turns back down to 0.
    start (c.before, c.first, c.end, 0);
    play (c.playedBefore);
    setParameter ("direction", (float) c.after);
    EXPECT_EQ (play ((int) c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P (
    Sequencer, DirectionChange,
    ::testing::Values (
        DirectionChangeCase {
            "ForwardToPingPongAtTheLastStep", forward, 0, 4, 3, pingPong, { 3, 2, 1, 0, 1, 2 } },
        DirectionChangeCase {
            "ForwardToPingPongAtStep63", forward, 60, 64, 3, pingPong, { 63, 62, 61, 60, 61 } },
        DirectionChangeCase {
            "BackwardToPingPongAtTheFirstStep", backward, 0, 4, 4, pingPong, { 0, 1, 2, 3, 2 } },
        DirectionChangeCase {
            "BackwardToPingPongAtTheLoopStart", backward, 5, 9, 4, pingPong, { 5, 6, 7, 8, 7 } },
        DirectionChangeCase { "PingPongToForward", pingPong, 0, 4, 5, forward, { 1, 2, 3, 0 } },
        DirectionChangeCase { "PingPongToBackward", pingPong, 0, 4, 2, backward, { 2, 1, 0, 3 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** A host transport that the test places: a position in steps ("1/16" at any tempo, so four
    steps per quarter note) and a play state. */
struct PlacedPlayHead : juce::AudioPlayHead
{
    // A step is a sixteenth, so the ppq position is steps / 4: 32 steps give ppq 8, the start of
    // bar three in 4/4.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        info.setPpqPosition (steps / 4.0);
        return info;
    }

    double steps = 0.0;
    bool playing = false;
};

struct TransportCase
{
    const char* name;
    Direction direction;
    int first, end;
    int earlierSixteenths;     // played from position 0 before the transport stops and moves
    int stoppedBlocks;         // processed at the start position before the transport starts
    double startStep;          // where the transport starts; negative in a count-in or pre-roll
    std::vector<int> expected; // the step heard in each sixteenth from the start on
};

void PrintTo (const TransportCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransportStart
    : public SequencerTest
    , public ::testing::WithParamInterface<TransportCase>
{
protected:
    /** Processes one small block at the play head's position, then moves it on by a quarter step. */
    void processBlockAt (PlacedPlayHead& head, double advance)
    {
        // A 16-sample block matches the size given to prepareToPlay. Only the currentStep that the
        // block leaves behind is checked.
        juce::AudioBuffer<float> buffer (2, 16);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        // The head moves after the block, so each block reads the position from before its own
        // advance.
        head.steps += advance;
    }
};

// Four blocks per sixteenth: the step of each sixteenth is heard from its first block on, whether
// or not the host processed blocks while stopped, and a count-in plays the steps that lead into
// the loop start instead of steps that do not exist.
TEST_P (TransportStart, PlaysTheStepOfThePositionAtOnce)
{
    const auto& c = GetParam();
    setParameter ("direction", (float) c.direction);
    setLoop (c.first, c.end);

    PlacedPlayHead head;
    processor.setPlayHead (&head);
    processor.prepareToPlay (44100.0, 16);

    head.playing = true;

    // Four blocks of a quarter step each make one sixteenth, so this plays earlierSixteenths
    // sixteenths from position 0.
    for (int block = 0; block < c.earlierSixteenths * 4; ++block)
        processBlockAt (head, 0.25);

    head.playing = false;
    // The transport stops and jumps to startStep, and stoppedBlocks blocks are then processed
    // there without moving.
    head.steps = c.startStep;

    for (int block = 0; block < c.stoppedBlocks; ++block)
        processBlockAt (head, 0.0);

    head.playing = true;
    std::vector<int> heard;

    // Each sixteenth is four blocks. All four must report the same step, and the first of them is
    // taken as the one heard.
    for (size_t sixteenth = 0; sixteenth < c.expected.size(); ++sixteenth)
    {
        std::vector<int> inThisSixteenth;

        for (int block = 0; block < 4; ++block)
        {
            processBlockAt (head, 0.25);
            inThisSixteenth.push_back (processor.currentStep);
        }

        EXPECT_EQ (inThisSixteenth, std::vector<int> (4, inThisSixteenth.front()))
            << "sixteenth " << sixteenth;
        heard.push_back (inThisSixteenth.front());
    }

    EXPECT_EQ (heard, c.expected);
    processor.setPlayHead (nullptr);
    testing_helpers::pumpMessages (20);
}

// The starts wrap into the range. 32 over 0..12 gives 32 mod 12 = 8, so step 8. A pre-roll at -6
// over 4..12 gives -6 mod 8 = 2, plus 4, so step 6. A count-in at -1 over ping-pong 0..4 gives
// step 3.
INSTANTIATE_TEST_SUITE_P (
    Sequencer, TransportStart,
    ::testing::Values (
        TransportCase { "ForwardAtABarStart",
                        forward,
                        0,
                        16,
                        0,
                        0,
                        0.0,
                        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1 } },
        TransportCase { "ForwardAfterStoppedBlocks",
                        forward,
                        0,
                        16,
                        0,
                        8,
                        0.0,
                        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1 } },
        TransportCase {
            "ForwardAfterStoppedBlocksAtBarThree", forward, 0, 12, 0, 8, 32.0, { 8, 9, 10, 11, 0, 1, 2 } },
        TransportCase {
            "ForwardAfterPlayingStoppingAndMovingBack", forward, 0, 16, 7, 8, 0.0, { 0, 1, 2, 3 } },
        TransportCase { "ForwardAfterACountIn", forward, 0, 16, 0, 0, -4.0, { 12, 13, 14, 15, 0, 1, 2, 3 } },
        TransportCase { "ForwardAfterAPreRollAndStoppedBlocks",
                        forward,
                        4,
                        12,
                        0,
                        8,
                        -6.0,
                        { 6, 7, 8, 9, 10, 11, 4, 5, 6 } },
        TransportCase {
            "BackwardAfterStoppedBlocks", backward, 0, 8, 0, 8, 0.0, { 0, 7, 6, 5, 4, 3, 2, 1, 0, 7 } },
        TransportCase { "BackwardAfterACountIn", backward, 0, 8, 0, 0, -2.0, { 6, 5, 4, 3, 2, 1, 0, 7 } },
        TransportCase { "PingPongSeededAtStep63", pingPong, 0, 64, 0, 8, 63.0, { 63, 62, 61, 60 } },
        TransportCase {
            "PingPongRestartedWhileDescending", pingPong, 0, 4, 6, 4, 0.0, { 0, 1, 2, 3, 2, 1, 0, 1 } },
        TransportCase { "PingPongRestartedWhileDescendingAboveTheLoopStart",
                        pingPong,
                        4,
                        8,
                        6,
                        4,
                        0.0,
                        { 4, 5, 6, 7, 6, 5, 4 } },
        TransportCase { "PingPongAfterACountIn", pingPong, 0, 4, 0, 0, -1.0, { 3, 2, 1, 0, 1, 2, 3, 2 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Whatever the range, the direction, its changes, the starts and stops and the positions (before
// 0 included), a playing transport plays and posts steps of the loop range only.
TEST_F (SequencerTest, APlayingTransportStaysInsideTheLoopRange)
{
    StepLog log;
    processor.addListener (&log);
    // A fixed seed makes all 300 runs repeat the same sequence on every test run.
    juce::Random random (20261214);

    for (int run = 0; run < 300; ++run)
    {
        // first lies in 0..63 and end in first+1..64, so every range holds at least one step.
        const auto first = random.nextInt (64);
        const auto end = first + 1 + random.nextInt (64 - first);
        setLoop (first, end);
        setParameter ("direction", (float) random.nextInt (3));

        // Positions from -100 to 100 include the negative positions of a count-in.
        auto at = random.nextDouble() * 200.0 - 100.0;
        auto playing = random.nextBool();

        for (int update = 0; update < 120; ++update)
        {
            // About one update in 20 changes the direction. About one in 25 toggles the play
            // state, and half of those also move the position.
            if (random.nextInt (20) == 0)
                setParameter ("direction", (float) random.nextInt (3));

            if (random.nextInt (25) == 0)
            {
                playing = !playing;

                if (random.nextBool())
                    at = random.nextDouble() * 200.0 - 100.0; // the host moves while stopped
            }

            processor.updateStepPosition (at, playing);

            if (playing)
            {
                const auto step = processor.currentStep.load();
                ASSERT_TRUE (step >= first && step < end)
                    << "step " << step << " outside " << first << ".." << end << " at " << at;
                // Each playing update must have posted its own step to the UI, not an earlier one.
                ASSERT_EQ (processor.lastStepSentToUI, step);
            }

            // Advances of 0.25 to 1.75 steps mean some updates stay in the same step and others
            // skip ahead.
            at += 0.25 + random.nextDouble() * 1.5;
        }

        // Stopping the transport at the end of each run means the next range starts from a stopped
        // state.
        processor.updateStepPosition (at, false);
        testing_helpers::pumpMessages (1); // the message loop runs now and then, as in a host
    }

    testing_helpers::pumpMessages (20);
    processor.removeListener (&log);
}

TEST_F (SequencerTest, SeedsTheNextStepFromThePositionWhenTheTransportStarts)
{
    start (forward, 4, 12, 0);
    processor.updateStepPosition (21.5, true); // 21.5 mod 8 + 4 = 9.5 -> 9
    EXPECT_EQ (processor.currentStep.load(), 9);
    // The next step is the one after the seeded step 9.
    EXPECT_EQ (processor.nextStep.load(), 10);

    // A jump while playing advances one step and does not re-seed.
    processor.updateStepPosition (3.0, true);
    EXPECT_EQ (processor.currentStep.load(), 10);
}

// 68 is 63 past 5, and the test expects tick 5 there, so nothing advances. Position 69 is a new
// tick and plays the step that was queued as next.
TEST_F (SequencerTest, PositionsSixtyThreeStepsApartShareATick)
{
    start (forward, 0, 32, 0);
    processor.updateStepPosition (5.0, true);
    const auto current = processor.currentStep.load();
    const auto next = processor.nextStep.load();

    processor.updateStepPosition (68.0, true);
    EXPECT_EQ (processor.tick, 5);
    EXPECT_EQ (processor.currentStep.load(), current);
    EXPECT_EQ (processor.nextStep.load(), next);

    processor.updateStepPosition (69.0, true);
    EXPECT_EQ (processor.currentStep.load(), next);
}

TEST_F (SequencerTest, AnEmptyLoopRangeSeedsItsStart)
{
    // An empty range 7..7 plays its start wherever the position is.
    start (forward, 7, 7, 0);
    processor.updateStepPosition (13.0, true);
    EXPECT_EQ (processor.currentStep.load(), 7);
}

TEST_F (SequencerTest, AStoppedTransportPostsMinusOneOnce)
{
    StepLog log;
    processor.addListener (&log);
    start (forward, 0, 32, 0);

    // Each update's step is delivered before the next update: the listener would hear a repeat.
    const auto update = [this] (double at, bool playing)
    {
        processor.updateStepPosition (at, playing);
        ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    };

    update (10.0, true);
    update (11.0, true);
    // The first stopped update posts -1. The two after it post nothing, as the expected log shows.
    update (11.0, false);
    update (11.0, false);
    update (11.0, false);
    EXPECT_EQ (processor.currentStep.load(), -1);

    // Moving the position while stopped plays the next step for that one update.
    update (12.0, false);
    const auto played = processor.currentStep.load();
    update (12.0, false);

    // 10 and 11 play, the stop posts -1, the move while stopped plays one step, and the next
    // stopped update posts -1 again.
    EXPECT_EQ (log.steps, (std::vector<int> { 10, 11, -1, played, -1 }));
    EXPECT_NE (played, -1);
    processor.removeListener (&log);
}

struct InfinityCase
{
    int passes;
    std::vector<int> drawingArrivals; // 1-based arrivals at the loop start that draw
};

class Infinity
    : public SequencerTest
    , public ::testing::WithParamInterface<InfinityCase>
{
};

// Each play(4) is one pass of 0..4 and one arrival at step 0. With passes 4, draws come on
// arrivals 1, 5 and 9; the counter counts all 9 arrivals.
TEST_P (Infinity, DrawsEveryNthArrivalAtTheLoopStart)
{
    StepLog log;
    processor.addListener (&log);
    setParameter ("infinityButton", 1.0f);
    setParameter ("numbersBeforeInfinity", (float) GetParam().passes);
    start (forward, 0, 4, 0);

    std::vector<int> drawing;

    for (int arrival = 1; arrival <= 9; ++arrival)
    {
        const auto before = log.draws;
        play (4); // one pass of the loop, arriving at step 0 first
        ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());

        if (log.draws > before)
            drawing.push_back (arrival);
    }

    EXPECT_EQ (drawing, GetParam().drawingArrivals);
    EXPECT_EQ (processor.infinityCounter.load(), 9);
    processor.removeListener (&log);
}

INSTANTIATE_TEST_SUITE_P (Sequencer, Infinity,
                          ::testing::Values (InfinityCase { 1, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
                                             InfinityCase { 4, { 1, 5, 9 } }),
                          [] (const auto& testCase)
                          { return "Every" + std::to_string (testCase.param.passes) + "Passes"; });

TEST_F (SequencerTest, AStepThatStaysAtTheLoopStartCountsOnce)
{
    setParameter ("infinityButton", 1.0f);
    // Five updates on the one-step range 3..4 all land on step 3, yet the counter rises only once.
    start (pingPong, 3, 4, 0); // a one-step range stays on its start

    for (int i = 0; i < 5; ++i)
        processor.updateStepPosition ((double) i, true);

    EXPECT_EQ (processor.infinityCounter.load(), 1);
    testing_helpers::pumpMessages (20);
}

TEST_F (SequencerTest, ARandomDrawWithoutAnEditorIsOneUndoStep)
{
    // All 64 faders are set to 0.25, so a draw shows up as values that differ from 0.25.
    for (int i = 0; i < 64; ++i)
        setStep (i, 0.25);

    processor.undoManager.clearUndoHistory();
    StepLog log;
    processor.addListener (&log);
    setParameter ("infinityButton", 1.0f);
    start (forward, 0, 4, 0);
    play (1);

    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return log.draws == 1; }));

    int changed = 0;

    for (int i = 0; i < 64; ++i)
    {
        const auto value = processor.parameters.state[StateKeys::fader (i)];
        EXPECT_TRUE (value.isDouble());
        changed += (double) value != 0.25 ? 1 : 0;
        // The audio side's view of each fader must match the tree after the draw.
        EXPECT_FLOAT_EQ (processor.getAudioStateView().getFader (i), (float) (double) value);
    }

    // More than 60 of the 64 faders must change. A single undo then brings every one of them back
    // to 0.25, in both the tree and the audio view.
    EXPECT_GT (changed, 60);

    ASSERT_TRUE (processor.undoManager.undo());

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_DOUBLE_EQ ((double) processor.parameters.state[StateKeys::fader (i)], 0.25) << i;
        EXPECT_FLOAT_EQ (processor.getAudioStateView().getFader (i), 0.25f);
    }

    processor.removeListener (&log);
}

TEST_F (SequencerTest, WithAnEditorOpenADrawOnlyTellsTheEditor)
{
    for (int i = 0; i < 64; ++i)
        setStep (i, 0.25);

    StepLog log;
    processor.addListener (&log);
    // With the editor marked open, the draw notice still arrives, but no fader in the tree
    // changes.
    processor.editorOpen = true;
    setParameter ("infinityButton", 1.0f);
    start (forward, 0, 4, 0);
    play (1);

    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return log.draws == 1; }));

    for (int i = 0; i < 64; ++i)
        EXPECT_DOUBLE_EQ ((double) processor.parameters.state[StateKeys::fader (i)], 0.25);

    processor.removeListener (&log);
}

TEST (QuantizeTable, GivesStepsPerQuarterNote)
{
    // Index q - 1 holds the steps per quarter note for quantize value q, where q runs from 1 to
    // 11.
    const float expected[] = { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f };

    for (int q = 1; q <= 11; ++q)
        EXPECT_FLOAT_EQ (TorvaneAudioProcessor::getQuantizeMultiplier (q), expected[q - 1]) << q;
}

TEST_F (SequencerTest, TheClockDrivesTheSequenceOnlyWhileRunning)
{
    start (forward, 0, 32, 0);

    // Before the clock is started, a tick leaves currentStep at -1.
    processor.clockTicked (0.5f);
    EXPECT_EQ (processor.currentStep.load(), -1); // not running: nothing happens

    processor.standaloneClock.startClock();
    // At 4 steps per beat, position 0.5 is step 2.
    processor.clockTicked (0.5f); // 1/16: 4 steps per beat, position 2 steps
    EXPECT_EQ (processor.currentStep.load(), 2);

    processor.clockTicked (0.6f); // 2.4 steps: same tick, no advance
    EXPECT_EQ (processor.currentStep.load(), 2);

    // 0.8 beats is 3.2 steps, so the sequence moves on to step 3.
    processor.clockTicked (0.8f);
    EXPECT_EQ (processor.currentStep.load(), 3);

    // Stop freezes the step; play again continues from the next one without a re-seed.
    processor.standaloneClock.stopClock();
    // A stopped clock ignores the tick. Position 5.1 would be step 20.4, but the sequence only
    // advances from 3 to 4.
    processor.clockTicked (5.0f);
    EXPECT_EQ (processor.currentStep.load(), 3);
    processor.standaloneClock.startClock();
    processor.clockTicked (5.1f);
    EXPECT_EQ (processor.currentStep.load(), 4);
    testing_helpers::pumpMessages (20);
}

TEST_F (SequencerTest, TheStandalonePlayersPlayHeadDoesNotMoveTheSequence)
{
    // Gives only a sample time, with no ppq or tempo.
    struct PlayerPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (4096);
            return info;
        }
    } playHead;

    start (forward, 0, 32, 0);
    processor.standaloneClock.startClock();
    // One beat is 4 steps at this quantize, so the clock puts the sequence on step 4.
    processor.clockTicked (1.0f);
    ASSERT_EQ (processor.currentStep.load(), 4);

    processor.prepareToPlay (44100.0, 64);
    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    {
        // With the standalone factory set, the process counts as the standalone program while the
        // block is processed.
        const StandaloneScope standalone;
        processor.processBlock (buffer, midi);
    }

    processor.setPlayHead (nullptr);
    processor.standaloneClock.stopTimer();
    // The block leaves the clock's step 4 and the tempo unchanged.
    EXPECT_EQ (processor.currentStep.load(), 4);
    EXPECT_DOUBLE_EQ (processor.bpm.load(), 100.0);
    testing_helpers::pumpMessages (20);
}

TEST_F (SequencerTest, SetLoopRangeWritesTheTreeAsOneUndoStep)
{
    processor.undoManager.clearUndoHistory();
    // The new range is written only to the tree, and a single undo restores both keys.
    processor.setLoopRange (4, 12);

    EXPECT_EQ ((int) processor.parameters.state["LoopRangeMin"], 4);
    EXPECT_EQ ((int) processor.parameters.state["LoopRangeMax"], 12);
    EXPECT_EQ (processor.loopStart.load(), 0); // the fields are the editor's to set
    EXPECT_EQ (processor.loopEnd.load(), 32);

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ ((int) processor.parameters.state["LoopRangeMin"], 0);
    EXPECT_EQ ((int) processor.parameters.state["LoopRangeMax"], 32);
}

TEST_F (SequencerTest, ResyncMakesTheCurrentStepPlayAgain)
{
    start (forward, 0, 32, 0);
    play (3);
    // After steps 0, 1, 2, a resync makes the next update play 2 again.
    processor.resyncNextStep();
    EXPECT_EQ (play (1), (std::vector<int> { 2 }));
}
} // namespace
