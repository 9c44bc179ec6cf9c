#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace host_testing
{
/** What the X server shows in an area of the screen, whichever process drew it: a plug-in's view
    lives in a window of its own, which the host's components cannot paint into an image. */
juce::Image grabScreen (juce::Rectangle<int> area);
} // namespace host_testing
