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

/** Drops every error raised on this window system's connection, if it has one. */
void installOn (juce::XWindowSystem& windowSystem)
{
    auto* display = windowSystem.getDisplay();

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
} // namespace

void OZXErrorFilter::installForPlugIn()
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
        return;

    if (auto* windowSystem = juce::XWindowSystem::getInstance())
        installOn (*windowSystem);
}

void OZXErrorFilter::installForNewInstance()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (juce::JUCEApplicationBase::isStandaloneApp() || messageManager == nullptr)
        return;

    const auto installOnOpenConnection = []
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            installOn (*windowSystem);
    };

    // The hook is set on a connection that JUCE's message thread may be reading at this moment,
    // so it is set from that thread (or while it is held); a host often makes its instances on
    // other threads.
    if (messageManager->currentThreadHasLockedMessageManager())
        installOnOpenConnection();
    else
        juce::MessageManager::callAsync (installOnOpenConnection);
}
#else
void OZXErrorFilter::installForPlugIn() {}
void OZXErrorFilter::installForNewInstance() {}
#endif
