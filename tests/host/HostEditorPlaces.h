#pragma once

#include "editor/OZEditorLayout.h"

// Places of controls inside the plug-in's window that the window's layout does not give on its
// own, worked out the way the window's components work out theirs: fractions of their parents,
// truncated or rounded as each component does. The host reaches the controls only through the
// screen, so these are where its pointer goes.
namespace host_places
{
inline int fractionOf (float fraction, int size)
{
    return (int) (fraction * (float) size);
}

inline int nearestFractionOf (float fraction, int size)
{
    return juce::roundToInt (fraction * (float) size);
}

/** The fast-preset bar's slot (0 to 15) in the window, as the bar places its buttons. */
inline juce::Rectangle<int> fastPresetSlot (const OZEditorLayout& layout, int slot)
{
    const auto bar = layout.presetsBottomPanel;
    const auto w = (float) bar.getWidth();
    const auto h = (float) bar.getHeight();
    return juce::Rectangle<int> ((int) ((w - 0.05f * w) * 0.0625f * (float) slot + 0.03f * w),
                                 (int) (0.25f * h), (int) (0.0625f * w - 0.12f * h),
                                 (int) (0.65f * h - 0.12f * h)) +
           bar.getPosition();
}

/** The header's RESET and UNDO buttons in the plug-ins (the standalone program places them after
    its STEREO/MONO button instead). */
inline juce::Rectangle<int> headerResetButton (const OZEditorLayout& layout)
{
    const auto header = layout.headerPanel;
    const auto w = header.getWidth();
    const auto h = header.getHeight();
    const auto logoRight = (int) ((float) w * 2.0f * 0.01f) + (int) ((float) w * 15.0f * 0.01f);
    return juce::Rectangle<int> (logoRight + nearestFractionOf (0.03f, w),
                                 h / 2 - nearestFractionOf (0.25f, h), nearestFractionOf (0.1f, w),
                                 nearestFractionOf (0.5f, h)) +
           header.getPosition();
}

inline juce::Rectangle<int> headerUndoButton (const OZEditorLayout& layout)
{
    const auto header = layout.headerPanel;
    const auto w = header.getWidth();
    const auto h = header.getHeight();
    const auto sliderWidth = nearestFractionOf (0.15f, w);
    const auto tempoLabelRight =
        (w - sliderWidth) / 2 + sliderWidth + nearestFractionOf (0.005f, w) + nearestFractionOf (0.7f, h);
    return juce::Rectangle<int> (tempoLabelRight + nearestFractionOf (0.05f, w),
                                 h / 2 - nearestFractionOf (0.25f, h), nearestFractionOf (0.1f, w),
                                 nearestFractionOf (0.5f, h)) +
           header.getPosition();
}

/** The settings panel's mapping table and channel box in the window, with the panel slid in. */
struct MappingTable
{
    explicit MappingTable (juce::Rectangle<int> window)
    {
        const auto panel =
            OZEditorLayout::compute (window.getWidth(), window.getHeight(), { 0, 0, 0, 1 }).settingsPanel;
        area = panel;
        const int titleBottom = fractionOf (0.03f, panel.getHeight()) + fractionOf (0.06f, panel.getHeight());
        const juce::Rectangle<int> table { fractionOf (0.052f, panel.getWidth()), titleBottom,
                                           panel.getWidth() - fractionOf (0.05f, panel.getWidth()),
                                           fractionOf (0.9f, panel.getHeight()) };
        const auto w = table.getWidth();
        const auto h = table.getHeight();
        channelBox = juce::Rectangle<int> (0, fractionOf (0.04f, h), w - fractionOf (0.05f, w),
                                           fractionOf (0.05f, h)) +
                     table.getPosition() + panel.getPosition();
        const auto buttonsBottom = fractionOf (0.04f, h) + fractionOf (0.05f, h) + fractionOf (0.01f, h) +
                                   fractionOf (0.02f, h) + fractionOf (0.05f, h);
        list = juce::Rectangle<int> (0, buttonsBottom + fractionOf (0.01f, h), w - fractionOf (0.05f, w),
                                     fractionOf (0.8f, h)) +
               table.getPosition() + panel.getPosition();
        rowHeight = fractionOf (0.04f, h);
    }

    /** A point inside row r's controller box, which sits at the right-hand end of the row whatever
        room the list's scroll bar takes. */
    juce::Point<int> controllerBoxOf (int row) const
    {
        return { list.getX() + fractionOf (0.85f, list.getWidth()),
                 list.getY() + row * rowHeight + rowHeight / 2 };
    }

    /** The box's pop-up list lays its items over the box, the one chosen now on the box itself,
        one box height apart. */
    juce::Point<int> itemBelowTheChosenOne (int row, int itemsDown) const
    {
        return controllerBoxOf (row) + juce::Point<int> (0, itemsDown * fractionOf (0.8f, rowHeight));
    }

    juce::Rectangle<int> area, list, channelBox;
    int rowHeight = 0;
};
} // namespace host_places
