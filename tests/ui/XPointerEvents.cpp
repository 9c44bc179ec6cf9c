// The X headers come in through JUCE's own include, which needs this switch; they stay in this
// file because Xlib's macros clash with JUCE and GoogleTest elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "XPointerEvents.h"

namespace ui_testing
{
void stopServerPointerEvents (juce::ComponentPeer& peer)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    if (display == nullptr || window == 0)
        return;

    XWindowAttributes attributes;

    if (XGetWindowAttributes (display, window, &attributes) == 0)
        return;

    XSelectInput (display, window,
                  attributes.your_event_mask & ~(PointerMotionMask | EnterWindowMask | LeaveWindowMask));
    XSync (display, False);
}
} // namespace ui_testing
