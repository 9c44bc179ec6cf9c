#pragma once

#include "TestHelpers.h"
#include "processor/OZNotificationQueue.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace testing_helpers
{
/** Runs the message loop until everything that any processor posted so far has been delivered.

    The message thread drains every notification queue in one timer callback, so a sentinel
    posted now into a queue of its own arrives in the same callback as whatever was posted
    before it, or in a later one: once it has arrived, so has everything else. */
inline bool pumpUntilNotificationsDelivered (int timeoutMs = 2000)
{
    bool arrived = false;
    auto sentinel = std::make_unique<OZNotificationQueue> ([&arrived] (const auto&) { arrived = true; });
    sentinel->post ({});
    return pumpUntil ([&arrived] { return arrived; }, timeoutMs);
}

/** Waits on the calling thread without running the message loop until a condition holds or the
    time is up; returns the condition. For a thread other than the message thread, or the message
    thread inside a delivery, where the condition is another thread's doing. */
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        if (condition()) // once per turn: a condition may take something (a lock) when it holds
            return true;

        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }
}
} // namespace testing_helpers
