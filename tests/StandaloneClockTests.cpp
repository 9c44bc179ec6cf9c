/*
 * Tests OZStandaloneClock: the timer interval it takes from a tempo, the tenth of a beat each
 * callback adds and passes to listeners, and its running flag. It also checks that a processor
 * outside the standalone program never starts the clock's timer.
 */
#include "TestHelpers.h"
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct TempoCase
{
    float bpm;
    int intervalMs;
};

class ClockInterval : public ::testing::TestWithParam<TempoCase>
{
};

// The interval is a tenth of a beat, truncated to whole milliseconds: at 90 bpm 60000 / 90 / 10 is
// 66.7, which gives 66.
TEST_P (ClockInterval, IsATenthOfABeatInWholeMilliseconds)
{
    EXPECT_EQ (OZStandaloneClock::intervalForTempo (GetParam().bpm), GetParam().intervalMs);
}

INSTANTIATE_TEST_SUITE_P (StandaloneClock, ClockInterval,
                          ::testing::Values (TempoCase { 10, 600 }, TempoCase { 90, 66 },
                                             TempoCase { 120, 50 }, TempoCase { 140, 42 },
                                             TempoCase { 600, 10 }),
                          [] (const auto& testCase)
                          { return "Bpm" + std::to_string ((int) testCase.param.bpm); });

struct TickCounter : OZStandaloneClock::Listener
{
    void clockTicked (float position) override { positions.push_back (position); }
    std::vector<float> positions;
};

TEST (StandaloneClock, EveryTickAdvancesATenthOfABeatAndReachesListeners)
{
    OZStandaloneClock clock;
    TickCounter counter;
    clock.addListener (&counter);
    // The listener is added twice, yet three callbacks give three positions, so it hears each tick
    // once.
    clock.addListener (&counter);

    for (int i = 0; i < 3; ++i)
        clock.timerCallback();

    ASSERT_EQ (counter.positions.size(), 3u);
    EXPECT_FLOAT_EQ (counter.positions[0], 0.1f);
    EXPECT_FLOAT_EQ (counter.positions[2], 0.3f);

    // The flag only tells listeners whether to act; the position keeps growing either way.
    clock.startClock();
    EXPECT_TRUE (clock.running);
    clock.stopClock();
    EXPECT_FALSE (clock.running);
    clock.removeListener (&counter);
}

TEST (StandaloneClock, NeverRunsInAPlugin)
{
    // The test binary sets no application factory, so it does not count as the standalone program.
    ASSERT_FALSE (juce::JUCEApplicationBase::isStandaloneApp());

    TorvaneAudioProcessor processor;
    processor.standaloneClock.setTempo (120.0f);
    processor.prepareToPlay (48000.0, 256);
    EXPECT_FALSE (processor.standaloneClock.isTimerRunning());

    processor.standaloneClock.startClock();
    testing_helpers::pumpMessages (120);
    // After 120 ms of pumping, the position is still 0, so no timer callback ran.
    EXPECT_FLOAT_EQ (processor.standaloneClock.position, 0.0f);
    EXPECT_EQ (processor.currentStep.load(), -1);
}
} // namespace
