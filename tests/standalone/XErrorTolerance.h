#pragma once

namespace standalone_testing
{
/** Lets the test binary survive the harmless X errors that real windows cause under Xvfb.

    Xvfb runs no window manager, so atoms such as _NET_WM_WINDOW_TYPE do not exist and JUCE's
    window setup draws a BadAtom error. The standalone program shrugs that off because JUCE
    installs its own X error handler there; a test binary is no standalone application, so
    Xlib's default handler would end the whole process instead. */
void tolerateXErrors();
} // namespace standalone_testing
