#include "NotificationWait.h"
#include "processor/OZNotificationQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Notification = OZNotificationQueue::Notification;

// Several threads post at once (the audio thread and the message thread do in the standalone
// program): every notification arrives once, on the message thread, each thread's in its order.
TEST (NotificationQueue, DeliversEveryPostOnceInEachThreadsOrder)
{
    constexpr int numThreads = 3, perThread = 1000;
    std::vector<Notification> delivered;
    bool onMessageThread = true;

    OZNotificationQueue queue (
        [&] (const Notification& n)
        {
            onMessageThread =
                onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            delivered.push_back (n);
        });

    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back (
            [&queue, t]
            {
                for (int i = 0; i < perThread; ++i)
                    while (!queue.post ({ 0, t, i }))
                        std::this_thread::yield();
            });

    ASSERT_TRUE (
        testing_helpers::pumpUntil ([&] { return delivered.size() == numThreads * perThread; }, 5000))
        << delivered.size();

    for (auto& thread : threads)
        thread.join();

    std::vector<int> next (numThreads, 0);

    for (const auto& n : delivered)
        ASSERT_EQ (n.value, next[(size_t) n.index]++) << "thread " << n.index;

    EXPECT_TRUE (onMessageThread);
}

// A message thread that falls far behind loses the newest notifications, never the order of the
// ones it gets, and the queue works on once it has caught up.
TEST (NotificationQueue, AFullQueueRefusesPostsUntilDrained)
{
    std::vector<int> delivered;
    OZNotificationQueue queue ([&] (const Notification& n) { delivered.push_back (n.value); });

    std::thread producer (
        [&queue]
        {
            for (int i = 0; i < OZNotificationQueue::capacity; ++i)
                EXPECT_TRUE (queue.post ({ 0, 0, i }));

            EXPECT_FALSE (queue.post ({ 0, 0, -1 }));
        });
    producer.join();

    ASSERT_TRUE (
        testing_helpers::pumpUntil ([&] { return (int) delivered.size() == OZNotificationQueue::capacity; }));

    for (int i = 0; i < OZNotificationQueue::capacity; ++i)
        ASSERT_EQ (delivered[(size_t) i], i);

    EXPECT_TRUE (queue.post ({ 0, 0, 7 }));
    ASSERT_TRUE (
        testing_helpers::pumpUntil ([&] { return delivered.size() == OZNotificationQueue::capacity + 1u; }));
    EXPECT_EQ (delivered.back(), 7);
}

// One thread posts numbered notifications in pairs with a latest value between the two of each
// pair, while the message thread drains all along. Every posted notification arrives once, in
// order; a latest value that arrives does so between the two notifications it was posted between,
// and the last one posted always arrives.
TEST (NotificationQueue, ALatestValueKeepsItsPlaceAmongThePostsWhileTheMessageThreadDrains)
{
    constexpr int pairs = 10000, latestKind = 9;
    std::vector<Notification> delivered;
    OZNotificationQueue queue ([&] (const Notification& n) { delivered.push_back (n); }, latestKind);
    std::atomic<bool> done { false };

    std::thread producer (
        [&]
        {
            const auto post = [&queue] (int value)
            {
                while (!queue.post ({ 0, 0, value }))
                    std::this_thread::yield();
            };

            for (int i = 0; i < pairs; ++i)
            {
                post (2 * i);
                queue.postLatest (i);
                post (2 * i + 1);

                if (i % 32 == 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
            }

            done = true;
        });

    ASSERT_TRUE (
        testing_helpers::pumpUntil ([&] { return done && delivered.size() >= 2 * pairs + 1; }, 20000))
        << delivered.size();
    producer.join();
    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());

    int nextPosted = 0, latestArrivals = 0, lastLatest = -1;

    for (const auto& n : delivered)
    {
        if (n.kind == latestKind)
        {
            // Posted after notification 2i and before 2i + 1.
            ASSERT_EQ (2 * n.value, nextPosted - 1) << "latest value " << n.value << " out of its place";
            ++latestArrivals;
            lastLatest = n.value;
        }
        else
        {
            ASSERT_EQ (n.value, nextPosted++);
        }
    }

    EXPECT_EQ (nextPosted, 2 * pairs);
    EXPECT_EQ (lastLatest, pairs - 1);
    EXPECT_GT (latestArrivals, 1) << "the drain never ran while the thread posted";
}

// The drain reads the latest value, then the ring's next cell. A thread that posts a latest value
// and then a notification between those two reads (here the seam between them posts, as another
// thread could at that instant) has both seen in its order: the latest value first.
TEST (NotificationQueue, ALatestValuePostedJustBeforeANotificationArrivesBeforeIt)
{
    constexpr int latestKind = 9;
    std::vector<Notification> delivered;
    OZNotificationQueue queue ([&] (const Notification& n) { delivered.push_back (n); }, latestKind);
    auto posted = false;

    queue.betweenLatestReads = [&]
    {
        if (std::exchange (posted, true))
            return;

        queue.postLatest (5);
        EXPECT_TRUE (queue.post ({ 0, 0, 1 }));
    };

    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return delivered.size() >= 2; }));
    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    ASSERT_EQ (delivered.size(), 2u);
    EXPECT_EQ (delivered[0].kind, latestKind) << "the notification came before the latest value";
    EXPECT_EQ (delivered[0].value, 5);
    EXPECT_EQ (delivered[1].kind, 0);
    EXPECT_EQ (delivered[1].value, 1);
}

// Queues made, fed and destroyed on other threads while the message thread drains: nothing is
// delivered once stopDelivering has returned, and every delivery runs on the message thread.
TEST (NotificationQueue, DeliversNothingOnceStoppedWhateverThreadStopsIt)
{
    struct Shared
    {
        std::atomic<bool> stopped { false };
        std::atomic<int> late { 0 }, delivered { 0 }, offThread { 0 };
    };

    std::atomic<bool> finished { false };
    std::atomic<int> rounds { 0 };

    std::thread owner (
        [&]
        {
            for (int round = 0; round < 200; ++round)
            {
                auto shared = std::make_shared<Shared>();
                auto queue = std::make_unique<OZNotificationQueue> (
                    [shared] (const Notification&)
                    {
                        ++shared->delivered;
                        shared->late += shared->stopped ? 1 : 0;
                        shared->offThread +=
                            juce::MessageManager::getInstance()->isThisTheMessageThread() ? 0 : 1;
                    });

                for (int i = 0; i < 50; ++i)
                {
                    queue->post ({ 0, 0, i });
                    queue->postLatest (i);

                    if (i % 10 == 0)
                        std::this_thread::sleep_for (std::chrono::microseconds (round % 7 * 300));
                }

                if (round % 2 == 0)
                    queue->stopDelivering();
                else
                    queue.reset();

                shared->stopped = true;
                queue.reset();
                std::this_thread::sleep_for (std::chrono::microseconds (500));

                EXPECT_EQ (shared->late.load(), 0) << "round " << round;
                EXPECT_EQ (shared->offThread.load(), 0) << "round " << round;
                ++rounds;
            }

            finished = true;
        });

    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return finished.load(); }, 60000)) << rounds.load();
    owner.join();
    EXPECT_EQ (rounds.load(), 200);
}

/** What a delivery does, on its queue's first notification, to the queues around it. */
enum class DeliveryAct
{
    stopsItsOwnQueue,
    destroysItsOwnQueue,
    destroysAnEarlierQueue,
    destroysALaterQueue,
    makesQueues
};

struct DeliveryActCase
{
    const char* name;
    DeliveryAct act;
    // Notifications heard through the earlier queue, the acting one, the later one, and a queue
    // made inside the delivery; each was given two.
    std::array<int, 4> heard;
};

void PrintTo (const DeliveryActCase& actCase, std::ostream* os)
{
    *os << actCase.name;
}

class NotificationQueueDelivery : public ::testing::TestWithParam<DeliveryActCase>
{
};

// A listener may make, stop or destroy queues (processors) from inside a delivery, its own queue
// included. The drain then touches no queue that has gone (the sanitizer build sees a read of
// freed memory), delivers nothing more from a queue that has stopped, and skips no queue that
// still lives: everything posted before a later queue's sentinel arrives with it.
TEST_P (NotificationQueueDelivery, TouchesNoQueueThatWentAndSkipsNoneThatLives)
{
    std::array<std::unique_ptr<OZNotificationQueue>, 4> queues; // made, and so drained, in this order
    std::array<int, 4> heard {};
    std::unique_ptr<OZNotificationQueue> madeAndDestroyed;
    int heardThroughDestroyed = 0;

    const auto act = [&]
    {
        switch (GetParam().act)
        {
            case DeliveryAct::stopsItsOwnQueue:
                queues[1]->stopDelivering();
                break;
            case DeliveryAct::destroysItsOwnQueue:
                queues[1].reset();
                break;
            case DeliveryAct::destroysAnEarlierQueue:
                queues[0].reset();
                break;
            case DeliveryAct::destroysALaterQueue:
                queues[2].reset();
                break;
            case DeliveryAct::makesQueues:
                madeAndDestroyed = std::make_unique<OZNotificationQueue> ([&] (const Notification&)
                                                                          { ++heardThroughDestroyed; });
                madeAndDestroyed->post ({});
                madeAndDestroyed.reset();
                queues[3] = std::make_unique<OZNotificationQueue> ([&] (const Notification&) { ++heard[3]; });
                queues[3]->post ({});
                queues[3]->post ({});
                break;
        }
    };

    for (size_t i = 0; i < 3; ++i)
        queues[i] = std::make_unique<OZNotificationQueue> (
            [&heard, &act, i] (const Notification&)
            {
                // Acting last: the closure may be gone once it has acted.
                if (++heard[i] == 1 && i == 1)
                    act();
            });

    for (size_t i = 0; i < 3; ++i)
        for (int n = 0; n < 2; ++n)
            ASSERT_TRUE (queues[i]->post ({ 0, 0, n }));

    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
    EXPECT_EQ (std::vector<int> (heard.begin(), heard.begin() + 3),
               std::vector<int> (GetParam().heard.begin(), GetParam().heard.begin() + 3))
        << "heard through the earlier, the acting and the later queue";

    ASSERT_TRUE (testing_helpers::pumpUntilNotificationsDelivered()); // what the delivery posted
    EXPECT_EQ (heard, GetParam().heard);
    EXPECT_EQ (heardThroughDestroyed, 0);
}

INSTANTIATE_TEST_SUITE_P (
    NotificationQueue, NotificationQueueDelivery,
    ::testing::Values (
        DeliveryActCase { "StopsItsOwnQueue", DeliveryAct::stopsItsOwnQueue, { 2, 1, 2, 0 } },
        DeliveryActCase { "DestroysItsOwnQueue", DeliveryAct::destroysItsOwnQueue, { 2, 1, 2, 0 } },
        DeliveryActCase { "DestroysAnEarlierQueue", DeliveryAct::destroysAnEarlierQueue, { 2, 2, 2, 0 } },
        DeliveryActCase { "DestroysALaterQueue", DeliveryAct::destroysALaterQueue, { 2, 2, 0, 0 } },
        DeliveryActCase { "MakesQueues", DeliveryAct::makesQueues, { 2, 2, 2, 2 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// A queue destroyed on another thread while the message thread is inside one of its deliveries
// (a host releasing an instance while its window handles a notification): the destruction waits
// for that delivery to end. Whether it would return early can only be seen by giving it the time
// to: the delivery lingers a while once the other thread has begun.
TEST (NotificationQueue, DestructionOnAnotherThreadWaitsForTheDeliveryUnderWay)
{
    std::atomic<bool> inDelivery { false }, destroying { false }, destroyed { false }, deliveryOver { false };
    std::atomic<bool> destroyedDuringDelivery { false }, deliveryOverAtReturn { false };

    auto queue = std::make_unique<OZNotificationQueue> (
        [&] (const Notification&)
        {
            inDelivery = true;
            testing_helpers::waitUntil ([&] { return destroying.load(); }, 10000);
            testing_helpers::waitUntil ([&] { return destroyed.load(); }, 200);
            destroyedDuringDelivery = destroyed.load();
            deliveryOver = true;
        });

    std::thread host (
        [&]
        {
            testing_helpers::waitUntil ([&] { return inDelivery.load(); }, 10000);
            destroying = true;
            queue.reset();
            deliveryOverAtReturn = deliveryOver.load();
            destroyed = true;
        });

    queue->post ({});
    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return destroyed.load(); }, 20000));
    host.join();
    EXPECT_TRUE (deliveryOverAtReturn);
    EXPECT_FALSE (destroyedDuringDelivery);
}

// A host thread destroys an instance while the message thread is inside that instance's delivery,
// holding a lock of the host's own meanwhile (its list of instances), and a later queue's listener
// in the same pass calls into the host and takes that lock. The destruction must return as soon
// as its own queue's delivery ends, not when the whole pass does: the two threads would otherwise
// wait for each other for good. The listener waits for the lock a bounded time, so that such a
// fault fails here and the pass still ends, letting the host thread go.
TEST (NotificationQueue, DestructionOnAnotherThreadReturnsOnceItsOwnQueuesDeliveryEnds)
{
    std::mutex hostLock;
    std::atomic<bool> inDelivery { false }, destroying { false }, destroyed { false }, laterHeard { false };
    std::atomic<bool> laterTookHostLock { false };

    // Made first, so drained first in a pass.
    auto destroyedQueue = std::make_unique<OZNotificationQueue> (
        [&] (const Notification&)
        {
            inDelivery = true;
            testing_helpers::waitUntil ([&] { return destroying.load(); }, 10000);
            // Time for the host thread to begin waiting for this delivery.
            testing_helpers::waitUntil ([&] { return destroyed.load(); }, 200);
        });

    OZNotificationQueue later (
        [&] (const Notification&)
        {
            laterHeard = true;

            if (testing_helpers::waitUntil ([&] { return hostLock.try_lock(); }, 10000))
            {
                laterTookHostLock = true;
                hostLock.unlock();
            }
        });

    std::thread host (
        [&]
        {
            testing_helpers::waitUntil ([&] { return inDelivery.load(); }, 10000);
            const std::lock_guard<std::mutex> hostHolds (hostLock);
            destroying = true;
            destroyedQueue.reset();
            destroyed = true;
        });

    // Both queued before the message loop runs: one pass delivers them.
    destroyedQueue->post ({});
    later.post ({});
    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return destroyed.load() && laterHeard.load(); }, 30000));
    host.join();
    EXPECT_TRUE (laterTookHostLock) << "the destruction returned only when the whole pass had ended";
}
} // namespace
