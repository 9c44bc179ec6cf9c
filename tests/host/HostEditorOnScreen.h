#pragma once

#include "HostScreen.h"
#include "HostTestHelpers.h"
#include "editor/OZEditorLayout.h"

#include <functional>
#include <memory>

/** The three icon buttons at the right-hand end of the window's header (0 presets, 1 settings,
    2 collapse), placed as the header places them: fractions of its size, truncated. */
inline juce::Rectangle<int> headerIconButton (const OZEditorLayout& layout, int index)
{
    const auto header = layout.headerPanel;
    const auto w = header.getWidth();
    const auto h = header.getHeight();
    const auto part = [] (float fraction, int size) { return (int) (fraction * (float) size); };
    const auto pitch = part (0.03f, w) + part (0.01f, w);
    return juce::Rectangle<int> (w - part (0.13f, w) + index * pitch,
                                 h / 2 - juce::roundToInt (0.18f * (float) h), part (0.03f, w),
                                 part (0.32f, h)) +
           header.getPosition();
}

/** The plug-in's view in a host window on the display, as a user meets it: the screen's pixels and
    the pointer, in the view's own coordinates. The plug-in's components live in its own module,
    out of the host's reach. */
class HostEditorOnScreen
{
public:
    static void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Opens the window, then waits until its picture holds still: the view is drawn over several
        passes of the plug-in's loop once it is up. */
    void openWindow (juce::AudioPluginInstance& plugin)
    {
        window = std::make_unique<HostedPluginWindow> (plugin);

        if (window->editor == nullptr)
            return;

        parkPointer();
        updateLayout();
        waitUntilStill();
    }

    void closeWindow() { window.reset(); }

    /** Where the window places its controls at its present size. */
    void updateLayout()
    {
        layout = OZEditorLayout::compute (window->editor->getWidth(), window->editor->getHeight());
    }

    juce::Rectangle<int> whole() const { return { window->editor->getWidth(), window->editor->getHeight() }; }

    void waitUntilStill()
    {
        auto previous = grab (whole());

        for (int i = 0; i < 30; ++i)
        {
            pump (100);
            auto now = grab (whole());

            if (i >= 3 && host_testing::countDifferentPixels (now, previous) == 0)
                break;

            previous = now;
        }
    }

    juce::Rectangle<int> onScreen (juce::Rectangle<int> area) const
    {
        return area + window->editor->getScreenPosition();
    }

    juce::Image grab (juce::Rectangle<int> area) { return screen.grab (onScreen (area)); }

    /** Pumps until the area's pixels satisfy the condition, or two seconds have passed. */
    bool waitForPixels (juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& condition)
    {
        const auto until = juce::Time::getMillisecondCounter() + 2000;

        while (juce::Time::getMillisecondCounter() < until)
        {
            pump (20);

            if (condition (grab (area)))
                return true;
        }

        return false;
    }

    /** Out of the window, so that no control shows the pointer over it. */
    void parkPointer() { screen.moveTo ({ 1250, 1000 }); }

    void click (juce::Point<int> position)
    {
        const auto p = window->editor->getScreenPosition() + position;
        screen.moveTo (p);
        pump (50);
        screen.pressLeft();
        pump (150); // a hand holds the button long enough for the press to be drawn
        screen.releaseLeft();
        pump (100);
        parkPointer();
        pump (50);
    }

    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        const auto origin = window->editor->getScreenPosition();
        screen.moveTo (origin + from);
        pump (50);
        screen.pressLeft();
        pump (50);

        for (int i = 1; i <= 5; ++i)
        {
            screen.moveTo (origin + from + (to - from) * i / 5);
            pump (30);
        }

        screen.releaseLeft();
        pump (100);
        parkPointer();
        pump (50);
    }

    host_testing::HostScreen screen;
    std::unique_ptr<HostedPluginWindow> window;
    OZEditorLayout layout;
};
