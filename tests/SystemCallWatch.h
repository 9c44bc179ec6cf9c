#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Counts the system calls that one thread makes while it is armed, every one of them: a write
    into a pipe, a futex wait behind a contended lock, an mmap behind an allocation.

    Linux x86-64 only. The thread installs a seccomp filter on itself (it applies to that thread
    alone and stays until the thread ends), which traps each of its system calls with SIGSYS. The
    handler notes the call while the thread is armed and then makes the call itself from one
    known instruction that the filter lets through, so that the thread works on as before, only
    slower. rt_sigprocmask is emulated on the signal context, so that the thread can never block
    SIGSYS; a thread watched this way must not start threads of its own (clone is refused).

    Calls through the vDSO (clock_gettime, gettimeofday) are no system calls and are not seen.
    The binary must not run under a sanitizer, which makes system calls of its own. */
class SystemCallWatch
{
public:
    /** Installs the filter on the calling thread: false where that is not possible. */
    static bool watchThisThread();

    /** Counts this thread's system calls while it lives. */
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope() noexcept;

        int calls() const noexcept;

        /** The names or numbers of the first calls, for a failure message; ends the counting. */
        std::string describe();

    private:
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };
};
