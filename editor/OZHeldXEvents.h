#pragma once

#include <juce_events/juce_events.h>

/** Hands JUCE the X events that Xlib has read but JUCE's message loop was never woken for.

    On Linux JUCE's message loop sleeps until the X connection's socket has something to read.
    Every call that waits for a reply from the X server (a pointer query, a property read, a sync,
    made by JUCE or by the window) reads whatever events came in meanwhile into Xlib's own queue,
    and the socket is empty again: those events then wait for the next one that reaches the
    socket. A click made with the pointer held still may so wait for ever, and the close button,
    a panel's button or a key press does nothing until the pointer moves.

    While one of these lives, each of its timer ticks looks into Xlib's queue, which costs no call
    to the server, and lets JUCE's own handler of the connection take whatever waits there. On
    other systems it does nothing. */
class OZHeldXEvents : private juce::Timer
{
public:
    /** Watches only when `watch` is true: a plug-in in a host passes false (see the source). */
    explicit OZHeldXEvents (bool watch);
    ~OZHeldXEvents() override;

    /** Lets JUCE's handler take the events that Xlib holds; true when there were any. Message
        thread only. */
    static bool dispatch();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (OZHeldXEvents)
};
