#include "HostXWindowActions.h"

// Before Xlib's internal header, which defines min and max as macros.
#include <string>

// Xlib's macros clash with JUCE and GoogleTest, so its headers stay in this file. Xlib's internal
// header gives the connection's resource id mask.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace host_testing
{
namespace
{
Display* asDisplay (void* d)
{
    return static_cast<Display*> (d);
}

/** The children of a window, or nothing when it is gone. */
struct Children
{
    Children (Display* d, Window w)
    {
        Window root = 0, parentWindow = 0;
        ok = XQueryTree (d, w, &root, &parentWindow, &list, &count) != 0;
        parent = parentWindow;
    }

    ~Children()
    {
        if (list != nullptr)
            XFree (list);
    }

    bool ok = false;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
};
} // namespace

HostXWindowActions::HostXWindowActions()
    : display (XOpenDisplay (nullptr))
{
    // On a desktop the window manager made these atoms long before any host started. Xvfb runs
    // none, and JUCE's window code then names atoms that do not exist: BadAtom errors no user
    // meets, which would hide the ones this host is about.
    const char* windowManagerAtoms[] = { "WM_PROTOCOLS",
                                         "WM_TAKE_FOCUS",
                                         "WM_DELETE_WINDOW",
                                         "WM_CHANGE_STATE",
                                         "WM_STATE",
                                         "_NET_WM_PING",
                                         "_NET_WM_WINDOW_TYPE",
                                         "_NET_WM_WINDOW_TYPE_NORMAL",
                                         "_NET_WM_WINDOW_TYPE_COMBO",
                                         "_NET_WM_STATE",
                                         "_NET_WM_STATE_HIDDEN",
                                         "_NET_WM_STATE_FULLSCREEN",
                                         "_NET_WM_ALLOWED_ACTIONS",
                                         "_NET_FRAME_EXTENTS",
                                         "_NET_WORKAREA",
                                         "_MOTIF_WM_HINTS" };

    if (display != nullptr)
    {
        for (auto* name : windowManagerAtoms)
            XInternAtom (asDisplay (display), name, False);

        XSync (asDisplay (display), False);
    }
}

HostXWindowActions::~HostXWindowActions()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

unsigned long HostXWindowActions::findForeignWindowBelow (unsigned long top) const
{
    if (display == nullptr || top == 0)
        return 0;

    // Windows a connection makes carry its resource id base in their high bits.
    const auto mask = asDisplay (display)->resource_mask;
    const auto owner = top & ~mask;
    Children children (asDisplay (display), top);

    for (unsigned int i = 0; i < children.count; ++i)
    {
        if ((children.list[i] & ~mask) != owner)
            return children.list[i];

        if (auto below = findForeignWindowBelow (children.list[i]))
            return below;
    }

    return 0;
}

unsigned long HostXWindowActions::parentOf (unsigned long window) const
{
    if (display == nullptr)
        return 0;

    Children children (asDisplay (display), window);
    return children.ok ? children.parent : 0;
}

unsigned long HostXWindowActions::createTopLevel (int width, int height)
{
    if (display == nullptr)
        return 0;

    auto* d = asDisplay (display);
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    auto window = XCreateWindow (d, DefaultRootWindow (d), 0, 0, (unsigned int) width, (unsigned int) height,
                                 0, CopyFromParent, InputOutput, nullptr, CWOverrideRedirect, &attributes);
    XMapWindow (d, window);
    XSync (d, False);
    return window;
}

void HostXWindowActions::destroy (unsigned long window)
{
    if (display != nullptr)
        XDestroyWindow (asDisplay (display), window);
}

void HostXWindowActions::reparent (unsigned long window, unsigned long newParent)
{
    if (display != nullptr)
        XReparentWindow (asDisplay (display), window, newParent, 0, 0);
}

void HostXWindowActions::resize (unsigned long window, int width, int height)
{
    if (display != nullptr)
        XResizeWindow (asDisplay (display), window, (unsigned int) width, (unsigned int) height);
}

void HostXWindowActions::focus (unsigned long window)
{
    if (display != nullptr)
        XSetInputFocus (asDisplay (display), window, RevertToParent, CurrentTime);
}

void HostXWindowActions::movePointerTo (int x, int y)
{
    if (display != nullptr)
        XWarpPointer (asDisplay (display), 0, DefaultRootWindow (asDisplay (display)), 0, 0, 0, 0, x, y);
}

void HostXWindowActions::sendXEmbed (unsigned long window, long message, long detail, long data1, long data2)
{
    if (display == nullptr)
        return;

    auto* d = asDisplay (display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (d, "_XEMBED", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = message;
    event.xclient.data.l[2] = detail;
    event.xclient.data.l[3] = data1;
    event.xclient.data.l[4] = data2;
    XSendEvent (d, window, False, NoEventMask, &event);
}

unsigned long HostXWindowActions::becomeSettingsManager()
{
    if (display == nullptr)
        return 0;

    auto* d = asDisplay (display);
    const auto window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    const auto settings = XInternAtom (d, "_XSETTINGS_SETTINGS", False);

    // Byte order (this machine's, in which the numbers that follow are written), three bytes of
    // padding, serial, number of settings.
    const unsigned int one = 1;
    unsigned char block[12] = {};
    block[0] = *reinterpret_cast<const unsigned char*> (&one) == 1 ? LSBFirst : MSBFirst;
    XChangeProperty (d, window, settings, settings, 8, PropModeReplace, block, (int) sizeof (block));

    XSetSelectionOwner (d,
                        XInternAtom (d, ("_XSETTINGS_S" + std::to_string (DefaultScreen (d))).c_str(), False),
                        window, CurrentTime);
    return window;
}

void HostXWindowActions::sync()
{
    if (display != nullptr)
        XSync (asDisplay (display), False);
}
} // namespace host_testing
