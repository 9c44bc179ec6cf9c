/*
 * Implements SystemCallWatch on Linux x86-64; on other platforms, stubs report that nothing can be
 * watched and count zero. watchThisThread installs a SIGSYS handler and then a seccomp filter on
 * the calling thread, after which each of that thread's system calls traps into onSystemCall. The
 * handler records the call's number in thread-local storage while a Scope is armed, then re-issues
 * the call from torvane_passThroughSystemCall, whose return address the filter lets through. Scope
 * only sets and reads those thread-local values, so it counts something only on a thread that is
 * being watched.
 */
#include "SystemCallWatch.h"

#if defined(__linux__) && defined(__x86_64__)
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

// The one instruction whose system calls the filter lets through: the signal handler re-issues
// every trapped call from here. The label after the instruction is the address the filter
// compares with (the kernel reports the instruction pointer past the syscall instruction).
extern "C" long torvane_passThroughSystemCall (long number, long, long, long, long, long, long);
// Declared as a char array only to take its address: the label right after the syscall
// instruction.
extern "C" const char torvane_passThroughSystemCallReturn[];

// Moves the C arguments into the kernel's registers: the number into rax, the next five down one
// place with the fourth into r10 because syscall overwrites rcx, and the seventh C argument from
// the stack at 8(%rsp), above the return address.
asm(R"(
    .text
    .globl torvane_passThroughSystemCall
    .type torvane_passThroughSystemCall, @function
torvane_passThroughSystemCall:
    movq %rdi, %rax
    movq %rsi, %rdi
    movq %rdx, %rsi
    movq %rcx, %rdx
    movq %r8, %r10
    movq %r9, %r8
    movq 8(%rsp), %r9
    syscall
    .globl torvane_passThroughSystemCallReturn
torvane_passThroughSystemCallReturn:
    ret
    .size torvane_passThroughSystemCall, .-torvane_passThroughSystemCall
)");

namespace
{
// recorded keeps the first 16 numbers; count goes on counting past them.
constexpr int maxRecorded = 16;

// Thread-local, so each watched thread keeps its own record, and the handler, which runs on the
// trapping thread, touches only that thread's.
thread_local bool armed = false;
thread_local int count = 0;
thread_local long recorded[maxRecorded];

/** rt_sigprocmask acts on the mask the thread returns to, never blocking SIGSYS. */
long emulateSignalMask (ucontext_t& context, long how, const void* set, void* oldSet)
{
    // Only the first 64 bits are read and written, the size of the signal set that rt_sigprocmask
    // takes on x86-64.
    unsigned long mask = 0;
    std::memcpy (&mask, &context.uc_sigmask, sizeof (mask));

    // The old mask is reported before any change, as the real call does.
    if (oldSet != nullptr)
        std::memcpy (oldSet, &mask, sizeof (mask));

    if (set != nullptr)
    {
        unsigned long change = 0;
        std::memcpy (&change, set, sizeof (change));

        switch (how)
        {
            case SIG_BLOCK:
                mask |= change;
                break;
            case SIG_UNBLOCK:
                mask &= ~change;
                break;
            case SIG_SETMASK:
                mask = change;
                break;
            default:
                // An unknown how fails with -EINVAL and leaves the mask as it was.
                return -EINVAL;
        }

        // Signal n is bit n - 1; clearing it keeps SIGSYS deliverable whatever was asked. The
        // kernel restores uc_sigmask when the handler returns, so the new mask takes effect from
        // then on.
        mask &= ~(1ul << (SIGSYS - 1));
        std::memcpy (&context.uc_sigmask, &mask, sizeof (mask));
    }

    return 0;
}

void onSystemCall (int, siginfo_t* info, void* contextPointer)
{
    auto& context = *static_cast<ucontext_t*> (contextPointer);
    auto* registers = context.uc_mcontext.gregs;
    // si_syscall holds the number of the trapped call.
    const long number = info->si_syscall;

    if (armed)
    {
        // Past 16 calls the number is dropped but count still rises, so calls() gives the full
        // count.
        if (count < maxRecorded)
            recorded[count] = number;

        ++count;
    }

    long result = 0;

    switch (number)
    {
        // Emulated because a real call here would change only the handler's own mask, which the
        // return from the handler then replaces with uc_sigmask.
        case SYS_rt_sigprocmask:
            result = emulateSignalMask (context, registers[REG_RDI], (const void*) registers[REG_RSI],
                                        (void*) registers[REG_RDX]);
            break;

        case SYS_clone:
        case SYS_clone3:
        case SYS_fork:
        case SYS_vfork:
            result = -ENOSYS; // the child would resume inside this handler
            break;

        default:
            // The arguments come from the saved registers, the fourth from r10, where the kernel
            // takes it.
            result = torvane_passThroughSystemCall (number, registers[REG_RDI], registers[REG_RSI],
                                                    registers[REG_RDX], registers[REG_R10], registers[REG_R8],
                                                    registers[REG_R9]);
            break;
    }

    // rax in the saved context becomes the trapped call's result when the handler returns, a
    // negative errno on failure, as the kernel itself would give.
    registers[REG_RAX] = result;
}

// Names for the calls a failure message is most likely to show; any other call is printed as its
// number.
const char* nameOf (long number)
{
    switch (number)
    {
        case SYS_read:
            return "read";
        case SYS_write:
            return "write";
        case SYS_futex:
            return "futex";
        case SYS_mmap:
            return "mmap";
        case SYS_munmap:
            return "munmap";
        case SYS_madvise:
            return "madvise";
        case SYS_brk:
            return "brk";
        case SYS_poll:
            return "poll";
        case SYS_ppoll:
            return "ppoll";
        case SYS_sched_yield:
            return "sched_yield";
        case SYS_nanosleep:
            return "nanosleep";
        case SYS_clock_nanosleep:
            return "clock_nanosleep";
        case SYS_clock_gettime:
            return "clock_gettime";
        case SYS_sendto:
            return "sendto";
        case SYS_sendmsg:
            return "sendmsg";
        case SYS_getpid:
            return "getpid";
        case SYS_gettid:
            return "gettid";
        default:
            return nullptr;
    }
}
} // namespace

bool SystemCallWatch::watchThisThread()
{
    struct sigaction action
    {
    };
    action.sa_sigaction = onSystemCall;
    action.sa_flags = SA_SIGINFO;
    sigemptyset (&action.sa_mask);

    // The handler is installed before the filter, since after the filter every call traps and
    // needs it.
    if (sigaction (SIGSYS, &action, nullptr) != 0)
        return false;

    const auto passThrough = reinterpret_cast<std::uintptr_t> (torvane_passThroughSystemCallReturn);
    // The instruction pointer is 64 bits but BPF loads 32-bit words, so the address is compared in
    // two halves, the low one first at the lower offset.
    const auto low = (std::uint32_t) (passThrough & 0xffffffffu);
    const auto high = (std::uint32_t) (passThrough >> 32);
    constexpr auto ip = offsetof (seccomp_data, instruction_pointer);

    // Traced: any other arch traps; rt_sigreturn passes; a call whose low and high halves both
    // match the pass-through address passes; a mismatch in either half jumps to the final trap.
    sock_filter filter[] = {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        // Returning from the handler itself must not trap.
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_rt_sigreturn, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The handler's own calls pass; every other one traps.
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, (std::uint32_t) ip),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, low, 0, 3),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, (std::uint32_t) ip + 4),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, high, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRAP),
    };

    sock_fprog program {};
    program.len = (unsigned short) (sizeof (filter) / sizeof (filter[0]));
    program.filter = filter;

    // No flags: the filter applies to the calling thread only.
    return prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall (SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

SystemCallWatch::Scope::Scope() noexcept
{
    // Each Scope counts from zero; a second Scope on the same thread resets the first one's count.
    count = 0;
    armed = true;
}

SystemCallWatch::Scope::~Scope() noexcept
{
    armed = false;
}

int SystemCallWatch::Scope::calls() const noexcept
{
    return count;
}

std::string SystemCallWatch::Scope::describe()
{
    armed = false; // the text allocates, which may call the system
    std::string text;

    // jmin, so that only slots actually recorded are read.
    for (int i = 0; i < juce::jmin (count, maxRecorded); ++i)
    {
        const auto* name = nameOf (recorded[i]);
        text += (i > 0 ? ", " : "") + (name != nullptr ? std::string (name) : std::to_string (recorded[i]));
    }

    return text;
}

#else

// Without Linux x86-64 there is no filter, and callers see false.
bool SystemCallWatch::watchThisThread()
{
    return false;
}

SystemCallWatch::Scope::Scope() noexcept {}
SystemCallWatch::Scope::~Scope() noexcept {}

int SystemCallWatch::Scope::calls() const noexcept
{
    return 0;
}

std::string SystemCallWatch::Scope::describe()
{
    return {};
}

#endif
