#include "OZHeldXEvents.h"

#if JUCE_LINUX || JUCE_BSD
// JUCE's X11 window system holds the connection the windows live on; asking for it brings
// Xlib's headers too, so they stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

// The entry a host's own run loop uses to hand JUCE a file descriptor that became readable.
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace
{
// A held event waits at most this long; the check itself reads only Xlib's queue length.
constexpr int checkIntervalMs = 10;
} // namespace

OZHeldXEvents::OZHeldXEvents (bool watch)
{
#if JUCE_LINUX || JUCE_BSD
    // In a plug-in the host's run loop reads the X connection and runs JUCE's handler for it;
    // handing it the connection from a timer as well left the view unpainted for good after the
    // host resized its window. There the host's loop is in charge, as it is for every plug-in.
    if (watch)
        startTimer (checkIntervalMs);
#else
    juce::ignoreUnused (watch);
#endif
}

OZHeldXEvents::~OZHeldXEvents()
{
    stopTimer();
}

void OZHeldXEvents::timerCallback()
{
    dispatch();
}

bool OZHeldXEvents::dispatch()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return false;

    auto& x11 = *juce::X11Symbols::getInstance();
    int held = 0;
    int connection = -1;

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        held = x11.xEventsQueued (display, QueuedAlready);
        connection = x11.xConnectionNumber (display);
    }

    if (held <= 0)
        return false;

    // JUCE's handler reads on until Xlib has nothing more, held events first.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
#else
    return false;
#endif
}
