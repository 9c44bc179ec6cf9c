#pragma once

// Include after the X headers (Xlib's macros clash with JUCE and GoogleTest elsewhere, so only the
// source files that read the screen include this).

namespace host_testing
{
/** The pixels of an image read from the X server, opaque. */
inline juce::Image toJuceImage (XImage& image, int width, int height)
{
    juce::Image result (juce::Image::RGB, juce::jmax (1, width), juce::jmax (1, height), true);
    const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixelColour (x, y,
                                   juce::Colour ((juce::uint32) (0xff000000u | XGetPixel (&image, x, y))));

    return result;
}
} // namespace host_testing
