// The X headers come in through JUCE's own include, which needs this switch; they stay in this
// file because Xlib's macros clash with JUCE and GoogleTest elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "HostScreenGrab.h"

#include <X11/extensions/Xcomposite.h>

#include "XImageToJuce.h"

namespace host_testing
{
namespace
{
::Window windowOf (juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();
    // A component that is not on the desktop has no peer, so 0 stands for "no window", and both
    // callers below give up on it; otherwise the peer's native handle is the X window id.
    return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}
} // namespace

bool keepWindowContents (juce::Component& onDesktop)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = windowOf (onDesktop);
    int eventBase = 0, errorBase = 0;

    if (display == nullptr || window == 0 || !XCompositeQueryExtension (display, &eventBase, &errorBase))
        return false;

    // Automatic redirection keeps the window showing on screen as usual while the server also
    // keeps its contents, and its children's, off screen.
    XCompositeRedirectWindow (display, window, CompositeRedirectAutomatic);
    XSync (display, False);
    return true;
}

juce::Image grabWindowContents (juce::Component& onDesktop)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = windowOf (onDesktop);
    XWindowAttributes attributes;

    if (display == nullptr || window == 0 || XGetWindowAttributes (display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable)
        return {};

    XSync (display, False);
    // The sync before this makes the server have done drawing requests already sent; the pixmap
    // names the kept contents at this moment and is freed as soon as it is read.
    const auto pixmap = XCompositeNameWindowPixmap (display, window);
    XSync (display, False);

    if (pixmap == 0)
        return {};

    // The whole window is read from the pixmap's origin, at the size the attributes gave.
    auto* image = XGetImage (display, pixmap, 0, 0, (unsigned int) attributes.width,
                             (unsigned int) attributes.height, AllPlanes, ZPixmap);
    XFreePixmap (display, pixmap);

    if (image == nullptr)
        return {};

    auto result = toJuceImage (*image, attributes.width, attributes.height);
    XDestroyImage (image);
    return result;
}
} // namespace host_testing
