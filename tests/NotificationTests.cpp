#include "MovingPlayHead.h"
#include "NotificationWait.h"
#include "processor/StateKeys.h"
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>

namespace
{
/** Records the step and "Smoother" notifications it receives, with the thread they arrived on. */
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
        record ("step " + juce::String (step));

        if (log != nullptr)
            log->push_back (name);
    }

    void ccSmoother (int value) override { record ("smoother " + juce::String (value)); }

    void record (const juce::String& event)
    {
        events.push_back (event.toStdString());
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        ++delivered;
    }

    std::vector<int> steps;
    std::vector<std::string> events;
    bool onMessageThread = true;
    std::atomic<int> delivered { 0 };
    std::vector<juce::String>* log;
    juce::String name;
};

/** Ties "Random Dice" to controller 1 and "Smoother" to controller 5, on every channel (action i
    to controller i + 1, as a first window writes it). */
void mapDiceAndSmoother (TorvaneAudioProcessor& processor)
{
    auto& state = processor.parameters.state;

    for (int i = 0; i < StateKeys::numActions; ++i)
        state.setProperty (StateKeys::ccStates (i), i + 1, nullptr);

    state.setProperty (StateKeys::channelSelector, 1, nullptr);
}

struct OrderCase
{
    const char* name;
    bool waitForEachDelivery; // or post everything while the message thread is busy
    std::vector<std::string> expected;
};

void PrintTo (const OrderCase& orderCase, std::ostream* os)
{
    *os << orderCase.name;
}

class NotificationOrder : public ::testing::TestWithParam<OrderCase>
{
};

// Step changes and controller actions posted on an audio thread reach the listener on the message
// thread in the order of posting. A step position that is still waiting when a newer one is
// posted is replaced by it, in the newer one's place: only the latest step matters.
TEST_P (NotificationOrder, FollowsThePostingOrderWithOnlyTheLatestWaitingStep)
{
    TorvaneAudioProcessor processor;
    mapDiceAndSmoother (processor);
    processor.editorOpen = true;
    RecordingListener listener;
    processor.addListener (&listener);
    const auto waitForEachDelivery = GetParam().waitForEachDelivery;
    std::atomic<bool> done { false };

    std::thread audioThread (
        [&]
        {
            int posted = 0;
            const auto post = [&] (const char* what, int value)
            {
                if (juce::String (what) == "step")
                    processor.stepPositionToUI (value);
                else
                    processor.CCMessagesToUI (juce::MidiMessage::controllerEvent (1, 5, value));

                ++posted;
                const auto deadline = juce::Time::getMillisecondCounter() + 5000;

                while (waitForEachDelivery && listener.delivered < posted &&
                       juce::Time::getMillisecondCounter() < deadline)
                    std::this_thread::yield();
            };

            post ("step", 3);
            post ("smoother", 1);
            post ("step", 4);
            post ("step", 5);
            post ("smoother", 2);
            post ("step", 6);
            post ("smoother", 3);
            done = true;
        });

    // Busy: the message loop runs only once the audio thread has posted everything.
    if (!waitForEachDelivery)
        audioThread.join();

    ASSERT_TRUE (testing_helpers::pumpUntil (
        [&] { return done && listener.events.size() >= GetParam().expected.size(); }, 10000))
        << testing::PrintToString (listener.events);

    if (audioThread.joinable())
        audioThread.join();

    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    EXPECT_EQ (listener.events, GetParam().expected);
    EXPECT_TRUE (listener.onMessageThread);
    processor.removeListener (&listener);
}

INSTANTIATE_TEST_SUITE_P (Notifications, NotificationOrder,
                          ::testing::Values (OrderCase { "EachDeliveredBeforeTheNext",
                                                         true,
                                                         { "step 3", "smoother 1", "step 4", "step 5",
                                                           "smoother 2", "step 6", "smoother 3" } },
                                             OrderCase {
                                                 "AllPostedWhileTheMessageThreadIsBusy",
                                                 false,
                                                 { "smoother 1", "smoother 2", "step 6", "smoother 3" } }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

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
    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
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

    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    EXPECT_TRUE (early.steps.empty());
    EXPECT_EQ (late.steps, (std::vector<int> { 1 }));

    // Nothing is kept for a listener that comes after delivery.
    processor.removeListener (&late);
    processor.stepPositionToUI (2);
    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    processor.addListener (&late);
    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    EXPECT_EQ (late.steps, (std::vector<int> { 1 }));
    processor.removeListener (&late);
}

// Each call is delivered before the next, so a repeat that was posted would be heard.
TEST (Notifications, TheSameStepIsPostedOnce)
{
    TorvaneAudioProcessor processor;
    RecordingListener listener;
    processor.addListener (&listener);

    for (int step : { 5, 5, 5, 6, 6 })
    {
        processor.stepPositionToUI (step);
        ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    }

    EXPECT_EQ (listener.steps, (std::vector<int> { 5, 6 }));
    processor.removeListener (&listener);
}

/** Counts everything a processor tells it, whether or not that processor still exists. */
struct EverythingListener : TorvaneAudioProcessor::Listener
{
    void stepPositionChanged (int step) override
    {
        ++steps;
        lastStep = step;
    }

    void randomStepsGenerated() override { ++draws; }
    void ccRandomDice() override { ++dice; }
    void ccSmoother (int value) override { smootherValues.push_back (value); }

    int heard() const { return steps + draws + dice + (int) smootherValues.size(); }

    int steps = 0, lastStep = -2, draws = 0, dice = 0;
    std::vector<int> smootherValues;
};

// A processor destroyed while its notifications wait for the message thread: they never reach a
// listener that is still registered when it goes (a delivery would find the processor gone). A
// twin processor given the same posts proves that they were waiting, not yet delivered, when the
// first one went, and that the message thread did deliver afterwards.
TEST (Notifications, PostedJustBeforeDestructionDoNothing)
{
    for (int round = 0; round < 20; ++round)
    {
        EverythingListener goneListener, twinListener;
        auto gone = std::make_unique<TorvaneAudioProcessor>();
        TorvaneAudioProcessor twin;
        gone->addListener (&goneListener);
        twin.addListener (&twinListener);

        for (auto* processor : { gone.get(), &twin })
            mapDiceAndSmoother (*processor);

        // Steps and a random draw, as an audio thread posts them: the draw, delivered, would write
        // the processor's tree.
        std::thread audioThread (
            [&gone, &twin]
            {
                for (int step = 0; step < 64; ++step)
                    for (auto* processor : { gone.get(), &twin })
                        processor->stepPositionToUI (step);

                for (auto* processor : { gone.get(), &twin })
                    processor->CCMessagesToUI (juce::MidiMessage::controllerEvent (1, 1, 127));
            });
        audioThread.join();

        ASSERT_EQ (goneListener.heard(), 0) << "round " << round << ": delivered before the processor went";
        ASSERT_EQ (twinListener.heard(), 0) << "round " << round;
        gone.reset(); // goneListener stays registered with it

        ASSERT_TRUE (testing_helpers::pumpUntil (
            [&] { return twinListener.lastStep == 63 && twinListener.draws == 1; }))
            << "round " << round << ": the twin heard step " << twinListener.lastStep;
        EXPECT_EQ (goneListener.heard(), 0) << "round " << round;
        twin.removeListener (&twinListener);
    }
}

// A host that renders offline without running its message loop (a bounce) keeps the message
// thread from draining. A minute of audio at the fastest note value posts far more step changes
// than the queue holds; they only need the latest step, so they must not crowd out the
// controller actions and the random draws, which are all delivered, in order, once it runs.
TEST (Notifications, NothingButOlderStepsIsLostWhileTheMessageThreadStalls)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512, numControllerMessages = 100;
    constexpr int numBlocks = (int) (60.0 * sampleRate) / blockSize;

    TorvaneAudioProcessor processor;
    EverythingListener listener;
    processor.addListener (&listener);
    mapDiceAndSmoother (processor);
    processor.editorOpen = true; // the window is open: the actions are posted to it
    ASSERT_TRUE (testing_helpers::setParameter (processor, "quantize", 11.0f)); // "1/64"
    ASSERT_TRUE (testing_helpers::setParameter (processor, "infinityButton", 1.0f));

    MovingPlayHead playHead;
    playHead.bpm = 300.0;
    playHead.sampleRate = sampleRate;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);

    std::thread audioThread (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);

            for (int block = 0; block < numBlocks; ++block)
            {
                buffer.clear();
                juce::MidiBuffer midi;
                const auto message = block * numControllerMessages / numBlocks;

                if (message != (block - 1) * numControllerMessages / numBlocks || block == 0)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 5, message), 7);

                processor.processBlock (buffer, midi);
                playHead.samples += blockSize;
            }
        });
    audioThread.join(); // all the while, this message thread ran nothing

    const auto stepsPlayed = 60.0 * 300.0 / 60.0 * 16.0; // 16 steps per beat at "1/64"
    ASSERT_GT (stepsPlayed, (double) OZNotificationQueue::capacity) << "the queue could hold them all";

    std::vector<int> expected (numControllerMessages);
    std::iota (expected.begin(), expected.end(), 0);
    const auto draws = processor.infinityCounter.load(); // every arrival at the loop start draws
    EXPECT_GT (draws, 100);

    EXPECT_TRUE (testing_helpers::pumpUntil (
        [&]
        {
            return (int) listener.smootherValues.size() >= numControllerMessages && listener.draws >= draws &&
                   listener.lastStep == processor.currentStep;
        }));
    EXPECT_EQ (listener.smootherValues.size(), expected.size());
    EXPECT_EQ (listener.smootherValues, expected);
    EXPECT_EQ (listener.draws, draws);
    EXPECT_EQ (listener.lastStep, processor.currentStep.load());

    processor.setPlayHead (nullptr);
    processor.removeListener (&listener);
}

/** Runs an action when it hears its first step, as a window that calls into its host might. */
struct ActingListener : TorvaneAudioProcessor::Listener
{
    explicit ActingListener (std::function<void()> onFirstStep)
        : act (std::move (onFirstStep))
    {
    }

    void stepPositionChanged (int) override
    {
        if (++steps == 1)
            act(); // last: the processor, and the list this listener is in, may be gone now
    }

    std::function<void()> act;
    int steps = 0;
};

/** What a listener does to the processors around it when it hears its processor's step. */
enum class ListenerAct
{
    makesAndDestroysAProcessor,
    destroysItsProcessor,
    destroysALaterProcessor
};

struct ListenerActCase
{
    const char* name;
    ListenerAct act;
    // The steps heard by the acting processor's other listener, called after the acting one; by
    // the listener of a processor made later; by that of a processor made inside the callback.
    std::vector<int> bystander, later, madeInside;
};

void PrintTo (const ListenerActCase& actCase, std::ostream* os)
{
    *os << actCase.name;
}

class ListenerActs : public ::testing::TestWithParam<ListenerActCase>
{
};

// A host may make or release instances from inside a call the window makes into it while it
// handles a notification: the listener's own processor included. A processor that has gone is
// not touched again (the sanitizer build sees every read of freed memory): neither its queue nor
// its list of listeners, whose other members hear nothing more from it; every processor that
// lives hears what was posted to it.
TEST_P (ListenerActs, LeaveTheDeliveryTouchingNothingThatWent)
{
    auto delivering = std::make_unique<TorvaneAudioProcessor>();
    auto later = std::make_unique<TorvaneAudioProcessor>();
    std::unique_ptr<TorvaneAudioProcessor> madeInside;
    RecordingListener bystander, laterListener, madeInsideListener, destroyedInsideListener;

    ActingListener actor (
        [&]
        {
            switch (GetParam().act)
            {
                case ListenerAct::makesAndDestroysAProcessor:
                {
                    auto destroyedInside = std::make_unique<TorvaneAudioProcessor>();
                    destroyedInside->addListener (&destroyedInsideListener);
                    destroyedInside->stepPositionToUI (7);
                    destroyedInside.reset();

                    madeInside = std::make_unique<TorvaneAudioProcessor>();
                    madeInside->addListener (&madeInsideListener);
                    madeInside->stepPositionToUI (8);
                    break;
                }
                case ListenerAct::destroysItsProcessor:
                    delivering.reset();
                    break;
                case ListenerAct::destroysALaterProcessor:
                    later.reset();
                    break;
            }
        });

    delivering->addListener (&bystander);
    delivering->addListener (&actor); // called first: the most recently added
    later->addListener (&laterListener);
    delivering->stepPositionToUI (1);
    later->stepPositionToUI (2);

    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered()); // and what the callback posted
    EXPECT_EQ (actor.steps, 1);
    EXPECT_EQ (bystander.steps, GetParam().bystander);
    EXPECT_EQ (laterListener.steps, GetParam().later);
    EXPECT_EQ (madeInsideListener.steps, GetParam().madeInside);
    EXPECT_TRUE (destroyedInsideListener.steps.empty());

    for (auto& [processor, listener] :
         { std::pair { delivering.get(), &bystander }, std::pair { later.get(), &laterListener },
           std::pair { madeInside.get(), &madeInsideListener } })
        if (processor != nullptr)
            processor->removeListener (listener);

    if (delivering != nullptr)
        delivering->removeListener (&actor);
}

INSTANTIATE_TEST_SUITE_P (
    Notifications, ListenerActs,
    ::testing::Values (
        ListenerActCase { "MakesAndDestroysAnotherProcessor",
                          ListenerAct::makesAndDestroysAProcessor,
                          { 1 },
                          { 2 },
                          { 8 } },
        ListenerActCase { "DestroysItsOwnProcessor", ListenerAct::destroysItsProcessor, {}, { 2 }, {} },
        ListenerActCase { "DestroysALaterProcessor", ListenerAct::destroysALaterProcessor, { 1 }, {}, {} }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct HostLockCase
{
    const char* name;
    bool makesAnInstance; // or destroys one made before
};

void PrintTo (const HostLockCase& hostCase, std::ostream* os)
{
    *os << hostCase.name;
}

class HostLock : public ::testing::TestWithParam<HostLockCase>
{
};

// A host thread makes or destroys an instance while it holds a lock of the host's own, and the
// window of another instance, handling a notification on the message thread, calls into the host,
// which takes that lock. Neither may wait for the other: the delivery holds nothing that making
// or destroying an instance needs. The listener's wait for the host's lock is bounded, so that a
// deadlock fails the test instead of hanging it.
TEST_P (HostLock, AListenerCallingIntoTheHostDoesNotBlockAnInstanceMadeOrDestroyedUnderTheHostsLock)
{
    std::mutex hostLock; // tried, not waited on with a time-out: ThreadSanitizer cannot see such a wait
    std::atomic<bool> inListener { false }, hostHoldsLock { false }, hostDone { false };
    std::atomic<bool> listenerDone { false }, listenerTookLock { false };
    auto other = GetParam().makesAnInstance ? nullptr : std::make_unique<TorvaneAudioProcessor>();

    TorvaneAudioProcessor delivering;
    ActingListener window (
        [&]
        {
            inListener = true;
            testing_helpers::waitUntil ([&] { return hostHoldsLock.load(); }, 10000);

            if (testing_helpers::waitUntil ([&] { return hostLock.try_lock(); }, 5000))
            {
                listenerTookLock = true;
                hostLock.unlock();
            }

            listenerDone = true;
        });
    delivering.addListener (&window);

    std::thread host (
        [&]
        {
            testing_helpers::waitUntil ([&] { return inListener.load(); }, 10000);
            const std::lock_guard<std::mutex> held (hostLock);
            hostHoldsLock = true;

            if (GetParam().makesAnInstance)
                std::make_unique<TorvaneAudioProcessor>().reset();
            else
                other.reset();

            hostDone = true;
        });

    delivering.stepPositionToUI (1);
    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return listenerDone && hostDone; }, 30000));
    host.join();
    EXPECT_TRUE (listenerTookLock) << "the listener waited for the host's lock while the host thread waited "
                                      "for the delivery to end";
    delivering.removeListener (&window);
}

INSTANTIATE_TEST_SUITE_P (Notifications, HostLock,
                          ::testing::Values (HostLockCase { "MakesAnInstance", true },
                                             HostLockCase { "DestroysAnInstance", false }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
