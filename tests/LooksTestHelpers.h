#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

/** Pixel helpers for the headless drawing tests: everything is painted into ARGB images that
    start fully transparent.
*/
namespace LooksTest
{
inline juce::Image blankImage (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}

inline juce::Image paintComponent (juce::Component& c)
{
    auto image = blankImage (c.getWidth(), c.getHeight());
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

/** A component that wears a look for the length of a test and drops it before the look goes. */
template <typename ComponentType>
struct Wearing
{
    template <typename... Args>
    Wearing (juce::LookAndFeel& look, int w, int h, Args&&... args)
        : component (std::forward<Args> (args)...)
    {
        component.setLookAndFeel (&look);
        component.setBounds (0, 0, w, h);
    }

    ~Wearing() { component.setLookAndFeel (nullptr); }

    ComponentType component;
};

/** Largest difference of any channel, alpha included. */
inline int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (
        std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
        std::abs ((int) a.getGreen() - (int) b.getGreen()), std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = 2)
{
    const auto actual = image.getPixelAt (x, y);

    if (distance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is #" << actual.toDisplayString (true) << ", expected #"
           << expected.toDisplayString (true);
}

/** Number of pixels within the tolerance of the colour. */
inline int countPixels (const juce::Image& image, juce::Colour colour, int tolerance = 2)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (distance (image.getPixelAt (x, y), colour) <= tolerance)
                ++n;

    return n;
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** Smallest rectangle holding every pixel that is not fully transparent. */
inline juce::Rectangle<int> paintedArea (const juce::Image& image)
{
    juce::Rectangle<int> area;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion (juce::Rectangle<int> (x, y, 1, 1));

    return area;
}
} // namespace LooksTest
