#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace
{
// A repaint of many small areas side by side (a row of faders, say) leaves a clip whose rows each
// hold as many edges as a row of JUCE's edge table has room for: 16 strips, 32 edges a row.
constexpr int imageW = 100, imageH = 10, numStrips = 16, stripPitch = 6, stripW = 3;

bool inStrip (int x)
{
    return x < numStrips * stripPitch && x % stripPitch < stripW;
}

juce::RectangleList<int> strips()
{
    juce::RectangleList<int> list;

    for (int i = 0; i < numStrips; ++i)
        list.addWithoutMerging ({ i * stripPitch, 0, stripW, imageH });

    return list;
}

struct BottomRowCut
{
    const char* name;
    std::function<void (juce::Graphics&)> cut;
    std::function<int (int x)> bottomRowAlpha; // what the bottom row of a strip is filled with
};
} // namespace

// Cutting such a clip on its bottom row makes JUCE move that row into its scratch row, which
// starts right where the bottom row's room ends: the copy must cope with the two touching.
TEST (JuceEdgeTable, FullClipRowsCutOnTheBottomRowFillTheRightPixels)
{
    const BottomRowCut cuts[] = {
        { "path with a half-covered bottom row",
          [] (juce::Graphics& g)
          {
              juce::Path path;
              path.addRectangle (0.0f, 0.0f, (float) imageW, (float) imageH - 0.5f);
              g.reduceClipRegion (path);
          },
          [] (int) { return 128; } },
        { "rectangle excluded from half the bottom row",
          [] (juce::Graphics& g)
          {
              juce::Path path;
              path.addRectangle (0.0f, 0.0f, (float) imageW, (float) imageH);
              g.reduceClipRegion (path);
              g.excludeClipRegion ({ 0, imageH - 1, imageW / 2, 1 });
          },
          [] (int x) { return x < imageW / 2 ? 0 : 255; } },
    };

    for (auto& c : cuts)
    {
        SCOPED_TRACE (c.name);
        juce::Image image (juce::Image::SingleChannel, imageW, imageH, true);

        {
            juce::Graphics g (image);
            g.reduceClipRegion (strips());
            c.cut (g);
            g.fillAll (juce::Colours::white);
        }

        for (int y = 0; y < imageH; ++y)
            for (int x = 0; x < imageW; ++x)
            {
                const int expected = !inStrip (x) ? 0 : y < imageH - 1 ? 255 : c.bottomRowAlpha (x);
                EXPECT_NEAR (image.getPixelAt (x, y).getAlpha(), expected, 2) << "x " << x << ", y " << y;
            }
    }
}
