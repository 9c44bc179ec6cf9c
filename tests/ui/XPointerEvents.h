#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_testing
{
/** Stops the X server from telling the peer's window about pointer motion and the pointer
    entering or leaving it. Warping the pointer makes the server send such events; arriving late,
    they would move a drag back to an earlier position. The test window delivers every pointer
    event itself instead. */
void stopServerPointerEvents (juce::ComponentPeer& peer);
} // namespace ui_testing
