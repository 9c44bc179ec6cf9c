#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testing_helpers
{
/** Runs the message loop for a while, so that posted notifications are delivered. */
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until a condition holds or the time is up; returns the condition. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (!condition() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (5);

    return condition();
}
} // namespace testing_helpers
