#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui_testing
{
/** Test processes run side by side on one display share its pointer and its keyboard focus: a
    window that another process shows, or a warp it makes, lands in the middle of this one's
    gesture. While one of these lives, other test processes on the same display wait for theirs.
    Every DesktopTestWindow holds one; a test that shows real windows some other way holds one
    for as long as its windows are up. */
class ScopedDisplayLock
{
public:
    ScopedDisplayLock();
    ~ScopedDisplayLock();

private:
    JUCE_DECLARE_NON_COPYABLE (ScopedDisplayLock)
};

/** Puts a component on the Xvfb desktop at a known place and drives it with the real pointer.

    Components that read the pointer from the desktop (getMouseXYRelative asks the X server), not
    from the event, can only be driven this way: the X pointer is warped to each position first,
    and the event then enters through the window's peer, as one from the X server would. Positions
    are in the component's own coordinates. Needs a display (the test command runs the tests under
    Xvfb). */
class DesktopTestWindow
{
public:
    /** Shows the component, at its current size, with its top-left corner at screenTopLeft. */
    explicit DesktopTestWindow (juce::Component& content, juce::Point<int> screenTopLeft = { 40, 40 });
    ~DesktopTestWindow();

    juce::ComponentPeer& peer() const;

    void moveTo (juce::Point<float> position);
    void press (juce::Point<float> position, juce::ModifierKeys extraModifiers = {});
    void dragTo (juce::Point<float> position, juce::ModifierKeys extraModifiers = {});
    void release (juce::Point<float> position, juce::ModifierKeys extraModifiers = {});

    /** Press, drag through every point in order, release at the last; pumps between events. */
    void drag (std::initializer_list<juce::Point<float>> path, juce::ModifierKeys extraModifiers = {});
    void click (juce::Point<float> position, juce::ModifierKeys extraModifiers = {});
    void doubleClick (juce::Point<float> position);
    void wheel (juce::Point<float> position, float deltaY);
    void pressKey (const juce::KeyPress& key);

    /** Lets the message loop run, so repaints, async updates and X replies come through. */
    static void pump (int milliseconds = 20);

private:
    void send (juce::Point<float> position, juce::ModifierKeys modifiers);

    ScopedDisplayLock displayLock;
    juce::Component& component;
    juce::int64 time = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopTestWindow)
};
} // namespace ui_testing
