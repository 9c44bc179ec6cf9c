/*
 * Shows a component as a real desktop window and feeds it mouse, wheel and key events through its
 * peer, keeping the X pointer in step with each one. Every instance holds the display-wide lock
 * for its whole life: ScopedDisplayLock is the first member, so it is entered before the
 * constructor body shows the window and left only after the destructor body has removed it. The
 * constructor silences X errors, shows the window, cuts the server's own pointer events to it and
 * pumps the loop. After that, send warps the pointer, sets JUCE's modifier state and hands the
 * event to the peer. Each event carries a timestamp 20 ms later than the one before.
 */
#include "DesktopTestWindow.h"

#include "XPointerEvents.h"
#include "standalone/XErrorTolerance.h"

namespace ui_testing
{
namespace
{
// A function-local static, so every window and ScopedDisplayLock in one process uses the same lock
// object. The name keeps only the digits of DISPLAY, so ":99" gives "TorvaneDesktopTestWindow99".
juce::InterProcessLock& displayLock()
{
    static juce::InterProcessLock lock (
        "TorvaneDesktopTestWindow" +
        juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789"));
    return lock;
}
} // namespace

ScopedDisplayLock::ScopedDisplayLock()
{
    // Waits with no time-out until no other process on the same display holds the lock.
    displayLock().enter();
}

ScopedDisplayLock::~ScopedDisplayLock()
{
    displayLock().exit();
}

DesktopTestWindow::DesktopTestWindow (juce::Component& content, juce::Point<int> screenTopLeft)
    : component (content)
{
    // Must come before addToDesktop, because the window setup under Xvfb raises X errors that
    // Xlib's default handler would turn into the end of the process.
    standalone_testing::tolerateXErrors();
    component.setTopLeftPosition (screenTopLeft);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    component.toFront (true);
    // Needs the peer that addToDesktop has just created, and must run before any send, so that the
    // pointer warps send makes produce no late motion events.
    stopServerPointerEvents (peer());
    // Starts the event clock at wall-clock time; send and wheel each add 20 ms, so doubleClick's
    // two presses land 60 ms apart on this clock.
    time = juce::Time::currentTimeMillis();
    // Gives the new window time to map and paint before the first event arrives.
    pump (100);
}

DesktopTestWindow::~DesktopTestWindow()
{
    component.removeFromDesktop();
    pump (20);
}

juce::ComponentPeer& DesktopTestWindow::peer() const
{
    auto* p = component.getPeer();
    // A peer exists only between addToDesktop and removeFromDesktop.
    jassert (p != nullptr);
    return *p;
}

void DesktopTestWindow::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void DesktopTestWindow::send (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // The X pointer goes first: whatever the component asks the desktop must agree with the event.
    // JUCE's idea of the buttons held follows the event, as it does for a real button press.
    juce::Desktop::setMousePosition (component.localPointToGlobal (position).roundToInt());
    // Lets the warp reach the X server before the event whose handler may ask the desktop where
    // the pointer is.
    pump (5);
    juce::ModifierKeys::currentModifiers = modifiers;
    time += 20;
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, time);
    pump (5);
}

void DesktopTestWindow::moveTo (juce::Point<float> position)
{
    send (position, {});
}

void DesktopTestWindow::press (juce::Point<float> position, juce::ModifierKeys extraModifiers)
{
    // press and dragTo send the same event. The peer reads it as a press or a drag from whether
    // the left button was already down in the previous event.
    send (position, extraModifiers.withFlags (juce::ModifierKeys::leftButtonModifier));
}

void DesktopTestWindow::dragTo (juce::Point<float> position, juce::ModifierKeys extraModifiers)
{
    send (position, extraModifiers.withFlags (juce::ModifierKeys::leftButtonModifier));
}

void DesktopTestWindow::release (juce::Point<float> position, juce::ModifierKeys extraModifiers)
{
    // withoutMouseButtons keeps the keyboard modifiers, so a shift-drag still has shift held at
    // its release.
    send (position, extraModifiers.withoutMouseButtons());
}

void DesktopTestWindow::drag (std::initializer_list<juce::Point<float>> path,
                              juce::ModifierKeys extraModifiers)
{
    jassert (path.size() > 0);
    auto it = path.begin();
    press (*it, extraModifiers);

    for (++it; it != path.end(); ++it)
        dragTo (*it, extraModifiers);

    // The release reuses the last point, so a path of one point is a press and release in place.
    release (*(path.end() - 1), extraModifiers);
}

void DesktopTestWindow::click (juce::Point<float> position, juce::ModifierKeys extraModifiers)
{
    // Moving first with no button down keeps the press from being read as a drag from wherever the
    // last event left the pointer.
    moveTo (position);
    press (position, extraModifiers);
    release (position, extraModifiers);
}

void DesktopTestWindow::doubleClick (juce::Point<float> position)
{
    click (position);
    click (position);
}

void DesktopTestWindow::wheel (juce::Point<float> position, float deltaY)
{
    // Unlike send, there is no pump between the warp and the event; the single pump after the
    // event covers both.
    juce::Desktop::setMousePosition (component.localPointToGlobal (position).roundToInt());
    // Vertical scroll only, not reversed, not smooth and not inertial.
    juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
    time += 20;
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, time, details);
    pump (10);
}

void DesktopTestWindow::pressKey (const juce::KeyPress& key)
{
    peer().handleKeyPress (key);
    pump (10);
}
} // namespace ui_testing
