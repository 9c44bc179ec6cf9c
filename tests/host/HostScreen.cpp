#include "HostScreen.h"

// Xlib's macros clash with JUCE and GoogleTest, so its headers stay in this file, after JUCE's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "XImageToJuce.h"

namespace host_testing
{
namespace
{
Display* asDisplay (void* d)
{
    return static_cast<Display*> (d);
}

/** A connection to the X server. When its last client leaves, the server starts over and, for a
    moment, resets the connections that come in: the next test's first connection, a moment after
    the last one closed, can meet that, so it is tried again for a while. */
Display* connect()
{
    const auto until = juce::Time::getMillisecondCounter() + 10000;

    for (;;)
    {
        if (auto* d = XOpenDisplay (nullptr))
            return d;

        if (juce::Time::getMillisecondCounter() >= until)
            return nullptr;

        juce::Thread::sleep (50);
    }
}
} // namespace

HostScreen::HostScreen()
    : display (connect())
{
}

HostScreen::~HostScreen()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

juce::Image HostScreen::grab (juce::Rectangle<int> area) const
{
    juce::Image result (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()),
                        true);

    if (display == nullptr || area.isEmpty())
        return result;

    auto* d = asDisplay (display);
    XSync (d, False);
    auto* image =
        XGetImage (d, DefaultRootWindow (d), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                   (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return result;

    result = toJuceImage (*image, area.getWidth(), area.getHeight());
    XDestroyImage (image);
    return result;
}

void HostScreen::moveTo (juce::Point<int> position)
{
    if (display == nullptr)
        return;

    XTestFakeMotionEvent (asDisplay (display), -1, position.x, position.y, CurrentTime);
    XSync (asDisplay (display), False);
}

void HostScreen::pressLeft()
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
    XSync (asDisplay (display), False);
}

void HostScreen::releaseLeft()
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
    XSync (asDisplay (display), False);
}

int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());

    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;

    return count;
}
} // namespace host_testing
