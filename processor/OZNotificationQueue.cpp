#include "OZNotificationQueue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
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
/** One delivery under way, on the delivering thread's stack. The registry lists it for as long as
    it runs, so that a queue that ends meanwhile finds it: from another thread, the queue's end
    waits for it; from inside it (a listener that destroys its own processor), the queue's end
    cannot wait for itself and marks it instead, and the delivery touches the queue no more. A
    drain's pass is one record for all the queues it visits in turn, with its place in the list. */
struct OZNotificationQueue::Delivery
{
    OZNotificationQueue* queue = nullptr; // null between two queues of a pass
    const std::thread::id thread = std::this_thread::get_id();
    bool queueGone = false;
    size_t nextInList = 0; // a pass's place: the index of the next queue it visits
    Delivery* next = nullptr;
};

//==============================================================================
/** The message-thread timer that drains every live queue, and the registry of queues and of
    deliveries under way that keeps a delivery and a queue's end apart. One for the process: a
    timer per queue could not be destroyed safely on another thread while its callback runs, and
    the registry lets a queue go on any thread.

    The registry's lock is never held while a listener runs: a listener may call into a host that
    makes or destroys an instance under a lock of its own (which a host thread may hold while it
    waits for this one), and may make or destroy queues itself.

    The timer starts with the first queue, on whatever thread makes it (JUCE's timers may be
    started from any thread), and stops with the last; the audio thread never touches it. It is
    deleted with JUCE's other shutdown objects, on the message thread. */
class OZNotificationQueue::Drain final
    : private juce::Timer
    , private juce::DeletedAtShutdown
{
public:
    static void add (OZNotificationQueue& queue)
    {
        auto& r = registry();
        const std::lock_guard<std::mutex> sl (r.lock);
        r.queues.push_back (&queue);

        if (r.drain == nullptr && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            r.drain = new Drain();

        if (r.drain != nullptr && !r.drain->isTimerRunning())
            r.drain->startTimer (drainIntervalMs);
    }

    /** Takes the queue off the list, then waits until no delivery from it runs on another
        thread; one running on this thread, from inside which this is called, is marked. */
    static void remove (OZNotificationQueue& queue)
    {
        auto& r = registry();
        std::unique_lock<std::mutex> sl (r.lock);
        const auto found = std::find (r.queues.begin(), r.queues.end(), &queue);

        if (found != r.queues.end())
        {
            const auto index = (size_t) (found - r.queues.begin());
            r.queues.erase (found);

            // A pass under way goes on with the queue that followed, which moved up.
            for (auto* d = r.deliveries; d != nullptr; d = d->next)
                if (d->nextInList > index)
                    --d->nextInList;
        }

        if (r.queues.empty() && r.drain != nullptr)
            r.drain->stopTimer();

        const auto thisThread = std::this_thread::get_id();

        r.deliveryEnded.wait (sl,
                              [&]
                              {
                                  auto runsElsewhere = false;

                                  for (auto* d = r.deliveries; d != nullptr; d = d->next)
                                  {
                                      if (d->queue != &queue)
                                          continue;

                                      if (d->thread == thisThread)
                                          d->queueGone = true;
                                      else
                                          runsElsewhere = true;
                                  }

                                  return !runsElsewhere;
                              });
    }

    /** Delivers what one queue holds unless it has stopped (message thread). */
    static void deliverFrom (OZNotificationQueue& queue)
    {
        auto& r = registry();
        Delivery delivery;
        std::unique_lock<std::mutex> sl (r.lock);

        if (!queue.delivering.load (std::memory_order_relaxed))
            return;

        delivery.queue = &queue;
        const Listing listing (r, delivery);
        const Unlocked unlocked (sl);
        queue.deliverQueued (delivery);
    }

private:
    struct Registry
    {
        std::mutex lock;
        std::condition_variable deliveryEnded;
        std::vector<OZNotificationQueue*> queues;
        Delivery* deliveries = nullptr;
        Drain* drain = nullptr;
    };

    /** Lists a delivery in the registry for as long as it lives; made and destroyed under the
        registry's lock. */
    struct Listing
    {
        Listing (Registry& r, Delivery& d) noexcept
            : registry (r)
            , delivery (d)
        {
            delivery.next = registry.deliveries;
            registry.deliveries = &delivery;
        }

        ~Listing()
        {
            for (auto** d = &registry.deliveries; *d != nullptr; d = &(*d)->next)
            {
                if (*d == &delivery)
                {
                    *d = delivery.next;
                    break;
                }
            }

            registry.deliveryEnded.notify_all();
        }

        Registry& registry;
        Delivery& delivery;
    };

    /** Leaves the registry's lock for as long as it lives: while listeners run. */
    struct Unlocked
    {
        explicit Unlocked (std::unique_lock<std::mutex>& held)
            : lock (held)
        {
            lock.unlock();
        }

        ~Unlocked() { lock.lock(); }

        std::unique_lock<std::mutex>& lock;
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
        const std::lock_guard<std::mutex> sl (r.lock);
        stopTimer();

        if (r.drain == this)
            r.drain = nullptr;
    }

    void timerCallback() override
    {
        auto& r = registry();
        Delivery pass;
        std::unique_lock<std::mutex> sl (r.lock);
        const Listing listing (r, pass);

        // The list is read afresh for each queue: a listener may make or end queues meanwhile.
        while (pass.nextInList < r.queues.size())
        {
            pass.queue = r.queues[pass.nextInList++];
            pass.queueGone = false;

            {
                const Unlocked unlocked (sl);
                pass.queue->deliverQueued (pass);
            }

            pass.queue = nullptr;
            r.deliveryEnded.notify_all();
        }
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
    Drain::remove (*this); // waits for a delivery under way on another thread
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
    Drain::deliverFrom (*this);
}

void OZNotificationQueue::deliverQueued (Delivery& delivery)
{
    // Bounded, so that a thread posting without pause cannot keep the message thread here. A
    // listener may have ended this queue in the call just made: then nothing of it is read again.
    for (int delivered = 0;
         delivered <= capacity && !delivery.queueGone && delivering.load (std::memory_order_relaxed);
         ++delivered)
    {
        // The latest value is read before the ring's next cell and again once that cell is seen
        // filled: whichever of the two one thread posted first is then seen with the other, so
        // that thread's order holds between them.
        auto word = latest.load (std::memory_order_acquire);

        if (betweenLatestReads != nullptr)
            betweenLatestReads();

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
