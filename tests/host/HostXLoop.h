#pragma once

#include "HostXErrorWatch.h"

#include <atomic>
#include <functional>
#include <thread>

namespace host_testing
{
/** What a host's toolkit keeps doing on the X server beside a plug-in: one round of requests,
    repeated on a thread and a connection of the host's own until the object goes. */
class HostXLoop
{
public:
    /** One round; it gets the connection (an Xlib Display*) and waits for the server's answers. */
    using Round = std::function<void (void* display)>;

    /** Starts at once; the connection is the host's own in `watch`. */
    HostXLoop (HostXErrorWatch& watch, Round round);
    ~HostXLoop();

    bool isRunning() const noexcept { return display != nullptr; }

    /** How many rounds the server has carried out so far. */
    int rounds() const noexcept { return done.load(); }

    /** Waits until the server has carried out this many rounds. */
    void waitForRounds (int count) const;

    /** Windows that take the keyboard focus and go again, one per round: what a host and a
        window manager do while a window closes (the host destroys its windows, the window
        manager its frames), at a rate that makes the race between a plug-in asking which window
        has the focus and that window going away a likely one. */
    static Round focusChurn();

    /** Whole-screen drawing, many requests to each answer: a host drawing its windows while it
        opens a session and loads its plug-ins. The server then answers every other client late,
        as a busy desktop's server does, rather than in the microseconds an idle Xvfb takes, and a
        client that reads its answers too early or too late meets them where a user would. */
    static Round busyDrawing();

private:
    void* display = nullptr;
    std::atomic<bool> running { true };
    std::atomic<int> done { 0 };
    std::thread thread;
};
} // namespace host_testing
