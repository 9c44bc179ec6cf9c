#include "OZXErrorFilter.h"

#include <juce_core/system/juce_TargetPlatform.h>

#if JUCE_LINUX || JUCE_BSD
// JUCE's X11 window system holds the connection the plug-in's windows live on; asking for it
// brings Xlib's headers too, so they stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace
{
// Xlib's hook for the conversion of an error from the wire (Xlibint.h): a procedure returning
// False drops the error before the process's error handler is called.
using WireToError = int (*) (Display*, XErrorEvent*, void*);
using SetWireToError = WireToError (*) (Display*, int, WireToError);

int dropError (Display*, XErrorEvent*, void*)
{
    return False;
}
} // namespace

void OZXErrorFilter::installForPlugIn()
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
        return;

    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    // JUCE loads Xlib at run time rather than linking it; with a connection open it is loaded.
    auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);

    if (xlib == nullptr)
        return;

    if (auto setWireToError = reinterpret_cast<SetWireToError> (dlsym (xlib, "XESetWireToError")))
        for (int errorCode = 1; errorCode < 256; ++errorCode)
            setWireToError (display, errorCode, dropError);

    dlclose (xlib);
}
#else
void OZXErrorFilter::installForPlugIn() {}
#endif
