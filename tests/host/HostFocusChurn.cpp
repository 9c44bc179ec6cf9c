/*
 * Runs a thread on its own X connection that keeps creating a tiny window, focusing it and
 * destroying it, counting each round; the destructor stops and joins that thread before closing
 * the connection.
 */
#include "HostFocusChurn.h"

// Xlib's macros clash with JUCE and GoogleTest, so its headers stay in this file.
#include <X11/Xlib.h>

namespace host_testing
{
HostFocusChurn::HostFocusChurn (HostXErrorWatch& watch)
    : display (XOpenDisplay (nullptr))
{
    // Without a display no thread starts, and isRunning reports false.
    if (display == nullptr)
        return;

    watch.addHostConnection (display);

    thread = std::thread (
        [this]
        {
            auto* d = static_cast<Display*> (display);
            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;

            while (running)
            {
                auto window = XCreateWindow (d, DefaultRootWindow (d), 0, 0, 8, 8, 0, CopyFromParent,
                                             InputOutput, nullptr, CWOverrideRedirect, &attributes);
                XMapWindow (d, window);
                XSetInputFocus (d, window, RevertToParent, CurrentTime);
                // Waits until the server has focused the window before destroying it.
                XSync (d, False);
                XDestroyWindow (d, window);
                XSync (d, False);
                ++gone;
            }
        });
}

HostFocusChurn::~HostFocusChurn()
{
    running = false;

    if (thread.joinable())
        thread.join();

    // Closed only after the join, since the thread uses this connection until then.
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
} // namespace host_testing
