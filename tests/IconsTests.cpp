/*
 * Checks the SVG icon set that getIcons() builds once per process. A table maps each row number to
 * a pointer-to-member of OZIcons, the viewBox size it must parse with, and the colours its drawing
 * must show. render draws an icon scaled to a pixel width, and coverageDifferences compares two
 * such pictures by alpha alone. On these two steps rest the per-icon parse and colour tests, the
 * pairs that must cover the same pixels, and the three icons that must be mirrored, shrunken
 * copies of others. One test ties the table to the struct's member layout. Another checks that
 * buttons taking images from the set leave the shared drawables in place.
 */
#include "LooksTestHelpers.h"
#include "ui/lookandfeel/OZIcons.h"

namespace
{
using Member = std::unique_ptr<juce::Drawable> OZIcons::*;

// A row's number must equal its position in the table, because row() indexes by position and the
// layout test checks the member offset against number.
struct IconRow
{
    int number;
    const char* name;
    Member member;
    // The expected viewBox size in SVG units, compared within 1e-4; it can be far from pixel size
    // (0.543 x 0.689 for moveNextNormal).
    float width, height;
    // The colours the row names; every one must cover some pixels of the drawing.
    std::vector<juce::uint32> colours;
};

const std::vector<IconRow>& iconRows()
{
    // Built on first call and kept for the process, so test names generated at instantiation and
    // the tests themselves read the same rows.
    static const std::vector<IconRow> rows {
        { 0, "logo", &OZIcons::logo, 812.0f, 196.0f, { 0xffd6ab27, 0xff8a7640 } },
        { 1, "metronome", &OZIcons::metronome, 42.3f, 40.1f, { 0xfffd294f, 0xffffffff } },
        { 2, "presetsNormal", &OZIcons::presetsNormal, 42.2f, 31.0f, { 0xff888888 } },
        { 3, "presetsDown", &OZIcons::presetsDown, 42.2f, 31.0f, { 0xffeeeeee } },
        { 4, "settingsNormal", &OZIcons::settingsNormal, 33.1f, 34.1f, { 0xff888888 } },
        { 5, "settingsDown", &OZIcons::settingsDown, 33.1f, 34.1f, { 0xffeeeeee } },
        { 6, "loadNormal", &OZIcons::loadNormal, 36.0f, 32.0f, { 0xff888888 } },
        { 7, "loadDown", &OZIcons::loadDown, 36.0f, 32.0f, { 0xffeeeeee } },
        { 8, "collapseOn", &OZIcons::collapseOn, 100.0f, 100.0f, { 0xffeeeeee } },
        { 9, "collapseOff", &OZIcons::collapseOff, 100.0f, 100.0f, { 0xff888888 } },
        { 10, "diceBackground", &OZIcons::diceBackground, 200.0f, 200.0f, { 0xff2d343c, 0xff3e454d } },
        { 11, "diceNormal", &OZIcons::diceNormal, 112.3f, 111.1f, { 0xffffbe00 } },
        { 12, "diceDown", &OZIcons::diceDown, 112.3f, 111.1f, { 0xff6d6e76 } },
        { 13, "keyOff", &OZIcons::keyOff, 512.0f, 512.0f, { 0xff57595f } },
        { 14, "keyOn", &OZIcons::keyOn, 512.0f, 512.0f, { 0xffffbe00 } },
        { 15, "resetLockNormal", &OZIcons::resetLockNormal, 169.0f, 86.0f, { 0xff57595f } },
        { 16, "resetLockDown", &OZIcons::resetLockDown, 169.0f, 86.0f, { 0xff8c92a4 } },
        { 17, "resetDotsNormal", &OZIcons::resetDotsNormal, 169.0f, 86.0f, { 0xff57595f, 0xff484c55 } },
        { 18, "lowPassOn", &OZIcons::lowPassOn, 100.0f, 100.0f, { 0xffffbe00 } },
        { 19, "lowPassOff", &OZIcons::lowPassOff, 100.0f, 100.0f, { 0xff676d77 } },
        { 20, "bandPassOff", &OZIcons::bandPassOff, 100.0f, 100.0f, { 0xff676d77 } },
        { 21, "bandPassOn", &OZIcons::bandPassOn, 100.0f, 100.0f, { 0xffffbe00 } },
        { 22, "highPassOff", &OZIcons::highPassOff, 100.0f, 100.0f, { 0xff676d77 } },
        { 23, "highPassOn", &OZIcons::highPassOn, 100.0f, 100.0f, { 0xffffbe00 } },
        { 24, "resetSequenceNormal", &OZIcons::resetSequenceNormal, 100.0f, 100.0f, { 0xff57595f } },
        { 25, "resetSequenceDown", &OZIcons::resetSequenceDown, 100.0f, 100.0f, { 0xff8c92a4 } },
        { 26, "forwardOff", &OZIcons::forwardOff, 270.0f, 150.0f, { 0xff57595f } },
        { 27, "forwardOn", &OZIcons::forwardOn, 270.0f, 150.0f, { 0xffffbe00 } },
        { 28, "pingPongOff", &OZIcons::pingPongOff, 100.0f, 100.0f, { 0xff57595f } },
        { 29, "pingPongOn", &OZIcons::pingPongOn, 100.0f, 100.0f, { 0xffffbe00 } },
        { 30, "backwardOff", &OZIcons::backwardOff, 100.0f, 100.0f, { 0xff57595f } },
        { 31, "backwardOn", &OZIcons::backwardOn, 100.0f, 100.0f, { 0xffffbe00 } },
        { 32, "wet", &OZIcons::wet, 100.0f, 100.0f, { 0xff666d77 } },
        { 33, "bypassAcrossNormal", &OZIcons::bypassAcrossNormal, 100.0f, 100.0f, { 0xffebebeb } },
        { 34, "bypassAcrossDown", &OZIcons::bypassAcrossDown, 100.0f, 100.0f, { 0xffffbe00 } },
        { 35, "bypassSwitchOff", &OZIcons::bypassSwitchOff, 100.0f, 100.0f, { 0xff7a7c83 } },
        { 36, "bypassSwitchOn", &OZIcons::bypassSwitchOn, 17.0f, 9.0f, { 0xffffbe00 } },
        { 37, "infinityOff", &OZIcons::infinityOff, 100.0f, 100.0f, { 0xff666d77 } },
        { 38, "infinityOn", &OZIcons::infinityOn, 100.0f, 100.0f, { 0xffffbe00 } },
        { 39, "moveNextNormal", &OZIcons::moveNextNormal, 0.543f, 0.689f, { 0xff666d77 } },
        { 40, "moveNextDown", &OZIcons::moveNextDown, 0.543f, 0.689f, { 0xffffbe00 } },
        { 41, "moveBackNormal", &OZIcons::moveBackNormal, 100.0f, 100.0f, { 0xff666d77 } },
        { 42, "moveBackDown", &OZIcons::moveBackDown, 100.0f, 100.0f, { 0xffffbe00 } },
        { 43, "nextGrey", &OZIcons::nextGrey, 50.0f, 50.0f, { 0xff888888 } },
        { 44, "nextWhite", &OZIcons::nextWhite, 210.0f, 297.0f, { 0xffffffff } },
        { 45, "backGrey", &OZIcons::backGrey, 50.0f, 50.0f, { 0xff888888 } },
        { 46, "backWhite", &OZIcons::backWhite, 210.0f, 297.0f, { 0xffffffff } },
        { 47, "closeNormal", &OZIcons::closeNormal, 29.5f, 29.4f, { 0xff888888 } },
        { 48, "closeDown", &OZIcons::closeDown, 29.5f, 29.4f, { 0xffeeeeee } },
        { 49, "rowDecorationBack", &OZIcons::rowDecorationBack, 100.0f, 100.0f, { 0xff4b4d55 } },
        { 50, "rowDecorationNext", &OZIcons::rowDecorationNext, 0.543f, 0.689f, { 0xff4b4d55 } },
        { 51, "removeNormal", &OZIcons::removeNormal, 51.2f, 60.4f, { 0xffeeeeee } },
        { 52, "removeDown", &OZIcons::removeDown, 51.2f, 60.4f, { 0xff888888 } },
        { 53, "play", &OZIcons::play, 30.0f, 30.0f, { 0xff2b70dc, 0xff4b4d55, 0xff22272b } },
        { 54, "stop", &OZIcons::stop, 30.0f, 30.0f, { 0xffef5f5e, 0xff4b4d55, 0xff22272b } },
    };
    return rows;
}

// No bounds check: number must lie in [0, OZIcons::numIcons).
const IconRow& row (int number)
{
    return iconRows()[(size_t) number];
}

const juce::Drawable& icon (int number)
{
    // Dereferences the member's unique_ptr, so the icon must have parsed; tests that draw assert a
    // non-null member first where they can.
    return *(getIcons().*(row (number).member));
}

juce::Rectangle<float> viewBox (const juce::Drawable& d)
{
    // The viewBox is known only through a DrawableComposite's content area; any other Drawable
    // yields an empty rectangle, with zero width.
    if (auto* composite = dynamic_cast<const juce::DrawableComposite*> (&d))
        return composite->getContentArea();

    return {};
}

/** Draws an icon with its viewBox scaled to the image width. */
juce::Image render (const juce::Drawable& d, int pixelWidth, juce::AffineTransform extra = {})
{
    const auto box = viewBox (d);
    // Fits the viewBox width to the image: for the 812 x 196 logo at 200 pixels, scale is about
    // 0.2463 and the height rounds from 48.3 to 48; for moveNextNormal (0.543 x 0.689) scale is
    // about 368.3 and the height is 254.
    const auto scale = (float) pixelWidth / box.getWidth();
    auto image = LooksTest::blankImage (pixelWidth, juce::roundToInt (box.getHeight() * scale));
    juce::Graphics g (image);
    d.draw (g, 1.0f,
            extra.followedBy (juce::AffineTransform::translation (-box.getX(), -box.getY()).scaled (scale)));
    return image;
}

/** Pixels whose coverage differs clearly between two pictures of the same size. */
int coverageDifferences (const juce::Image& a, const juce::Image& b)
{
    // Only alpha is compared, so the same shape in two colours counts as equal; a difference above
    // 96 of 255 lets anti-aliased edges vary a little. The loops run over a's size, so callers
    // assert equal bounds first.
    int n = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (std::abs ((int) a.getPixelAt (x, y).getAlpha() - (int) b.getPixelAt (x, y).getAlpha()) > 96)
                ++n;

    return n;
}

class Icon : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST (Icons, TheTableCoversEveryMemberInDeclarationOrder)
{
    // The row count must match the member count before offsets are compared, so a missing row
    // fails here rather than as an offset mismatch.
    ASSERT_EQ ((int) iconRows().size(), OZIcons::numIcons);
    const auto& icons = getIcons();
    // Members are compared as byte addresses relative to the first.
    const auto* first = reinterpret_cast<const char*> (&(icons.*(row (0).member)));

    for (auto& r : iconRows())
    {
        const auto* member = reinterpret_cast<const char*> (&(icons.*(r.member)));
        // Each member must sit number unique_ptrs after the first, so the table follows
        // declaration order and the members lie back to back; an icon inserted or reordered in the
        // struct fails with its row name.
        EXPECT_EQ (member - first,
                   (std::ptrdiff_t) ((size_t) r.number * sizeof (std::unique_ptr<juce::Drawable>)))
            << r.name;
    }
}

TEST_P (Icon, ParsesWithTheViewBoxOfItsRow)
{
    const auto& r = row (GetParam());
    const auto& member = getIcons().*(r.member);

    // A null member means the SVG did not parse; the assertion stops the test before viewBox
    // dereferences it.
    ASSERT_NE (member, nullptr) << r.name << " did not parse";
    const auto box = viewBox (*member);
    EXPECT_NEAR (box.getWidth(), r.width, 1.0e-4f) << r.name;
    EXPECT_NEAR (box.getHeight(), r.height, 1.0e-4f) << r.name;
}

TEST_P (Icon, DrawsInTheColoursOfItsRow)
{
    const auto& r = row (GetParam());
    ASSERT_NE (getIcons().*(r.member), nullptr);
    // Each icon is drawn 200 pixels wide, whatever its viewBox units.
    const auto image = render (icon (r.number), 200);

    // The gold gradient of the logo is checked against two colours along it, more loosely.
    const auto tolerance = r.number == 0 ? 24 : 3;

    // Each listed colour must cover more than 20 pixels, so a colour that shows only as a few edge
    // pixels does not count.
    for (auto colour : r.colours)
        EXPECT_GT (LooksTest::countPixels (image, juce::Colour (colour), tolerance), 20)
            << r.name << " has no #" << juce::Colour (colour).toDisplayString (true);

    // Single-colour icons draw nothing else but anti-aliased edges.
    if (r.colours.size() == 1)
    {
        // Only fully opaque pixels are counted, so partly covered edge pixels that blend into
        // transparency pass; any opaque pixel more than 3 away in some channel is a stray colour.
        int opaqueOther = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y);
                    p.getAlpha() == 0xff && LooksTest::distance (p, juce::Colour (r.colours[0])) > 3)
                    ++opaqueOther;

        EXPECT_EQ (opaqueOther, 0) << r.name;
    }
}

// The range end is exclusive, giving rows 0 through numIcons - 1, each named after its row.
INSTANTIATE_TEST_SUITE_P (Icons, Icon, ::testing::Range (0, OZIcons::numIcons),
                          [] (const auto& testInfo) { return std::string (row (testInfo.param).name); });

namespace
{
struct SameDrawing
{
    // Row numbers of two icons that must cover the same pixels.
    int first, second;
};

// "as N in colour X": the same drawing in another colour.
const SameDrawing sameDrawings[] = { { 2, 3 },   { 4, 5 },   { 6, 7 },   { 8, 9 },   { 11, 12 }, { 13, 14 },
                                     { 15, 16 }, { 18, 19 }, { 20, 21 }, { 22, 23 }, { 24, 25 }, { 26, 27 },
                                     { 28, 29 }, { 30, 31 }, { 33, 34 }, { 37, 38 }, { 39, 40 }, { 41, 42 },
                                     { 47, 48 }, { 51, 52 }, { 39, 50 }, { 41, 49 } };

class SameShape : public ::testing::TestWithParam<SameDrawing>
{
};
} // namespace

// The last two table entries cross families (moveNext with rowDecorationNext, moveBack with
// rowDecorationBack), so the pairs are not only Normal/Down states.
TEST_P (SameShape, CoversTheSamePixels)
{
    const auto [a, b] = GetParam();
    const auto imageA = render (icon (a), 200);
    const auto imageB = render (icon (b), 200);

    // Equal bounds need the same viewBox aspect ratio, because render derives the height from it.
    ASSERT_EQ (imageA.getBounds(), imageB.getBounds());
    EXPECT_EQ (coverageDifferences (imageA, imageB), 0) << row (a).name << " / " << row (b).name;
    // Two empty pictures would also show no differences, so the first must be painted across more
    // than 50 pixels.
    EXPECT_GT (LooksTest::paintedArea (imageA).getWidth(), 50);
}

INSTANTIATE_TEST_SUITE_P (Icons, SameShape, ::testing::ValuesIn (sameDrawings),
                          [] (const auto& testInfo) {
                              return std::string (row (testInfo.param.first).name) + "_" +
                                     row (testInfo.param.second).name;
                          });

namespace
{
struct MirroredDrawing
{
    // Row numbers of an icon and of the icon that must be its mirror image.
    int original, mirrored;
};

// The drawing of the original row mirrored left to right and scaled to take 69 % of a 100 x 100
// frame, centred in it.
const MirroredDrawing mirroredDrawings[] = { { 26, 30 }, { 36, 35 }, { 39, 41 } };

class Mirrored : public ::testing::TestWithParam<MirroredDrawing>
{
};
} // namespace

TEST_P (Mirrored, IsTheOriginalFlippedAtSixtyNinePercent)
{
    const auto [original, mirrored] = GetParam();
    const auto box = viewBox (icon (original));
    // Fits the longer side to 69 units: forwardOff at 270 x 150 gives scale 69 / 270 ≈ 0.2556, w =
    // 69 and h ≈ 38.3, so the centring offsets are 15.5 and about 30.8.
    const auto scale = 69.0f / juce::jmax (box.getWidth(), box.getHeight());
    const auto w = box.getWidth() * scale, h = box.getHeight() * scale;

    // Flip inside the original's box, scale, centre in the 100 x 100 frame, then draw the frame
    // at 200 pixels as render does.
    const auto flipAndFit = juce::AffineTransform (-1.0f, 0.0f, box.getWidth(), 0.0f, 1.0f, 0.0f)
                                .scaled (scale)
                                .translated ((100.0f - w) * 0.5f, (100.0f - h) * 0.5f)
                                .scaled (2.0f);

    // 200 x 200 matches render's output only because every mirrored row has a square 100 x 100
    // viewBox.
    auto expected = LooksTest::blankImage (200, 200);
    {
        juce::Graphics g (expected);
        icon (original).draw (g, 1.0f, flipAndFit);
    }
    const auto actual = render (icon (mirrored), 200);

    ASSERT_EQ (actual.getBounds(), expected.getBounds());
    // Fewer than 8 differing pixels allows for rounding between the two drawing paths; a painted
    // width above 100 shows the mirrored icon really fills most of its frame.
    EXPECT_LT (coverageDifferences (actual, expected), 8) << row (mirrored).name;
    EXPECT_GT (LooksTest::paintedArea (actual).getWidth(), 100);
}

INSTANTIATE_TEST_SUITE_P (Icons, Mirrored, ::testing::ValuesIn (mirroredDrawings),
                          [] (const auto& testInfo)
                          { return std::string (row (testInfo.param.mirrored).name); });

TEST (Icons, AreParsedOncePerProcess)
{
    const auto* set = &getIcons();
    // Pointers are recorded by row number, which equals the row's position, so the later
    // comparison can index by number.
    std::vector<const juce::Drawable*> drawables;

    for (auto& r : iconRows())
        drawables.push_back ((set->*(r.member)).get());

    // Several "editors" take their images from the set; each button keeps copies of its own.
    for (int editor = 0; editor < 3; ++editor)
    {
        juce::DrawableButton button ("presets", juce::DrawableButton::ImageFitted);
        button.setImages (getIcons().presetsNormal.get(), getIcons().presetsDown.get());

        EXPECT_NE (button.getNormalImage(), nullptr);
        // The button's normal image is a different object from the set's drawable, so setImages
        // keeps its own copy and the shared icon is left in place.
        EXPECT_NE (button.getNormalImage(), getIcons().presetsNormal.get());
    }

    // After the buttons have come and gone, the set must be the same object and every member must
    // point at the drawable recorded at the start.
    EXPECT_EQ (&getIcons(), set);

    for (auto& r : iconRows())
        EXPECT_EQ ((getIcons().*(r.member)).get(), drawables[(size_t) r.number]) << r.name;
}
