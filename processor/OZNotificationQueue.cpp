#include "OZNotificationQueue.h"

#if JUCE_LINUX || JUCE_BSD
#include <fcntl.h>
#include <unistd.h>
#endif

struct OZNotificationQueue::WakeChannel
{
    ~WakeChannel()
    {
#if JUCE_LINUX || JUCE_BSD
        for (auto end : ends)
            if (end >= 0)
                ::close (end);
#endif
    }

    int ends[2] { -1, -1 };
    juce::CriticalSection lock;
    OZNotificationQueue* owner = nullptr;
};

static_assert ((OZNotificationQueue::capacity & (OZNotificationQueue::capacity - 1)) == 0,
               "the ring's positions wrap with a mask");

OZNotificationQueue::OZNotificationQueue (std::function<void (const Notification&)> deliverFunction)
    : deliver (std::move (deliverFunction))
{
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);

#if JUCE_LINUX || JUCE_BSD
    auto wake = std::make_shared<WakeChannel>();

    if (::pipe (wake->ends) == 0)
    {
        for (auto end : wake->ends)
        {
            ::fcntl (end, F_SETFL, ::fcntl (end, F_GETFL) | O_NONBLOCK);
            ::fcntl (end, F_SETFD, FD_CLOEXEC);
        }

        wake->owner = this;
        wakeWriteEnd = wake->ends[1];
        channel = wake;

        juce::LinuxEventLoop::registerFdCallback (wake->ends[0],
                                                  [wake] (int fd)
                                                  {
                                                      char bytes[64];

                                                      while (::read (fd, bytes, sizeof (bytes)) > 0)
                                                      {
                                                      }

                                                      const juce::ScopedLock lock (wake->lock);

                                                      if (wake->owner != nullptr)
                                                          wake->owner->deliverPending();
                                                  });
    }
    else
    {
        wake->ends[0] = wake->ends[1] = -1;
    }
#endif
}

OZNotificationQueue::~OZNotificationQueue()
{
    stopDelivering();
}

void OZNotificationQueue::stopDelivering()
{
    delivering.store (false);
    cancelPendingUpdate();

    if (channel != nullptr)
    {
        {
            const juce::ScopedLock lock (channel->lock);
            channel->owner = nullptr;
        }

#if JUCE_LINUX || JUCE_BSD
        juce::LinuxEventLoop::unregisterFdCallback (channel->ends[0]);
#endif
        channel = nullptr;
    }
}

bool OZNotificationQueue::post (const Notification& notification) noexcept
{
    constexpr auto mask = (size_t) capacity - 1;
    auto position = enqueuePosition.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[position & mask];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

        if (difference == 0)
        {
            // The cell is free for this position: claim the position, then fill the cell.
            if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                cell.notification = notification;
                cell.sequence.store (position + 1, std::memory_order_release);
                break;
            }
        }
        else if (difference < 0)
        {
            return false; // full: the consumer has not yet freed this cell
        }
        else
        {
            position = enqueuePosition.load (std::memory_order_relaxed);
        }
    }

    if (!wakePending.exchange (true, std::memory_order_acq_rel))
        wakeMessageThread();

    return true;
}

void OZNotificationQueue::wakeMessageThread() noexcept
{
#if JUCE_LINUX || JUCE_BSD
    if (wakeWriteEnd >= 0)
    {
        // A full pipe means a wake-up is on its way anyway.
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (wakeWriteEnd, &byte, 1);
        return;
    }
#endif

    if (delivering.load (std::memory_order_relaxed))
        triggerAsyncUpdate();
}

bool OZNotificationQueue::pop (Notification& notification) noexcept
{
    auto& cell = cells[dequeuePosition & ((size_t) capacity - 1)];
    const auto sequence = cell.sequence.load (std::memory_order_acquire);

    if (sequence != dequeuePosition + 1)
        return false;

    notification = cell.notification;
    cell.sequence.store (dequeuePosition + (size_t) capacity, std::memory_order_release);
    ++dequeuePosition;
    return true;
}

void OZNotificationQueue::deliverPending()
{
    if (!delivering.load (std::memory_order_relaxed))
        return;

    // Cleared before draining: a notification posted from here on wakes the loop again.
    wakePending.store (false, std::memory_order_release);

    Notification notification;

    while (pop (notification))
        deliver (notification);
}

void OZNotificationQueue::handleAsyncUpdate()
{
    deliverPending();
}
