#pragma once

#include "TestHelpers.h"
#include "processor/OZNotificationQueue.h"

#include <memory>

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
} // namespace testing_helpers
