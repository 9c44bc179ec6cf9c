/*
 * Shared helpers for the gallery pages. `save` writes an image as a PNG file, and `caption` and
 * `paintAt` draw labels and components onto a `Graphics`. A `Sheet` pairs an image with a
 * `Graphics` already scaled by `zoom`, so callers place things in unzoomed units. `pages` holds
 * the list that each `Registration` fills during static initialisation.
 */
#include "Gallery.h"

#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZPalette.h"

namespace gallery
{
bool save (const juce::Image& image, const juce::File& file)
{
    // `FileOutputStream` appends to a file that already exists, so the old file is removed first;
    // otherwise bytes of an earlier, longer picture would stay behind the new PNG.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (OZPalette::greyText);
    g.setFont (getSemiBoldFont (11.0f, 0.1f));
    g.drawFittedText (text, area.toNearestInt(), juce::Justification::centredLeft, 2, 0.7f);
}

void paintAt (juce::Graphics& g, juce::Component& c, juce::Point<float> where)
{
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (where));
    c.paintEntireComponent (g, true);
}

Sheet::Sheet (int w, int h)
    : image (juce::Image::ARGB, juce::roundToInt ((float) w * zoom), juce::roundToInt ((float) h * zoom),
             true)
    , g (image)
{
    g.fillAll (OZPalette::panelBackground);
    g.addTransform (juce::AffineTransform::scale (zoom));
}

bool saveSnapshot (juce::Component& c, const juce::File& file)
{
    return save (c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f), file);
}

std::vector<Page>& pages()
{
    // A function-local static is built on first use, so registrations made from other source
    // files' static initialisers always find it constructed.
    static std::vector<Page> list;
    return list;
}
} // namespace gallery
