#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_testing
{
/** Stops the X server from telling the peer's window about pointer motion and the pointer
    entering or leaving it. Warping the pointer makes the server send such events; arriving late,
    they would move a drag back to an earlier position. The test window delivers every pointer
    event itself instead. */
void stopServerPointerEvents (juce::ComponentPeer& peer);

/** Sends a press and a release of the left button at a place in the peer's window through the X
    server, then waits for a reply on the same connection, as any query made there does: the two
    events are read into Xlib's queue on the way, and nothing is left on the socket to wake JUCE's
    message loop for them. */
void sendClickThatXlibHolds (juce::ComponentPeer& peer, juce::Point<int> positionInPeer);
} // namespace ui_testing
