#pragma once

#include <juce_graphics/juce_graphics.h>

namespace host_testing
{
/** The display as a user meets it, through a connection of its own to the X server: what is on
    the screen, and the pointer with its left button (moved and pressed through the XTEST
    extension, so the events reach whichever window lies under the pointer, also a window that a
    loaded plug-in made and the host cannot reach into). */
class HostScreen
{
public:
    /** Connects to the display, waiting out an X server that is starting over. */
    HostScreen();
    ~HostScreen();

    bool isOpen() const noexcept { return display != nullptr; }

    /** The pixels of an area of the screen. */
    juce::Image grab (juce::Rectangle<int> screenArea) const;

    void moveTo (juce::Point<int> screenPosition);
    void pressLeft();
    void releaseLeft();

private:
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (HostScreen)
};

/** How many pixels two pictures of one size differ in (all of them when the sizes differ). */
int countDifferentPixels (const juce::Image& a, const juce::Image& b);
} // namespace host_testing
