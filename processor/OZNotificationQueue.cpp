#include "OZNotificationQueue.h"

#include <algorithm>
#include <vector>

static_assert ((OZNotificationQueue::capacity & (OZNotificationQueue::capacity - 1)) == 0,
               "the ring's positions wrap with a mask");

namespace
{
// The latest value's word: the value in the top 16 bits, its ticket in the low 48. Tickets
// compare modulo 2^48, which lasts for years of posting.
constexpr int ticketBits = 48;
constexpr std::uint64_t ticketMask = (std::uint64_t (1) << ticketBits) - 1;

constexpr std::uint64_t packLatest (int value, std::uint64_t ticket) noexcept
{
    return (std::uint64_t (std::uint16_t (value)) << ticketBits) | (ticket & ticketMask);
}

constexpr int valueOf (std::uint64_t word) noexcept
{
    return (int) (std::int16_t) (std::uint16_t) (word >> ticketBits);
}

constexpr bool isEarlier (std::uint64_t ticket, std::uint64_t other) noexcept
{
    return (std::int64_t) (((ticket - other) & ticketMask) << (64 - ticketBits)) < 0;
}
} // namespace

//==============================================================================
/** The message-thread timer that drains every live queue, with the lock that keeps a delivery
    and a queue's end apart. One for the process: a timer per queue could not be destroyed safely
    on another thread while its callback runs, and the registry lets a queue go on any thread.

    The timer starts with the first queue, on whatever thread makes it (JUCE's timers may be
    started from any thread), and stops with the last; the audio thread never touches it. It is
    deleted with JUCE's other shutdown objects, on the message thread. */
class OZNotificationQueue::Drain final
    : private juce::Timer
    , private juce::DeletedAtShutdown
{
public:
    static juce::CriticalSection& lock() noexcept { return registry().lock; }

    static void add (OZNotificationQueue& queue)
    {
        auto& r = registry();
        const juce::ScopedLock sl (r.lock);
        r.queues.push_back (&queue);

        if (r.drain == nullptr && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            r.drain = new Drain();

        if (r.drain != nullptr && !r.drain->isTimerRunning())
            r.drain->startTimer (drainIntervalMs);
    }

    static void remove (OZNotificationQueue& queue)
    {
        auto& r = registry();
        const juce::ScopedLock sl (r.lock);
        r.queues.erase (std::remove (r.queues.begin(), r.queues.end(), &queue), r.queues.end());

        if (r.queues.empty() && r.drain != nullptr)
            r.drain->stopTimer();
    }

private:
    struct Registry
    {
        juce::CriticalSection lock;
        std::vector<OZNotificationQueue*> queues;
        Drain* drain = nullptr;
    };

    /** Never destroyed: a queue may go after static destruction has begun. */
    static Registry& registry()
    {
        static auto* instance = new Registry();
        return *instance;
    }

    Drain() = default;

    ~Drain() override
    {
        auto& r = registry();
        const juce::ScopedLock sl (r.lock);
        stopTimer();

        if (r.drain == this)
            r.drain = nullptr;
    }

    void timerCallback() override
    {
        auto& r = registry();
        const juce::ScopedLock sl (r.lock);

        // A listener may make or destroy a processor from here: the list is read afresh each time.
        for (size_t i = 0; i < r.queues.size(); ++i)
            r.queues[i]->deliverPending();
    }
};

//==============================================================================
OZNotificationQueue::OZNotificationQueue (std::function<void (const Notification&)> deliverFunction,
                                          int latestNotificationKind)
    : deliver (std::move (deliverFunction))
    , latestKind (latestNotificationKind)
{
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);

    Drain::add (*this);
}

OZNotificationQueue::~OZNotificationQueue()
{
    stopDelivering();
}

void OZNotificationQueue::stopDelivering()
{
    delivering.store (false);
    Drain::remove (*this); // waits for a delivery under way
}

std::uint64_t OZNotificationQueue::takeTicket() noexcept
{
    // One thread's tickets grow in the order of its posts, whatever the other threads do.
    return nextTicket.fetch_add (1, std::memory_order_relaxed) & ticketMask;
}

bool OZNotificationQueue::post (const Notification& notification) noexcept
{
    constexpr auto mask = (size_t) capacity - 1;
    const auto ticket = takeTicket();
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
                cell.ticket = ticket;
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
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
}

void OZNotificationQueue::postLatest (int value) noexcept
{
    jassert (value >= -32768 && value <= 32767);
    latest.store (packLatest (value, takeTicket()), std::memory_order_release);
}

void OZNotificationQueue::deliverPending()
{
    const juce::ScopedLock sl (Drain::lock());

    // Bounded, so that a thread posting without pause cannot keep the message thread here.
    for (int delivered = 0; delivered <= capacity && delivering.load (std::memory_order_relaxed); ++delivered)
    {
        // The latest value is read before the ring's next cell and again once that cell is seen
        // filled: whichever of the two one thread posted first is then seen with the other, so
        // that thread's order holds between them.
        auto word = latest.load (std::memory_order_acquire);
        auto& cell = cells[dequeuePosition & ((size_t) capacity - 1)];
        const auto filled = cell.sequence.load (std::memory_order_acquire) == dequeuePosition + 1;

        if (filled)
            word = latest.load (std::memory_order_acquire);

        const auto latestWaiting = word != latestDelivered;

        if (filled && !(latestWaiting && isEarlier (word & ticketMask, cell.ticket)))
        {
            const auto notification = cell.notification;
            cell.sequence.store (dequeuePosition + (size_t) capacity, std::memory_order_release);
            ++dequeuePosition;
            deliver (notification);
        }
        else if (latestWaiting)
        {
            latestDelivered = word;
            deliver ({ latestKind, 0, valueOf (word) });
        }
        else
        {
            break;
        }
    }
}
