#pragma once

#include "ui/DesktopTestWindow.h"

#include <vector>

namespace sequence_testing
{
using Path = std::vector<juce::Point<float>>;

/** Press at the first point, drag through the others, release at the last. */
inline void draw (ui_testing::DesktopTestWindow& window, const Path& path)
{
    window.press (path.front());

    for (size_t i = 1; i < path.size(); ++i)
        window.dragTo (path[i]);

    window.release (path.back());
}
} // namespace sequence_testing
