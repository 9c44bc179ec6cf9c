#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The straight stroke between two pointer positions of one drag, for the step rows.

    The desktop reports a moving pointer only every few pixels, so a quick stroke across a row of
    narrow steps jumps over some of them. The rows treat the pointer as having moved in a straight
    line from the previous position to the current one and edit the steps it crossed on the way.
*/
struct OZPointerStroke
{
    /** Where the event happened, in the pixels of c. The rows take every position from the event,
        never from the desktop pointer: a press or drag handled late, while the message thread was
        busy, would otherwise land where the pointer is by then. */
    static juce::Point<int> positionIn (juce::Component& c, const juce::MouseEvent& e)
    {
        return e.getEventRelativeTo (&c).position.roundToInt();
    }

    OZPointerStroke (juce::Point<int> start, juce::Point<int> end, juce::Rectangle<float> area)
        : from (start.toFloat())
        , to (end.toFloat())
    {
        clip (area);
    }

    /** True when the horizontal span [left, right] (both ends included) lies on the part of the
        stroke inside the area and holds neither end of the stroke: a step the pointer jumped over.
        The steps under the two ends are the ones the row edits anyway. */
    bool skipsOver (float left, float right) const
    {
        if (!inside.has_value())
            return false;

        const auto holds = [left, right] (float x) { return left <= x && x <= right; };

        if (holds (from.x) || holds (to.x))
            return false;

        return right >= inside->first && left <= inside->second;
    }

    /** The height of the stroke where it crosses the span [left, right], taken at the span's centre
        (or at the nearest end of the part inside the area). */
    float yAcross (float left, float right) const
    {
        jassert (inside.has_value() && to.x != from.x);
        const auto x = juce::jlimit (inside->first, inside->second, (left + right) * 0.5f);
        return from.y + (to.y - from.y) * (x - from.x) / (to.x - from.x);
    }

private:
    // Liang-Barsky: keeps the x-extent of the part of the stroke inside the area, if any.
    void clip (juce::Rectangle<float> area)
    {
        if (from.x == to.x)
            return;

        const auto d = to - from;
        float t0 = 0.0f, t1 = 1.0f;

        const auto edge = [&t0, &t1] (float p, float q)
        {
            if (p == 0.0f)
                return q >= 0.0f;

            const auto r = q / p;

            if (p < 0.0f)
            {
                if (r > t1)
                    return false;
                t0 = juce::jmax (t0, r);
            }
            else
            {
                if (r < t0)
                    return false;
                t1 = juce::jmin (t1, r);
            }

            return true;
        };

        if (edge (-d.x, from.x - area.getX()) && edge (d.x, area.getRight() - from.x) &&
            edge (-d.y, from.y - area.getY()) && edge (d.y, area.getBottom() - from.y))
        {
            const auto xa = from.x + t0 * d.x, xb = from.x + t1 * d.x;
            inside = std::make_pair (juce::jmin (xa, xb), juce::jmax (xa, xb));
        }
    }

    juce::Point<float> from, to;
    std::optional<std::pair<float, float>> inside;
};
