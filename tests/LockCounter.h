#pragma once

#include <juce_core/juce_core.h>

/** Counts the locks that one thread takes or tries while it is armed.

    The test binary that links this source replaces glibc's pthread mutex, read-write lock, spin
    lock and semaphore entry points with ones that count and hand the work on to glibc. Every
    lock built on them is seen (juce::CriticalSection, std::mutex, std::shared_mutex). glibc's
    internal locks (the allocator's) are not, nor is a lock built on atomics alone
    (juce::SpinLock), which only shows as a system call when it has to wait. An uncontended
    lock makes no system call, so this complements SystemCallWatch.

    Not for a binary built with ThreadSanitizer, which replaces the same entry points. */
class LockCounter
{
public:
    /** Counts this thread's locks while it lives. */
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope() noexcept;

        int locks() const noexcept;

    private:
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };
};
