/*
 * Runs a host-side round of X requests over and over on a thread of its own, over a connection the
 * loop opens and registers with the error watch as the host's, so errors on it never count as the
 * plug-in's. The constructor starts the thread at once; rounds() reads the count of finished
 * rounds, and waitForRounds polls it. The destructor stops the loop, joins the thread and only
 * then closes the connection.
 */
#include "HostXLoop.h"

// Xlib's macros clash with JUCE and GoogleTest, so its headers stay in this file.
#include <X11/Xlib.h>

#include <chrono>
#include <utility>

namespace host_testing
{
HostXLoop::HostXLoop (HostXErrorWatch& watch, Round round)
    : display (XOpenDisplay (nullptr))
{
    // With no server there is no thread: isRunning() is false and waitForRounds returns at once.
    if (display == nullptr)
        return;

    watch.addHostConnection (display);

    thread = std::thread (
        [this, round = std::move (round)]
        {
            while (running)
            {
                round (display);
                ++done;
            }
        });
}

HostXLoop::~HostXLoop()
{
    // The thread reads this only between rounds, so a round in progress finishes before the join
    // returns.
    running = false;

    if (thread.joinable())
        thread.join();

    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

void HostXLoop::waitForRounds (int count) const
{
    while (isRunning() && rounds() < count)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

HostXLoop::Round HostXLoop::focusChurn()
{
    return [] (void* connection)
    {
        auto* d = static_cast<Display*> (connection);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;

        auto window = XCreateWindow (d, DefaultRootWindow (d), 0, 0, 8, 8, 0, CopyFromParent, InputOutput,
                                     nullptr, CWOverrideRedirect, &attributes);
        XMapWindow (d, window);
        XSetInputFocus (d, window, RevertToParent, CurrentTime);
        XSync (d, False);
        XDestroyWindow (d, window);
        XSync (d, False);
    };
}

HostXLoop::Round HostXLoop::busyDrawing()
{
    // The colour lives in the returned function and keeps counting across rounds, 32 values per
    // round, so each fill differs from the one before.
    return [colour = 0ul] (void* connection) mutable
    {
        auto* d = static_cast<Display*> (connection);
        const auto screen = DefaultScreen (d);
        const auto width = (unsigned int) DisplayWidth (d, screen);
        const auto height = (unsigned int) DisplayHeight (d, screen);
        const auto pixmap =
            XCreatePixmap (d, RootWindow (d, screen), width, height, (unsigned int) DefaultDepth (d, screen));
        auto* gc = XCreateGC (d, pixmap, 0, nullptr);

        // Many whole-screen fills per round, then one XSync waits for them all.
        for (int fill = 0; fill < 32; ++fill)
        {
            XSetForeground (d, gc, ++colour);
            XFillRectangle (d, pixmap, gc, 0, 0, width, height);
        }

        XFreeGC (d, gc);
        XFreePixmap (d, pixmap);
        XSync (d, False);
    };
}
} // namespace host_testing
