#include "TestHelpers.h"
#include "processor/OZNotificationQueue.h"

#include <gtest/gtest.h>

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
} // namespace
