#include "NotificationWait.h"
#include "processor/OZNotificationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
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
} // namespace
