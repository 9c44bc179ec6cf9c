// The X headers come in through JUCE's own include, which needs this switch; they stay in this
// file because Xlib's macros clash with JUCE and GoogleTest elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "HostScreenGrab.h"

namespace host_testing
{
juce::Image grabScreen (juce::Rectangle<int> area)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr || area.isEmpty())
        return {};

    XSync (display, False);
    auto* image =
        XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                   (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            result.setPixelAt (x, y, juce::Colour ((juce::uint32) (XGetPixel (image, x, y) | 0xff000000u)));

    XDestroyImage (image);
    return result;
}
} // namespace host_testing
