#include "TestHelpers.h"
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Records the step notifications it receives, with the thread they arrived on. */
struct RecordingListener : TorvaneAudioProcessor::Listener
{
    explicit RecordingListener (std::vector<juce::String>* sharedLog = nullptr, juce::String tag = {})
        : log (sharedLog)
        , name (std::move (tag))
    {
    }

    void stepPositionChanged (int step) override
    {
        steps.push_back (step);
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();

        if (log != nullptr)
            log->push_back (name);
    }

    std::vector<int> steps;
    bool onMessageThread = true;
    std::vector<juce::String>* log;
    juce::String name;
};

TEST (Notifications, AreDeliveredOnTheMessageThreadInPostingOrder)
{
    TorvaneAudioProcessor processor;
    RecordingListener listener;
    processor.addListener (&listener);

    std::thread audioThread (
        [&processor]
        {
            for (int step : { 3, 4, 5, 6 })
                processor.stepPositionToUI (step);
        });
    audioThread.join();

    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return listener.steps.size() == 4; }));
    EXPECT_EQ (listener.steps, (std::vector<int> { 3, 4, 5, 6 }));
    EXPECT_TRUE (listener.onMessageThread);
    processor.removeListener (&listener);
}

TEST (Notifications, ReachTheMostRecentlyAddedListenerFirst)
{
    TorvaneAudioProcessor processor;
    std::vector<juce::String> order;
    RecordingListener first (&order, "first"), second (&order, "second");
    processor.addListener (&first);
    processor.addListener (&second);

    processor.stepPositionToUI (9);
    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return order.size() == 2; }));
    EXPECT_EQ (order, (std::vector<juce::String> { "second", "first" }));

    processor.removeListener (&first);
    processor.removeListener (&second);
}

TEST (Notifications, AListenerAddedTwiceIsCalledOnce)
{
    TorvaneAudioProcessor processor;
    RecordingListener listener;
    processor.addListener (&listener);
    processor.addListener (&listener);
    EXPECT_EQ (processor.listeners.size(), 1);

    processor.stepPositionToUI (2);
    testing_helpers::pumpMessages (50);
    EXPECT_EQ (listener.steps, (std::vector<int> { 2 }));

    processor.removeListener (&listener);
    EXPECT_TRUE (processor.listeners.isEmpty());
}

TEST (Notifications, AreReadAgainstTheListenersAtDelivery)
{
    TorvaneAudioProcessor processor;
    RecordingListener early, late;
    processor.addListener (&early);

    processor.stepPositionToUI (1); // posted while only `early` is registered
    processor.removeListener (&early);
    processor.addListener (&late);

    testing_helpers::pumpMessages (50);
    EXPECT_TRUE (early.steps.empty());
    EXPECT_EQ (late.steps, (std::vector<int> { 1 }));

    // Nothing is kept for a listener that comes after delivery.
    processor.removeListener (&late);
    processor.stepPositionToUI (2);
    testing_helpers::pumpMessages (50);
    processor.addListener (&late);
    testing_helpers::pumpMessages (50);
    EXPECT_EQ (late.steps, (std::vector<int> { 1 }));
    processor.removeListener (&late);
}

TEST (Notifications, TheSameStepIsPostedOnce)
{
    TorvaneAudioProcessor processor;
    RecordingListener listener;
    processor.addListener (&listener);

    for (int step : { 5, 5, 5, 6, 6 })
        processor.stepPositionToUI (step);

    testing_helpers::pumpMessages (50);
    EXPECT_EQ (listener.steps, (std::vector<int> { 5, 6 }));
    processor.removeListener (&listener);
}

TEST (Notifications, PostedJustBeforeDestructionDoNothing)
{
    for (int round = 0; round < 20; ++round)
    {
        auto processor = std::make_unique<TorvaneAudioProcessor>();

        std::thread audioThread (
            [p = processor.get()]
            {
                for (int step = 0; step < 64; ++step)
                    p->stepPositionToUI (step);
            });
        audioThread.join();
        processor.reset();

        // The queued closures run now and must find the processor gone.
        testing_helpers::pumpMessages (10);
    }

    SUCCEED();
}
} // namespace
