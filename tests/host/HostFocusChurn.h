#pragma once

#include "HostXErrorWatch.h"

#include <atomic>
#include <thread>

namespace host_testing
{
/** Windows that take the keyboard focus and go again, over and over, on a thread and a connection
    to the X server of their own: what a host and a window manager do while a window closes (the
    host destroys its windows, the window manager its frames), at a rate that makes the race
    between a plug-in asking which window has the focus and that window going away a likely one. */
class HostFocusChurn
{
public:
    /** Starts at once; the connection is the host's own in `watch`. */
    explicit HostFocusChurn (HostXErrorWatch& watch);
    ~HostFocusChurn();

    bool isRunning() const noexcept { return display != nullptr; }

    /** How many windows have taken the focus and gone so far. */
    int windowsGone() const noexcept { return gone.load(); }

private:
    void* display = nullptr;
    std::atomic<bool> running { true };
    std::atomic<int> gone { 0 };
    std::thread thread;
};
} // namespace host_testing
