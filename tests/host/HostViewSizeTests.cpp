// The plug-in's view and a host's frame agreeing on the window's size, through the SDK's own
// interfaces: the frame answers the view's requests (IPlugFrame::resizeView) the way different
// hosts do, and imposes sizes of its own (IPlugView::onSize) the way a host does when the user
// drags its window. What counts is what the user sees: the host's whole window painted by the
// view, in its 4:3 shape.
#include "HostEditorOnScreen.h"
#include "SdkViewHost.h"
#include "standalone/XErrorTolerance.h"

namespace
{
using vst3_testing::SdkViewHost;
using Rect = juce::Rectangle<int>;

const juce::Colour background { 0xff2d343c };

int countPixels (const juce::Image& image, Rect area, const std::function<bool (juce::Colour)>& test)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;

    return n;
}

/** Two colours more than a rounding step apart: the same picture drawn at another place of the
    screen may blend an edge one step differently. */
bool apart (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) > 2 || std::abs (a.getGreen() - b.getGreen()) > 2 ||
           std::abs (a.getBlue() - b.getBlue()) > 2;
}

/** Pixels of pure black: what the plug-in wrapper and the host's window show where the view does
    not paint. The view's own colours and shadows are never pure black. */
int unpaintedPixels (const juce::Image& image)
{
    return countPixels (image, image.getBounds(),
                        [] (juce::Colour c) { return c == juce::Colour (0xff000000); });
}

class VST3ViewSize : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { standalone_testing::tolerateXErrors(); }

    void SetUp() override
    {
        ASSERT_TRUE (host.open()) << host.problem;
        ASSERT_EQ (host.viewSize(), Rect (1024, 768));
        host.run (300);
    }

    void clickCollapse()
    {
        const auto size = host.viewSize();
        host.click (
            headerIconButton (OZEditorLayout::compute (size.getWidth(), size.getHeight()), 2).getCentre());
    }

    bool asked (Rect size) const
    {
        return std::find (host.requests.begin(), host.requests.end(), size) != host.requests.end();
    }

    /** Waits until the view fills the host's window, every pixel painted (the host's window is
        black after each change of its size, so these are pixels painted at the new size). */
    bool fillsTheWindow()
    {
        return host.runUntil (
            [this] {
                return host.viewSize() == host.windowOnScreen().withZeroOrigin() &&
                       unpaintedPixels (host.grab()) == 0;
            },
            5000);
    }

    /** The window's picture once it holds still: the view draws over several passes of its loop,
        which a busy machine can space out, so the picture must hold for a second. */
    juce::Image stillPicture()
    {
        auto previous = host.grab();
        int alike = 0;

        for (int i = 0; i < 100 && alike < 10; ++i)
        {
            host.run (100);
            auto now = host.grab();
            alike = host_testing::countDifferentPixels (now, previous) == 0 ? alike + 1 : 0;
            previous = now;
        }

        return previous;
    }

    SdkViewHost host;
};

TEST_F (VST3ViewSize, TheViewLetsTheHostResizeItAndProposes4To3SizesWithinItsLimits)
{
    EXPECT_TRUE (host.canResize());

    struct Case
    {
        Rect proposed, answered;
    };

    const Case cases[] { { { 1500, 866 }, { 1155, 866 } }, { { 1200, 693 }, { 924, 693 } },
                         { { 700, 700 }, { 700, 525 } },   { { 800, 600 }, { 800, 600 } },
                         { { 100, 100 }, { 256, 192 } },   { { 5000, 5000 }, { 3072, 2304 } } };

    for (const auto& c : cases)
        EXPECT_EQ (host.constrained (c.proposed.getWidth(), c.proposed.getHeight()), c.answered)
            << c.proposed.toString();
}

TEST_F (VST3ViewSize, CollapseResizesTheWindowWhereTheHostTakesTheSize)
{
    host.answer = SdkViewHost::Answer::accept;
    clickCollapse();
    ASSERT_TRUE (host.runUntil ([this] { return host.viewSize() == Rect (820, 615); }));
    EXPECT_EQ (host.requests.back(), Rect (820, 615));
    EXPECT_EQ (host.windowOnScreen().getWidth(), 820);
    EXPECT_TRUE (fillsTheWindow());

    clickCollapse();
    EXPECT_TRUE (host.runUntil ([this] { return host.viewSize() == Rect (1024, 768); }));
    EXPECT_EQ (host.requests.back(), Rect (1024, 768));
    EXPECT_TRUE (fillsTheWindow());
}

TEST_F (VST3ViewSize, WhereTheHostRefusesTheCollapsedSizeTheViewStillFillsItsWindow)
{
    host.answer = SdkViewHost::Answer::refuse;
    clickCollapse();
    ASSERT_TRUE (host.runUntil ([this] { return asked (Rect (820, 615)); }));
    EXPECT_EQ (host.windowOnScreen().getWidth(), 1024);
    EXPECT_TRUE (fillsTheWindow()) << "the view is " << host.viewSize().toString()
                                   << " in a window of 1024 x 768";
}

TEST_F (VST3ViewSize, WhereTheHostPutsItsOwnSizeBackTheViewFollowsIt)
{
    // Ardour 7.3 takes the request, then its own layout gives its window the size it first had.
    host.answer = SdkViewHost::Answer::acceptThenRevert;
    clickCollapse();
    ASSERT_TRUE (host.runUntil ([this] { return asked (Rect (820, 615)); }));
    EXPECT_TRUE (host.runUntil ([this] { return host.windowOnScreen().getWidth() == 1024; }));
    EXPECT_TRUE (fillsTheWindow()) << "the view is " << host.viewSize().toString();
}

struct ImposedSize
{
    int w, h;
};

class VST3ViewSizeImposed
    : public VST3ViewSize
    , public ::testing::WithParamInterface<ImposedSize>
{
};

TEST_P (VST3ViewSizeImposed, TheViewKeepsIts4To3ShapeInTheMiddleOfTheHostsWindow)
{
    const auto [w, h] = GetParam();
    const auto area = OZEditorLayout::contentArea (w, h);

    host.impose (w, h);
    ASSERT_TRUE (fillsTheWindow()) << "the view is " << host.viewSize().toString();
    const auto shown = stillPicture();

    // The window's resizer corner stays at the window's corner; everything else around the 4:3
    // area is the background.
    const Rect corner { w - 18, h - 18, 18, 18 };
    juce::RectangleList<int> around (Rect (w, h));
    around.subtract (area);
    around.subtract (corner);
    int notBackground = 0;

    for (const auto& r : around)
        notBackground += countPixels (shown, r, [] (juce::Colour c) { return c != background; });

    EXPECT_EQ (notBackground, 0);

    // Inside it, the view looks as it does in a window of exactly that size.
    host.impose (area.getWidth(), area.getHeight());
    ASSERT_TRUE (fillsTheWindow());
    const auto atThatSize = stillPicture();
    const auto inner = shown.getClippedImage (area);
    int different = 0;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            if (!(x >= area.getWidth() - 18 && y >= area.getHeight() - 18)) // that window's resizer corner
                different += apart (inner.getPixelAt (x, y), atThatSize.getPixelAt (x, y)) ? 1 : 0;

    EXPECT_EQ (different, 0) << "of " << area.getWidth() * area.getHeight() << " pixels";
}

INSTANTIATE_TEST_SUITE_P (Host, VST3ViewSizeImposed,
                          ::testing::Values (ImposedSize { 800, 600 }, ImposedSize { 1200, 900 },
                                             ImposedSize { 1200, 693 }, ImposedSize { 700, 700 },
                                             ImposedSize { 1101, 900 }),
                          [] (const auto& p)
                          { return std::to_string (p.param.w) + "x" + std::to_string (p.param.h); });
} // namespace
