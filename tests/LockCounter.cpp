/*
 * Counts, per thread, the lock and wait calls a test makes, by defining the glibc pthread mutex,
 * read-write lock, spin lock and semaphore entry points in the test binary. Each replacement adds
 * one to a thread-local count when that thread is armed, then calls glibc's definition. It reaches
 * that definition either through a symbol alias bound to a glibc version at link time or through
 * dlsym(RTLD_NEXT) cached in a per-function atomic. Scope zeroes the count and arms the thread
 * when built, locks() reads the running total, and the destructor disarms. Without glibc nothing
 * is replaced, and Scope always reports zero.
 */
#include "LockCounter.h"

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <atomic>

namespace
{
// Thread-local, so locks taken on other threads are never counted and the flag needs no
// synchronisation.
thread_local bool armed = false;
// One count per thread: a second Scope on the same thread zeroes it, and when that Scope is
// destroyed it disarms the first.
thread_local int count = 0;

// Called before the real lock, so a try-lock or timed wait that fails is still counted.
inline void noteLock() noexcept
{
    if (armed)
        ++count;
}

/** glibc's own definition of an entry point replaced below, looked up once. */
template <typename Function>
Function next (const char* name, std::atomic<Function>& cache) noexcept
{
    // If two threads both see null, both look the function up and store the same result, so the
    // race does no harm.
    auto function = cache.load (std::memory_order_acquire);

    if (function == nullptr)
    {
        // RTLD_NEXT finds the next definition after this object in lookup order, which is glibc's,
        // not the replacement itself.
        function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        cache.store (function, std::memory_order_release);
    }

    return function;
}
} // namespace

// A replacement that counts and hands on to glibc's definition under its second, older name:
// bound to that version at link time, it needs no lookup, so a lock taken before anything else
// has run is handed on too.
#define TORVANE_COUNTED_BY_VERSION(name, Type)                                                               \
    extern "C" int torvane_##name (Type*);                                                                   \
    __asm__(".symver torvane_" #name ", __" #name "@GLIBC_2.2.5");                                           \
    extern "C" int name (Type* lock) noexcept                                                                \
    {                                                                                                        \
        noteLock();                                                                                          \
        return torvane_##name (lock);                                                                        \
    }

// A replacement that counts and hands on to glibc's definition, looked up on first use.
#define TORVANE_COUNTED_BY_LOOKUP(name, exceptions, Parameters, arguments)                                   \
    extern "C" int name Parameters exceptions                                                                \
    {                                                                                                        \
        static std::atomic<int (*) Parameters> original { nullptr };                                         \
        noteLock();                                                                                          \
        return next (#name, original) arguments;                                                             \
    }

// The mutex and read-write lock calls go through the versioned alias; the timed, spin and
// semaphore calls below are looked up on first use.
TORVANE_COUNTED_BY_VERSION (pthread_mutex_lock, pthread_mutex_t)
TORVANE_COUNTED_BY_VERSION (pthread_mutex_trylock, pthread_mutex_t)
TORVANE_COUNTED_BY_VERSION (pthread_rwlock_rdlock, pthread_rwlock_t)
TORVANE_COUNTED_BY_VERSION (pthread_rwlock_wrlock, pthread_rwlock_t)
TORVANE_COUNTED_BY_VERSION (pthread_rwlock_tryrdlock, pthread_rwlock_t)
TORVANE_COUNTED_BY_VERSION (pthread_rwlock_trywrlock, pthread_rwlock_t)
TORVANE_COUNTED_BY_LOOKUP (pthread_mutex_timedlock, noexcept, (pthread_mutex_t * lock, const timespec* until),
                           (lock, until))
TORVANE_COUNTED_BY_LOOKUP (pthread_spin_lock, noexcept, (pthread_spinlock_t * lock), (lock))
TORVANE_COUNTED_BY_LOOKUP (pthread_spin_trylock, noexcept, (pthread_spinlock_t * lock), (lock))
TORVANE_COUNTED_BY_LOOKUP (sem_wait, , (sem_t * semaphore), (semaphore))
TORVANE_COUNTED_BY_LOOKUP (sem_timedwait, , (sem_t * semaphore, const timespec* until), (semaphore, until))
TORVANE_COUNTED_BY_LOOKUP (sem_trywait, noexcept, (sem_t * semaphore), (semaphore))

LockCounter::Scope::Scope() noexcept
{
    // The count is zeroed before arming, so the first counted lock is the first one taken inside
    // the Scope.
    count = 0;
    armed = true;
}

LockCounter::Scope::~Scope() noexcept
{
    armed = false;
}

int LockCounter::Scope::locks() const noexcept
{
    // Returns the total so far; it can be read repeatedly while the Scope is alive.
    return count;
}

#else

// Here nothing is counted, so a test asserting zero locks passes without checking anything.
LockCounter::Scope::Scope() noexcept {}
LockCounter::Scope::~Scope() noexcept {}

int LockCounter::Scope::locks() const noexcept
{
    return 0;
}

#endif
