#include "LooksTestHelpers.h"
#include "ui/components/OZBypassButtons.h"
#include "ui/components/OZInfiniteButtons.h"
#include "ui/components/OZSquenceDirectionButtons.h"
#include "ui/components/OZTypeOfFilterButton.h"
#include "ui/components/OZWetImage.h"
#include "ui/lookandfeel/OZPalette.h"

#include <functional>

using namespace LooksTest;

// Colours at chosen pixels of each control at its size in the editor at 1024 x 768: the pill and
// circle bodies where no image lies over them, the circles behind the across button and the
// number, the corners outside the outlines, and the shadows beside the button backgrounds.

namespace
{
struct Probe
{
    const char* what;
    int x, y;
    juce::Colour colour;
};

void expectPixels (juce::Component& c, int w, int h, std::initializer_list<Probe> probes)
{
    c.setSize (w, h);
    const auto image = paintComponent (c);

    for (auto& p : probes)
        EXPECT_TRUE (pixelIs (image, p.x, p.y, p.colour)) << p.what;
}
} // namespace

TEST (ControlsPaint, BodiesCirclesAndCorners)
{
    OZTypeOfFilterButton filter;
    expectPixels (filter, 153, 174,
                  { { "HP pill body, left of the image", 18, 47, OZPalette::controlFill },
                    { "LP pill body, right of the image", 60, 128, OZPalette::controlFill },
                    { "left of the pills", 10, 87, OZPalette::transparent } });

    OZSquenceDirectionButtons direction;
    expectPixels (direction, 124, 139,
                  { { "ping-pong circle body", 4, 68, OZPalette::controlFill },
                    { "forward circle body", 22, 28, OZPalette::controlFill },
                    { "outside the forward circle", 19, 15, OZPalette::transparent } });

    OZBypassButtons bypass;
    expectPixels (bypass, 87, 31,
                  { { "circle inside the across button's ring", 70, 15, OZPalette::inactiveCircle },
                    { "pill body at the left end", 2, 15, OZPalette::controlFill },
                    { "outside the pill", 0, 30, OZPalette::transparent } });

    OZInfiniteButtons infinity;
    expectPixels (infinity, 87, 31,
                  { { "circle behind the number, left of it", 62, 15, OZPalette::inactiveCircle },
                    { "pill body between the sign and the circle", 57, 27, OZPalette::controlFill },
                    { "outside the pill", 86, 0, OZPalette::transparent } });

    OZWetImage wet;
    expectPixels (wet, 31, 31,
                  { { "circle body left of the drops", 3, 15, OZPalette::controlFill },
                    { "outside the circle", 1, 1, OZPalette::transparent } });
}

TEST (ControlsPaint, ButtonBackgroundsCastShadowsDownAndRight)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<juce::Component>()> make;
        int w, h;
        juce::Rectangle<int> background;
    };

    const Case cases[] = {
        { "filter type",
          [] { return std::make_unique<OZTypeOfFilterButton>(); },
          153,
          174,
          { 15, 72, 50, 31 } },
        { "direction",
          [] { return std::make_unique<OZSquenceDirectionButtons>(); },
          124,
          139,
          { 0, 55, 27, 27 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto component = c.make();
        component->setSize (c.w, c.h);
        const auto image = paintComponent (*component);

        // Just below a background: dark and translucent, the black of the shadow.
        const auto below = image.getPixelAt (c.background.getCentreX(), c.background.getBottom() + 3);
        EXPECT_GT (below.getAlpha(), 0x10);
        EXPECT_LT (below.getBrightness(), 0.05f);

        // Cast to the right: darker beside the right edge than beside the left (where there is room).
        if (c.background.getX() >= 4)
        {
            EXPECT_GT (image.getPixelAt (c.background.getRight() + 3, c.background.getCentreY()).getAlpha(),
                       image.getPixelAt (c.background.getX() - 3, c.background.getCentreY()).getAlpha());
        }
    }
}
