#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace host_testing
{
/** Has the X server keep what a desktop window and every window inside it draw in an image of
    their own (the Composite extension), whatever other windows come to lie on top of it. Call it
    after the component is on the desktop and before it is shown; false if the server cannot. */
bool keepWindowContents (juce::Component& onDesktop);

/** What a window kept by keepWindowContents shows, including windows other processes or modules
    drew inside it: a plug-in's view lives in an X window of its own, which the host's components
    cannot paint into an image. Empty if the window is not kept. */
juce::Image grabWindowContents (juce::Component& onDesktop);
} // namespace host_testing
