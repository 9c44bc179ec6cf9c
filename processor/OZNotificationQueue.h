#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

/** Carries notifications from any thread to the message thread without allocating or locking.

    The audio thread must not post messages the usual way: juce::MessageManager::callAsync
    allocates a message and takes the message queue's lock on every call. Here a notification is
    a few plain words written into a fixed ring that the message thread drains; posting is a
    compare-and-swap and two stores, and any number of threads may post at once. Notifications are
    delivered on the message thread in the order in which they were posted.

    The first notification after the queue was drained wakes the message loop: on Linux by
    writing a byte into a pipe that the loop watches (JUCE's own message queue would allocate for
    every message posted), elsewhere through a message allocated once, up front. Delivery follows
    on the next pass of the message loop. Nothing is delivered once the queue is destroyed. */
class OZNotificationQueue : private juce::AsyncUpdater
{
public:
    struct Notification
    {
        int kind = 0, index = 0, value = 0;
    };

    /** The ring's size: far more than the message thread ever lags behind. */
    static constexpr int capacity = 4096;

    /** deliver runs on the message thread, once per notification. */
    explicit OZNotificationQueue (std::function<void (const Notification&)> deliver);
    ~OZNotificationQueue() override;

    /** Queues a notification; false (and nothing queued) only when the ring is full. Safe on any
        thread; never allocates, never blocks. */
    bool post (const Notification& notification) noexcept;

    /** Delivers everything queued so far (message thread). */
    void deliverPending();

    /** Delivers nothing more from now on; returns once a delivery running on the message thread
        has finished. The owner calls it first thing in its destructor, on whatever thread that
        runs. */
    void stopDelivering();

private:
    void handleAsyncUpdate() override;
    void wakeMessageThread() noexcept;

    bool pop (Notification& notification) noexcept;

    // A bounded multi-producer queue: each cell carries a sequence number telling producers and
    // the consumer whose turn the cell is, so the data needs no lock of its own.
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Notification notification;
    };

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<size_t> enqueuePosition { 0 };
    alignas (64) size_t dequeuePosition = 0;
    std::function<void (const Notification&)> deliver;

    // Set by the post that finds the queue drained, cleared by the message thread before it
    // drains: one wake-up per batch.
    std::atomic<bool> wakePending { false };

    /** The pipe that wakes the message loop on Linux, with the lock that keeps a delivery and the
        queue's destruction apart. The message loop may call its callback once more after it was
        unregistered from another thread, so the callback owns the pipe (no other file can take
        its number while the callback may still read it) and finds the queue gone. */
    struct WakeChannel;
    std::shared_ptr<WakeChannel> channel;
    int wakeWriteEnd = -1;
    std::atomic<bool> delivering { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZNotificationQueue)
};
