#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

/** Carries notifications from any thread to the message thread without allocating, locking or
    calling the system.

    The audio thread must not post messages the usual way: juce::MessageManager::callAsync
    allocates a message and takes the message queue's lock on every call, and waking the message
    loop takes a system call (a write into a pipe on Linux, PostMessage behind a lock on Windows).
    Here a post is nothing but stores into memory: a notification is a few plain words written
    into a fixed ring, and any number of threads may post at once. Nothing wakes the message
    thread: a timer on it drains every queue 100 times a second, so a notification waits 5 ms on
    average and 10 ms at most, plus whatever else keeps the message thread busy: inside one
    display frame.

    Notifications are delivered on the message thread in the order in which they were posted. One
    kind is the exception: a notification posted with postLatest only needs its latest value (the
    step that plays), so a newer one replaces one not yet delivered, in the place of the newer.
    These never fill the ring, so a message thread that stalls (a host rendering offline without
    running its message loop) loses none of the others until the ring itself is full.

    Listeners are called with no lock held, so that a listener may call into a host that makes or
    destroys instances under a lock of its own, and may make, stop or destroy queues itself, its
    own queue included. Nothing is delivered once the queue has stopped delivering or is
    destroyed. */
class OZNotificationQueue
{
public:
    struct Notification
    {
        int kind = 0, index = 0, value = 0;
    };

    /** The ring's size: far more than the message thread ever lags behind. */
    static constexpr int capacity = 4096;

    /** How often the message thread drains the queues. */
    static constexpr int drainIntervalMs = 10;

    /** deliver runs on the message thread, once per notification. Notifications given to
        postLatest arrive with the kind latestKind and index 0. */
    explicit OZNotificationQueue (std::function<void (const Notification&)> deliver, int latestKind = 0);
    ~OZNotificationQueue();

    /** Queues a notification; false (and nothing queued) only when the ring is full. Safe on any
        thread; never allocates, never blocks, never calls the system. */
    bool post (const Notification& notification) noexcept;

    /** Queues a notification whose latest value is all that matters, replacing one not yet
        delivered; value must fit 16 bits. Never fails; otherwise as post. */
    void postLatest (int value) noexcept;

    /** Delivers everything queued so far (message thread). */
    void deliverPending();

    /** Delivers nothing more from now on; returns once a delivery from this queue running on
        another thread has finished. Called from inside one of this queue's own deliveries (a
        listener that destroys the queue's owner), it cannot wait for that one: the delivery then
        touches the queue no more once the listener returns. The owner calls it first thing in its
        destructor, on whatever thread that runs. */
    void stopDelivering();

    /** For tests only: called on the message thread while delivering, between the two reads of
        the latest value that keep it in its place among the posts (see deliverQueued), where
        another thread's posts may fall. Empty otherwise; set it before anything is posted. */
    std::function<void()> betweenLatestReads;

private:
    class Drain;
    struct Delivery;

    /** Delivers what is queued; the registry lists `delivery` meanwhile (message thread). */
    void deliverQueued (Delivery& delivery);

    /** A notification's place in the order of posting, shared by the ring and the latest value. */
    std::uint64_t takeTicket() noexcept;

    // A bounded multi-producer queue: each cell carries a sequence number telling producers and
    // the consumer whose turn the cell is, so the data needs no lock of its own.
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Notification notification;
        std::uint64_t ticket = 0;
    };

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<size_t> enqueuePosition { 0 };
    alignas (64) std::atomic<std::uint64_t> nextTicket { 1 };

    /** The latest value and its ticket in one word, so that it is read and replaced whole. */
    alignas (64) std::atomic<std::uint64_t> latest { 0 };

    // The message thread's side.
    alignas (64) size_t dequeuePosition = 0;
    std::uint64_t latestDelivered = 0;
    std::function<void (const Notification&)> deliver;
    const int latestKind;
    std::atomic<bool> delivering { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZNotificationQueue)
};
