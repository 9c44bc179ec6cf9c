/*
 * Paints only the editor's own paint routine into an RGB image the size of the window and samples
 * single pixels from it. The band tests compare exact ARGB values at points away from every
 * shadow. The shadow tests call a pixel shaded when its brightness is more than 0.01 below the
 * ground colour, and probe just outside control bounds taken from the editor's children.
 */
#include "EditorTestFixture.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
/** The window's own painting, without its children, at 1024 x 768. */
juce::Image paintBackground (TorvaneAudioProcessorEditor& editor)
{
    // The image starts cleared, so any pixel the paint routine leaves alone reads as cleared
    // rather than as leftover data.
    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paint (g);
    return image;
}

bool isShaded (juce::Colour pixel, juce::Colour base)
{
    // The 0.01 margin keeps tiny colour rounding from counting as shadow.
    return pixel.getBrightness() < base.getBrightness() - 0.01f;
}

struct PixelCase
{
    const char* where;
    int x, y;
    juce::Colour expected;
};

// Points clear of every shadow: the bands and their rounded top corners.
const PixelCase bandPixels[] {
    { "top band", 40, 285, OZPalette::controlFill },
    { "body below y 291", 40, 295, OZPalette::panelBackground },
    { "body just above the bottom band", 40, 688, OZPalette::panelBackground },
    { "bottom band from y 691", 40, 700, OZPalette::controlFill },
    { "body's rounded corner leaves the top band showing", 1, 292, OZPalette::controlFill },
    { "bottom band's rounded corner leaves the body showing", 1, 692, OZPalette::panelBackground },
    { "the dice's bounding corner is outside its hexagon's shadow", 476, 116, OZPalette::controlFill },
};

using EditorPaint = EditorFixture;

TEST_F (EditorPaint, BandsAtTheirHeights)
{
    const auto image = paintBackground (*editor);

    // Exact equality, so any blending or shadow reaching a listed point fails the test.
    for (const auto& c : bandPixels)
        EXPECT_EQ (image.getPixelAt (c.x, c.y).getARGB(), c.expected.getARGB()) << c.where;
}

TEST_F (EditorPaint, ShadowsFallBelowAndRightOfTheControls)
{
    const auto image = paintBackground (*editor);

    struct ShadowCase
    {
        const char* name;
        juce::Rectangle<int> bounds;
        juce::Colour ground;
    };

    const ShadowCase cases[] {
        { "resonance", editor->resonanceSlider.getBounds(), OZPalette::controlFill },
        { "dry/wet", editor->dryWetSlider.getBounds(), OZPalette::controlFill },
        { "faders' right strip", editor->shadowStripRight.getBounds(), OZPalette::panelBackground },
        { "move-back circle", editor->moveBackBackground.getBounds(), OZPalette::panelBackground },
    };

    for (const auto& c : cases)
    {
        // A point 3 pixels below each control's centre must be darker than the ground it sits on.
        const auto below = image.getPixelAt (c.bounds.getCentreX(), c.bounds.getBottom() + 3);
        EXPECT_TRUE (isShaded (below, c.ground)) << c.name << " " << below.toDisplayString (true);
    }

    // Offset (4, 5): a lone control casts nothing above or left of itself beyond the blur.
    const auto circle = editor->moveBackBackground.getBounds();
    // Probes 6 pixels above and 7 pixels left of the circle, where nothing may fall, against 3
    // pixels right of it, where the shadow must appear.
    EXPECT_FALSE (
        isShaded (image.getPixelAt (circle.getCentreX(), circle.getY() - 6), OZPalette::panelBackground));
    EXPECT_FALSE (
        isShaded (image.getPixelAt (circle.getX() - 7, circle.getCentreY()), OZPalette::panelBackground));
    EXPECT_TRUE (
        isShaded (image.getPixelAt (circle.getRight() + 3, circle.getCentreY()), OZPalette::panelBackground));

    // The dice casts a hexagon: under its lowest corner there is shadow.
    const auto dice = editor->dice.getBounds();
    EXPECT_TRUE (
        isShaded (image.getPixelAt (dice.getCentreX() + 4, dice.getBottom() + 1), OZPalette::controlFill));

    // The header's shadow reaches under it.
    EXPECT_TRUE (isShaded (image.getPixelAt (512, 72), OZPalette::controlFill));
}
} // namespace
