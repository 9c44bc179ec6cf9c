#pragma once

/** Keeps the X errors of the plug-in's own connection to the X server away from the host.

    Xlib has one error handler per process, and inside a host it is the host's. A GTK host's
    handler ends the whole process on any error, also on one raised on the plug-in's own
    connection to the X server, and JUCE's window code raises such errors whenever a host does
    something to the window holding the plug-in's view that JUCE does not expect: destroys it
    before removing the view, destroys the window that has the focus while JUCE asks about it, and
    so on. JUCE's connection meets such errors before any window exists too: JUCE's plug-in
    wrappers open it before they make the first instance, and from then on JUCE follows the
    desktop's settings manager on it, whose window may be gone by the time JUCE asks about it.
    JUCE installs no handler in a plug-in (the handler is not a plug-in's to take), and in the
    standalone program it installs one that ignores every error.

    This does for the plug-in what JUCE does for the standalone program, on the plug-in's own
    connection only: Xlib lets each connection drop its own errors before the process's handler
    sees them (XESetWireToError). The host's connections and its handler stay as they were, and
    the hook goes with the connection when JUCE closes it. */
class OZXErrorFilter
{
public:
    /** In a plug-in on Linux, from now on every X error raised on JUCE's connection is dropped,
        the connection opened first if it is not open yet. Call it on the message thread or with
        the message manager locked: JUCE's message thread reads that connection. Does nothing in
        the standalone program and on other platforms; safe to call again. */
    static void installForPlugIn();

    /** The same for an instance being made, from any thread, on the connection JUCE's wrapper has
        opened (never opening one): at once on the message thread, otherwise from the message
        thread as soon as it runs. */
    static void installForNewInstance();
};
