#pragma once

#include <string>
#include <vector>

namespace host_testing
{
/** The X error handling of a GTK host, made observable. Xlib has one error handler for the whole
    process, and a GTK host's handler ends the process on any error, also on errors raised on a
    loaded plug-in's own connection to the X server. While one of these exists, every X error of
    the process is recorded instead, with the connection it was raised on.

    The errors that would end such a host through the plug-in are those raised on a connection
    that is not the host's own: not this process's JUCE connection (the test host's window code,
    whose errors are the host's business) and not a connection the test registers as the host's
    (see HostXWindowActions). */
class HostXErrorWatch
{
public:
    /** Also opens the host's own JUCE connection, if it is not open yet: its start-up swaps the
        process's error handler for a moment, which must be over before the plug-in's begins. */
    HostXErrorWatch();
    ~HostXErrorWatch();

    /** A connection of the host's own (an Xlib Display*), whose errors are not the plug-in's. */
    void addHostConnection (void* display);

    /** The errors raised on any other connection since the last call, described one per line. */
    std::vector<std::string> takePlugInErrors();

private:
    void* previousHandler = nullptr;
};

/** Whether the host's own JUCE window system has its X connection open in this process. */
bool juceConnectionIsOpen();
} // namespace host_testing
