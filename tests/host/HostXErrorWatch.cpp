// JUCE's X11 window system is reached for the host's own connection; its headers bring Xlib's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "HostXErrorWatch.h"

#include <mutex>
#include <utility>

namespace host_testing
{
namespace
{
// Process-wide state shared by the Xlib error handler and the watch's methods. The handler runs on
// whichever thread's connection got the error, such as the plug-in's message thread or a HostXLoop
// thread, so every access takes the mutex.
struct Recorded
{
    std::mutex mutex;
    std::vector<Display*> hostConnections;
    std::vector<std::string> plugInErrors;
};

Recorded& recorded()
{
    // Made on first use and kept for the rest of the process, so the handler never finds it gone.
    static Recorded r;
    return r;
}

std::string describe (Display* display, const XErrorEvent& error)
{
    char text[128] = {};
    XGetErrorText (display, error.error_code, text, (int) sizeof (text));
    return std::string (text) + " on request " + std::to_string ((int) error.request_code) + "." +
           std::to_string ((int) error.minor_code);
}

// An error counts as the host's when it was raised on this process's JUCE display or on a
// registered connection. Any other error is described and kept as the plug-in's.
int recordError (Display* display, XErrorEvent* error)
{
    auto& r = recorded();
    const std::lock_guard<std::mutex> lock (r.mutex);

    const auto* juceWindowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    const auto isHost =
        (juceWindowSystem != nullptr && display == juceWindowSystem->getDisplay()) ||
        std::find (r.hostConnections.begin(), r.hostConnections.end(), display) != r.hostConnections.end();

    if (!isHost)
        r.plugInErrors.push_back (describe (display, *error));

    return 0;
}
} // namespace

HostXErrorWatch::HostXErrorWatch()
{
    juce::XWindowSystem::getInstance();

    {
        auto& r = recorded();
        const std::lock_guard<std::mutex> lock (r.mutex);
        // A new watch starts empty: the connections and errors of an earlier watch in the same
        // process are dropped.
        r.hostConnections.clear();
        r.plugInErrors.clear();
    }

    // Kept as void* so the header needs no Xlib types; the destructor puts it back.
    previousHandler = reinterpret_cast<void*> (XSetErrorHandler (recordError));
}

HostXErrorWatch::~HostXErrorWatch()
{
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previousHandler));
}

void HostXErrorWatch::addHostConnection (void* display)
{
    auto& r = recorded();
    const std::lock_guard<std::mutex> lock (r.mutex);
    r.hostConnections.push_back (static_cast<Display*> (display));
}

std::vector<std::string> HostXErrorWatch::takePlugInErrors()
{
    auto& r = recorded();
    const std::lock_guard<std::mutex> lock (r.mutex);
    // Swapped out under the lock, so each error is handed out once.
    return std::exchange (r.plugInErrors, {});
}

bool juceConnectionIsOpen()
{
    const auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr && windowSystem->getDisplay() != nullptr;
}

} // namespace host_testing
