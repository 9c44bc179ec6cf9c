/*
 * Checks the letterbox: contentArea picks the largest centred 4:3 rectangle of any window. A
 * layout for a window of any shape equals the layout for that area's size, moved to the area's
 * origin. In a live editor forced to a non-4:3 size, nothing but the background colour is drawn
 * around the area while a panel slides in.
 */
#include "EditorTestFixture.h"

namespace
{
using Rect = juce::Rectangle<int>;

// One window size and the content area expected for it.
struct AreaCase
{
    int w, h;
    Rect area;
};

// The largest 4:3 area of the window, centred; a 4:3 window (as the host's constrainer makes
// them, rounded to whole pixels) is its own area.
const AreaCase areaCases[] {
    { 1024, 768, { 0, 0, 1024, 768 } },     { 820, 615, { 0, 0, 820, 615 } },
    { 801, 601, { 0, 0, 801, 601 } },       { 1500, 866, { 172, 0, 1155, 866 } },
    { 700, 700, { 0, 87, 700, 525 } },      { 800, 601, { 0, 0, 800, 600 } },
    { 4096, 2304, { 512, 0, 3072, 2304 } },
};

// Worked cases: 1500 x 866 is too wide, so the width is 866 × 4/3 ≈ 1154.7 → 1155 and x is (1500 −
// 1155) / 2 = 172.5 → 172. For 700 x 700 the height is 525 and y is 87. 800 x 601 drops to 600
// high, while 801 x 601 is kept whole.
TEST (EditorLetterbox, TheLayoutTakesTheLargest4To3AreaCentred)
{
    for (const auto& c : areaCases)
        EXPECT_EQ (OZEditorLayout::contentArea (c.w, c.h), c.area) << c.w << " x " << c.h;
}

// Fonts must not change with the offset; only positions move, by the area's top-left corner.
TEST (EditorLetterbox, EveryPlaceIsThePlaceInA4To3WindowOfTheAreasSizeMovedToTheArea)
{
    for (const auto& c : areaCases)
    {
        // Mixed slide values, so the check covers panels that are partly or fully open, not just
        // closed ones.
        const OZEditorLayout::PanelValues panels { 0.5f, 1.0f, 0.25f, 1.0f };
        const auto letterboxed = OZEditorLayout::compute (c.w, c.h, panels);
        const auto alone = OZEditorLayout::compute (c.area.getWidth(), c.area.getHeight(), panels);
        const auto by = c.area.getPosition();

        EXPECT_EQ (letterboxed.headerPanel, alone.headerPanel + by) << c.w << " x " << c.h;
        // The semi-transparent cover spans exactly the content area, not the whole window.
        EXPECT_EQ (letterboxed.semiTransparentPanel, c.area);
        EXPECT_EQ (letterboxed.infoPanel, alone.infoPanel + by);
        EXPECT_EQ (letterboxed.settingsPanel, alone.settingsPanel + by);
        EXPECT_EQ (letterboxed.fadersTable, alone.fadersTable + by);
        EXPECT_EQ (letterboxed.presetsBottomPanel, alone.presetsBottomPanel + by);
        EXPECT_EQ (letterboxed.playLabel, alone.playLabel + by);
        EXPECT_EQ (letterboxed.presetsLabelFontHeight, alone.presetsLabelFontHeight);
        EXPECT_EQ (letterboxed.playLabelFontHeight, alone.playLabelFontHeight);
    }
}

using EditorLetterboxWindow = EditorFixture;

TEST_F (EditorLetterboxWindow, AroundThe4To3AreaTheWindowShowsOnlyItsBackground)
{
    for (auto [w, h] : { std::pair { 1500, 866 }, { 700, 700 } })
    {
        // setBounds goes past the constrainer, so the window keeps its non-4:3 size; the ASSERT
        // proves it did.
        editor->setBounds (0, 0, w, h); // as a host imposes it, past the constrainer
        ASSERT_EQ (editor->getWidth(), w);

        // A panel on its way in crosses the space around the area: it must not show there.
        editor->openPanel (Panel::settings);
        // A few ticks leave the settings panel part-way through its slide, where it crosses the
        // strip beside the area.
        tick (5);

        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto area = OZEditorLayout::contentArea (w, h);
        juce::RectangleList<int> around (Rect (w, h));
        around.subtract (area);
        // The resizer corner draws its own marks and is left out of the background check.
        around.subtract ({ w - 18, h - 18, 18, 18 }); // the window's resizer corner
        int notBackground = 0;

        for (const auto& r : around)
            for (int y = r.getY(); y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                    notBackground += image.getPixelAt (x, y) != juce::Colour (0xff2d343c) ? 1 : 0;

        EXPECT_EQ (notBackground, 0) << w << " x " << h;
        EXPECT_EQ (editor->headerPanel.getBounds().getTopLeft(), area.getTopLeft());
        // Lets the panel finish its slide before the next size is set.
        ticksUntilAtRest();
    }
}
} // namespace
