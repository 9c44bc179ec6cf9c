// The X headers come in through JUCE's own include, which needs this switch; they stay in this
// file because Xlib's macros clash with JUCE and GoogleTest elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "XPointerEvents.h"

namespace ui_testing
{
void stopServerPointerEvents (juce::ComponentPeer& peer)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    // The peer's native handle is the X window id; a null handle becomes 0, which the check below
    // treats as no window.
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    if (display == nullptr || window == 0)
        return;

    XWindowAttributes attributes;

    // A zero status means the attributes could not be read, and the event mask is then left as it
    // is.
    if (XGetWindowAttributes (display, window, &attributes) == 0)
        return;

    XSelectInput (display, window,
                  attributes.your_event_mask & ~(PointerMotionMask | EnterWindowMask | LeaveWindowMask));
    // Returns only once the server has applied the new mask, so no warp made after this can
    // deliver motion events to the window.
    XSync (display, False);
}

void sendClickThatXlibHolds (juce::ComponentPeer& peer, juce::Point<int> positionInPeer)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    if (display == nullptr || window == 0)
        return;

    const auto onScreen = peer.localToGlobal (positionInPeer);

    // The press is sent first. The release carries Button1Mask in its state because that field
    // gives the buttons held just before the event.
    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = type;
        button.display = display;
        button.window = window;
        button.root = DefaultRootWindow (display);
        button.time = CurrentTime;
        button.x = positionInPeer.x;
        button.y = positionInPeer.y;
        button.x_root = onScreen.x;
        button.y_root = onScreen.y;
        button.state = type == ButtonRelease ? Button1Mask : 0;
        button.button = Button1;
        button.same_screen = True;
        // With propagate False, the server delivers the event only to clients that selected this
        // mask on this window.
        XSendEvent (display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                    &event);
    }

    XSync (display, False);
}
} // namespace ui_testing
