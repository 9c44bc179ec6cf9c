/*
 * Pixel and layout tests for the look-and-feel classes: palette values, the halo pill, the
 * text-button pill, header buttons, the standard combo box and the fast-preset combo. Most tests
 * paint a component, or call one drawing method, into a transparent ARGB image. They then probe
 * single pixels or count pixels near a palette colour with the LooksTest helpers. Geometry helpers
 * such as getTextBounds, getChevron, getPopupItemLayout and getSectionHeaderArea are checked as
 * plain numbers. Fonts are identified by comparing typeface pointers with getTypefaces(), where
 * slot 0 is the extra bold face and slot 1 the semi bold.
 */
#include "LooksTestHelpers.h"
#include "ui/lookandfeel/OZComboBoxLAF.h"
#include "ui/lookandfeel/OZFastPresetComboLAF.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZHeaderButtonLAF.h"
#include "ui/lookandfeel/OZPalette.h"
#include "ui/lookandfeel/OZTextButtonLAF.h"

using namespace LooksTest;

namespace
{
// Returns the first Label child of the combo box and throws if there is none, so a look that
// removes the label fails the test instead of crashing it.
juce::Label& labelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    throw std::runtime_error ("combo box without a label");
}

// Paints one popup item as a non-separator with no submenu, shortcut text, icon or text colour, so
// only the active, highlighted and ticked flags vary.
juce::Image paintPopupItem (juce::LookAndFeel& look, juce::Rectangle<int> area, bool active, bool highlighted,
                            bool ticked, const juce::String& text, int imageW, int imageH)
{
    auto image = blankImage (imageW, imageH);
    juce::Graphics g (image);
    look.drawPopupMenuItem (g, area, false, active, highlighted, ticked, false, text, {}, nullptr, nullptr);
    return image;
}
} // namespace

//==============================================================================
TEST (Palette, RoleWordsHaveTheirValues)
{
    // Holds a reference to the palette constant itself, so the test reads the value the palette
    // defines.
    struct Entry
    {
        const juce::Colour& colour;
        juce::uint32 argb;
    };

    const Entry entries[] = {
        { OZPalette::accent, 0xffffbe00 },          { OZPalette::controlFill, 0xff2d343c },
        { OZPalette::panelBackground, 0xff22272b }, { OZPalette::greyText, 0xff888888 },
        { OZPalette::lightText, 0xffeeeeee },       { OZPalette::dimText, 0xff646a76 },
        { OZPalette::mutedFill, 0xff3c434b },       { OZPalette::faderMark, 0xff666d77 },
        { OZPalette::track, 0xff1a1f23 },           { OZPalette::inactiveCircle, 0xff484c55 },
        { OZPalette::menuHighlight, 0xff222327 },   { OZPalette::tempoTrack, 0xff5a5a5a },
        { OZPalette::disabledTick, 0xff808080 },    { OZPalette::black, 0xff000000 },
        { OZPalette::transparent, 0x00000000 },     { OZPalette::lightHalo, 0x1aeeeeee }
    };

    // Full ARGB is compared, alpha included, so lightHalo's partial alpha is checked as well as
    // its colour.
    for (auto& e : entries)
        EXPECT_EQ (e.colour.getARGB(), e.argb);
}

//==============================================================================
TEST (HaloPill, IsAControlFillPillWithALightRimAtTheTop)
{
    auto image = blankImage (120, 30);
    juce::Graphics g (image);
    // Arguments are width, height and corner size; a corner of 15 on a height of 30 gives
    // half-circle ends.
    drawHaloPill (g, 120.0f, 30.0f, 15.0f);

    // The top row is the rim alone: light text at 10 % over nothing.
    auto rim = blankImage (1, 1);
    // The expected rim colour is stored in a 1 x 1 ARGB image and read back, so it goes through
    // the same premultiplied storage as the painted pixel.
    rim.setPixelAt (0, 0, OZPalette::lightHalo);
    EXPECT_TRUE (pixelIs (image, 60, 0, rim.getPixelAt (0, 0), 3));

    // The body is shifted one pixel down and runs past the bottom, so the lower edge is the clip's.
    for (auto [x, y] : { std::pair { 60, 2 }, { 60, 15 }, { 60, 29 }, { 10, 15 }, { 110, 15 } })
        EXPECT_TRUE (pixelIs (image, x, y, OZPalette::controlFill)) << x << ", " << y;

    // These points lie outside the rounded ends, so they must stay transparent.
    for (auto [x, y] : { std::pair { 2, 2 }, { 117, 27 }, { 2, 27 } })
        EXPECT_TRUE (pixelIs (image, x, y, OZPalette::transparent)) << x << ", " << y;
}

// drawHaloPill leaves its clip on g, so the red fill afterwards reaches only pixels inside the
// pill. The inner scope ends the Graphics before the pixels are read.
TEST (HaloPill, LeavesTheClipReducedToThePill)
{
    auto image = blankImage (120, 30);
    {
        juce::Graphics g (image);
        drawHaloPill (g, 120.0f, 30.0f, 15.0f);
        g.setColour (juce::Colours::red);
        g.fillRect (-10, -10, 200, 200);
    }

    EXPECT_TRUE (pixelIs (image, 60, 15, juce::Colours::red));
    EXPECT_TRUE (pixelIs (image, 2, 2, OZPalette::transparent));
    EXPECT_TRUE (pixelIs (image, 117, 27, OZPalette::transparent));
}

//==============================================================================
namespace
{
// body is the expected pill fill, text the colour the label must show, and otherText the other
// state's text colour, which must not appear at all.
struct PillCase
{
    const char* name;
    bool pressed, toggled;
    juce::uint32 body, text, otherText;
};

const PillCase pillCases[] = {
    { "idle", false, false, 0xff2d343c, 0xff646a76, 0xffeeeeee },
    { "pressed", true, false, 0xffffbe00, 0xffeeeeee, 0xff646a76 },
    { "toggled", false, true, 0xff2d343c, 0xff646a76, 0xffeeeeee },
    { "toggledAndPressed", true, true, 0xffffbe00, 0xffeeeeee, 0xff646a76 },
};

// look is declared before the Wearing, so the Wearing is destroyed first and detaches the look
// before the look goes. setState forces the down state without a mouse.
juce::Image paintPill (bool pressed, bool toggled, const juce::String& text = "SAVE")
{
    OZTextButtonLAF look;
    Wearing<juce::TextButton> button (look, 100, 30, text);
    button.component.setToggleState (toggled, juce::dontSendNotification);
    button.component.setState (pressed ? juce::Button::buttonDown : juce::Button::buttonNormal);
    return paintComponent (button.component);
}

class PillButton : public ::testing::TestWithParam<PillCase>
{
};
} // namespace

TEST_P (PillButton, IsAPillWithCornerFifteenInItsColours)
{
    const auto& c = GetParam();
    const auto image = paintPill (c.pressed, c.toggled);

    // Corner 15 on a 30-pixel height: the ends are half circles.
    for (auto [x, y] : { std::pair { 2, 2 }, { 97, 2 }, { 2, 27 }, { 97, 27 }, { 0, 4 } })
        EXPECT_TRUE (pixelIs (image, x, y, OZPalette::transparent)) << x << ", " << y;

    // Body probes include the far ends of the half circles (1,15) and (98,15) and points one pixel
    // inside the top and bottom edges.
    for (auto [x, y] :
         { std::pair { 6, 6 }, { 93, 23 }, { 1, 15 }, { 98, 15 }, { 15, 1 }, { 50, 28 }, { 10, 15 } })
        EXPECT_TRUE (pixelIs (image, x, y, juce::Colour (c.body))) << x << ", " << y;

    // Tolerance 8: the label must show its own colour on more than 20 pixels and the other state's
    // colour on none, which tells pressed from idle.
    EXPECT_GT (countPixels (image, juce::Colour (c.text), 8), 20);
    EXPECT_EQ (countPixels (image, juce::Colour (c.otherText), 8), 0);
}

INSTANTIATE_TEST_SUITE_P (Looks, PillButton, ::testing::ValuesIn (pillCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (PillButton, ToggledLooksExactlyLikeIdle)
{
    // The toggle state has no visual effect: the two pictures must match pixel for pixel.
    EXPECT_TRUE (samePixels (paintPill (false, true), paintPill (false, false)));
}

TEST (PillButton, FontIsExtraBoldAt43PercentOfTheButtonsOwnHeight)
{
    OZTextButtonLAF look;
    Wearing<juce::TextButton> button (look, 100, 30, "SAVE");

    // 200 is passed as the height argument but the font must be 12.9, 43 % of the button's own 30
    // pixels, so the look measures the component.
    const auto font = look.getTextButtonFont (button.component, 200);
    EXPECT_FLOAT_EQ (font.getHeight(), 12.9f);
    EXPECT_EQ (font.getTypefacePtr(), getTypefaces()[0].getTypefacePtr());
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.1f);
}

TEST (PillButton, TextStaysInsideATwoPixelInset)
{
    // Pressed gives light text on the accent pill, and the long text pushes the layout to its
    // widest.
    const auto image = paintPill (true, false, "UNMUTE INPUT AND A LOT MORE TEXT");

    // Light text on the accent pill: every light pixel lies inside (2, 2, 96, 26), and there is
    // text to look at.
    int textPixels = 0;

    // Text pixels are opaque ones more than 40 from the accent; (2, 2, 96, 26) is the 100 x 30
    // button inset by 2 on each side.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (distance (image.getPixelAt (x, y), OZPalette::accent) > 40 &&
                image.getPixelAt (x, y).getAlpha() == 0xff)
            {
                ++textPixels;
                EXPECT_TRUE (juce::Rectangle<int> (2, 2, 96, 26).contains (x, y)) << x << ", " << y;
            }

    EXPECT_GT (textPixels, 20);
}

TEST (PillButton, TextIsSqueezedToNoLessThanEightyPercent)
{
    // A text a little too wide is squeezed onto the line; one far too wide is cut short instead.
    OZTextButtonLAF look;
    // The font the pill is expected to use: extra bold at 12.9 with kerning 0.1.
    const auto font = getExtraBoldFont (12.9f, 0.1f);
    const juce::String slightlyWide ("UNMUTE INPUTS");
    const auto natural = font.getStringWidthFloat (slightlyWide);
    // Preconditions of the case: the natural width exceeds the 96-pixel inset, yet 80 % of it
    // fits, so squeezing, not cutting, must apply.
    ASSERT_GT (natural, 96.0f);
    ASSERT_LT (natural * 0.8f, 96.0f);

    const auto squeezed =
        paintedArea (paintPill (true, false, slightlyWide).getClippedImage ({ 2, 2, 96, 26 }));
    // Painted area on the accent body is the whole inset, so measure the light text instead.
    auto image = paintPill (true, false, slightlyWide);
    // Both bounds start outside the range any pixel can reach, so the first light pixel sets them.
    int left = 100, right = -1;

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (distance (image.getPixelAt (x, y), OZPalette::lightText) < 30)
                left = juce::jmin (left, x), right = juce::jmax (right, x);

    EXPECT_FALSE (squeezed.isEmpty());
    // At least 80 % of the natural width less 4 pixels of slack for anti-aliasing and glyph side
    // bearings; a natural width of 110 would need at least 84. The text must also fit the 96-pixel
    // inset.
    EXPECT_GE (right - left + 1, juce::roundToInt (natural * 0.8f) - 4);
    EXPECT_LE (right - left + 1, 96);
}

//==============================================================================
TEST (HeaderButton, TextIsAccentWhenOnOrPressedAndGreyOtherwise)
{
    OZHeaderButtonLAF look;

    struct Case
    {
        bool toggled, pressed;
        juce::uint32 text, otherText;
    };

    // Only idle (neither toggled nor pressed) uses grey; toggled, pressed or both use the accent.
    for (auto c :
         { Case { false, false, 0xff888888, 0xffffbe00 }, Case { true, false, 0xffffbe00, 0xff888888 },
           Case { false, true, 0xffffbe00, 0xff888888 }, Case { true, true, 0xffffbe00, 0xff888888 } })
    {
        Wearing<juce::TextButton> button (look, 90, 30, "STEREO");
        button.component.setToggleState (c.toggled, juce::dontSendNotification);
        button.component.setState (c.pressed ? juce::Button::buttonDown : juce::Button::buttonNormal);
        const auto image = paintComponent (button.component);

        EXPECT_GT (countPixels (image, juce::Colour (c.text), 8), 20) << c.toggled << c.pressed;
        EXPECT_EQ (countPixels (image, juce::Colour (c.otherText), 8), 0) << c.toggled << c.pressed;

        // No background, in any state.
        for (auto [x, y] : { std::pair { 0, 0 }, { 89, 29 }, { 3, 15 }, { 45, 1 } })
            EXPECT_TRUE (pixelIs (image, x, y, OZPalette::transparent));
    }
}

TEST (HeaderButton, FontIsSemiBoldAt40PercentOfTheHeight)
{
    OZHeaderButtonLAF look;
    Wearing<juce::TextButton> button (look, 90, 30, "STEREO");
    // 0 is passed as the height argument, yet the font must be 12, 40 % of the 30-pixel component.
    const auto font = look.getTextButtonFont (button.component, 0);

    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    EXPECT_EQ (font.getTypefacePtr(), getTypefaces()[1].getTypefacePtr());
}

TEST (HeaderButton, DrawableButtonsShowOnlyTheirImages)
{
    OZHeaderButtonLAF look;
    // An empty DrawablePath as the only image, with the button toggled on and pressed: the look
    // must paint nothing of its own in that state.
    Wearing<juce::DrawableButton> button (look, 40, 40, "collapse", juce::DrawableButton::ImageFitted);
    juce::DrawablePath nothing;
    button.component.setImages (&nothing);
    button.component.setClickingTogglesState (true);
    button.component.setToggleState (true, juce::dontSendNotification);
    button.component.setState (juce::Button::buttonDown);

    EXPECT_TRUE (paintedArea (paintComponent (button.component)).isEmpty());
}

//==============================================================================
TEST (ComboBoxLook, LabelOfA100By30BoxSitsAt10With13AndAHalfPixelFont)
{
    // Both halo settings must give the same label layout.
    for (auto halo : { true, false })
    {
        OZComboBoxLAF look (halo);
        Wearing<juce::ComboBox> box (look, 100, 30);
        auto& label = labelOf (box.component);

        // The label spans x 10 to 91, leaving the right-hand 9 pixels to the chevron.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 0, 81, 30));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.5f);
        EXPECT_EQ (label.getFont().getTypefacePtr(), getTypefaces()[1].getTypefacePtr());
        EXPECT_EQ (OZComboBoxLAF::getTextBounds (100, 30), juce::Rectangle<int> (10, 0, 81, 30));
    }
}

TEST (ComboBoxLook, ChevronOfA100By30Box)
{
    const auto chevron = OZComboBoxLAF::getChevron (100.0f, 30.0f);

    // The chevron is symmetric about x 85, with arms 4.5 to each side; the apex and arms sit 1.8
    // below and above the centre line at 15.
    EXPECT_FLOAT_EQ (chevron.apex.x, 85.0f);
    EXPECT_FLOAT_EQ (chevron.apex.y, 16.8f);
    EXPECT_FLOAT_EQ (chevron.leftArm.x, 80.5f);
    EXPECT_FLOAT_EQ (chevron.leftArm.y, 13.2f);
    EXPECT_FLOAT_EQ (chevron.rightArm.x, 89.5f);
    EXPECT_FLOAT_EQ (chevron.rightArm.y, 13.2f);
}

namespace
{
juce::Image paintStandardBox (bool halo, bool popupShowing)
{
    OZComboBoxLAF look (halo);
    auto image = blankImage (100, 30);
    juce::Graphics g (image);
    look.drawBox (g, 100.0f, 30.0f, popupShowing);
    return image;
}

/** The brightest pixel around the chevron, as the sum of its channels. The chevron's colours lie
    in one direction from the body (inactive circle part way, dim text further), so a chevron
    drawn in dim text shows pixels brighter than the inactive circle could ever give.
*/
int brightestAroundChevron (const juce::Image& image)
{
    // The scanned area, x 78 to 92 and y 11 to 19, holds the chevron's extent of 80.5 to 89.5 by
    // 13.2 to 16.8 with a margin.
    int brightest = 0;

    for (int y = 11; y <= 19; ++y)
        for (int x = 78; x <= 92; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            brightest = juce::jmax (brightest, (int) p.getRed() + (int) p.getGreen() + (int) p.getBlue());
        }

    return brightest;
}

int sum (juce::Colour c)
{
    return (int) c.getRed() + (int) c.getGreen() + (int) c.getBlue();
}
} // namespace

TEST (ComboBoxLook, ClosedBoxIsAPillWithADimChevron)
{
    for (auto halo : { true, false })
    {
        const auto image = paintStandardBox (halo, false);

        for (auto [x, y] : { std::pair { 1, 1 }, { 98, 1 }, { 1, 28 }, { 98, 28 } })
            EXPECT_TRUE (pixelIs (image, x, y, OZPalette::transparent)) << halo << ": " << x << ", " << y;

        EXPECT_TRUE (pixelIs (image, 50, 15, OZPalette::controlFill));
        EXPECT_TRUE (pixelIs (image, 70, 15, OZPalette::controlFill));
        // More than 20 above the inactive circle's channel sum can only come from a chevron drawn
        // in a brighter colour, as brightestAroundChevron's comment explains.
        EXPECT_GT (brightestAroundChevron (image), sum (OZPalette::inactiveCircle) + 20) << halo;

        // Nothing of the chevron outside its lines.
        EXPECT_TRUE (pixelIs (image, 85, 22, OZPalette::controlFill));
        // Probes above and below the chevron's y range must show only the body.
        EXPECT_TRUE (pixelIs (image, 85, 10, OZPalette::controlFill));
    }
}

TEST (ComboBoxLook, OpenBoxHasSquareBottomCornersAndADarkChevron)
{
    for (auto halo : { true, false })
    {
        const auto image = paintStandardBox (halo, true);

        // With the popup open the bottom corners are square, so the corner pixels are filled; the
        // top corners stay round.
        EXPECT_TRUE (pixelIs (image, 0, 29, OZPalette::controlFill)) << halo;
        EXPECT_TRUE (pixelIs (image, 99, 29, OZPalette::controlFill)) << halo;
        EXPECT_TRUE (pixelIs (image, 1, 1, OZPalette::transparent)) << halo;
        EXPECT_TRUE (pixelIs (image, 98, 1, OZPalette::transparent)) << halo;
        // The open chevron must stand out from the body yet be no brighter than the inactive
        // circle (3 of slack), so it is darker than the closed one.
        EXPECT_GT (brightestAroundChevron (image), sum (OZPalette::controlFill) + 20) << halo;
        EXPECT_LE (brightestAroundChevron (image), sum (OZPalette::inactiveCircle) + 3) << halo;
    }
}

TEST (ComboBoxLook, HaloAddsALightRimAlongTheTop)
{
    const auto withHalo = paintStandardBox (true, false);
    const auto without = paintStandardBox (false, false);

    EXPECT_TRUE (pixelIs (without, 50, 0, OZPalette::controlFill));
    EXPECT_FALSE (pixelIs (withHalo, 50, 0, OZPalette::controlFill));
    // The halo makes the top row brighter than the plain fill.
    EXPECT_GT (withHalo.getPixelAt (50, 0).getBrightness(), OZPalette::controlFill.getBrightness());
}

TEST (ComboBoxLook, PaintingTheBoxUsesTheComboBoxAndTurnsItsTextAccent)
{
    OZComboBoxLAF look (true);
    Wearing<juce::ComboBox> box (look, 100, 30);
    box.component.addItemList ({ "1/4", "1/8" }, 1);
    box.component.setSelectedItemIndex (0, juce::dontSendNotification);
    // Red is set first so the test can see that painting replaces the text colour with the accent.
    box.component.setColour (juce::ComboBox::textColourId, juce::Colours::red);

    const auto image = paintComponent (box.component);

    EXPECT_EQ (box.component.findColour (juce::ComboBox::textColourId), OZPalette::accent);
    // Columns 92 to 99 lie right of the label, so they show only the box; they must match a
    // standalone drawBox, which shows that drawComboBox paints the same box.
    EXPECT_TRUE (samePixels (image.getClippedImage ({ 92, 0, 8, 30 }),
                             paintStandardBox (true, false).getClippedImage ({ 92, 0, 8, 30 })));
}

TEST (ComboBoxLook, PopupItemOf200By30)
{
    const auto layout = OZComboBoxLAF::getPopupItemLayout ({ 0, 0, 200, 30 });

    // The highlight is the item inset by 1; the text area starts at 1 + 19 = 20 and its width is
    // 198 - 2 × 19 = 160.
    EXPECT_EQ (layout.highlight, juce::Rectangle<int> (1, 1, 198, 28));
    EXPECT_EQ (layout.margin, 19);
    EXPECT_EQ (layout.textArea, juce::Rectangle<int> (20, 1, 160, 28));
    EXPECT_FLOAT_EQ (layout.fontHeight, 14.0f);

    // The same, moved, for an item further down the menu.
    const auto moved = OZComboBoxLAF::getPopupItemLayout ({ 4, 60, 200, 30 });
    // The layout follows the item's position: every rectangle moves by the item's offset of (4,
    // 60).
    EXPECT_EQ (moved.highlight, juce::Rectangle<int> (5, 61, 198, 28));
    EXPECT_EQ (moved.textArea, juce::Rectangle<int> (24, 61, 160, 28));
}

TEST (ComboBoxLook, NarrowItemsKeepAFivePixelMargin)
{
    const auto layout = OZComboBoxLAF::getPopupItemLayout ({ 0, 0, 30, 10 });

    // The margin does not drop below 5: the 28 x 8 highlight leaves a text area at x 6 with width
    // 28 - 10 = 18.
    EXPECT_EQ (layout.margin, 5);
    EXPECT_EQ (layout.textArea, juce::Rectangle<int> (6, 1, 18, 8));
    // A 1 x 1 item gives an empty highlight rather than a negative size.
    EXPECT_EQ (OZComboBoxLAF::getPopupItemLayout ({ 0, 0, 1, 1 }).highlight,
               juce::Rectangle<int> (1, 1, 0, 0));
}

namespace
{
struct ItemCase
{
    const char* name;
    bool active, highlighted, ticked;
    // True only when the item is both active and highlighted; an inactive item draws no highlight.
    bool expectHighlight;
    // Ticked items show their text in the accent, the others in light text, whether active or not.
    juce::uint32 text;
};

const ItemCase itemCases[] = {
    { "plain", true, false, false, false, 0xffeeeeee },
    { "highlighted", true, true, false, true, 0xffeeeeee },
    { "ticked", true, false, true, false, 0xffffbe00 },
    { "tickedAndHighlighted", true, true, true, true, 0xffffbe00 },
    { "inactiveHighlighted", false, true, false, false, 0xffeeeeee },
    { "inactiveTicked", false, false, true, false, 0xffffbe00 },
};

class StandardPopupItem : public ::testing::TestWithParam<ItemCase>
{
};
} // namespace

TEST_P (StandardPopupItem, DrawsHighlightAndTextInTheirPlaces)
{
    const auto& c = GetParam();
    OZComboBoxLAF look (true);
    const auto image =
        paintPopupItem (look, { 0, 0, 200, 30 }, c.active, c.highlighted, c.ticked, "Item", 200, 30);

    const auto background = c.expectHighlight ? OZPalette::menuHighlight : OZPalette::transparent;
    // The outer pixel ring lies outside the 1-pixel highlight inset, so it stays transparent in
    // every case.
    EXPECT_TRUE (pixelIs (image, 0, 0, OZPalette::transparent));
    EXPECT_TRUE (pixelIs (image, 199, 29, OZPalette::transparent));
    EXPECT_TRUE (pixelIs (image, 1, 1, background));
    EXPECT_TRUE (pixelIs (image, 198, 28, background));
    // x 19 is just left of the text area, which starts at 20, so it must still be background.
    EXPECT_TRUE (pixelIs (image, 19, 15, background));

    EXPECT_GT (countPixels (image, juce::Colour (c.text), 8), 10);

    // The text starts at the margin, centred vertically, no higher than the font.
    juce::Rectangle<int> text;

    // The text's bounds are the pixels inside the inset that differ from the background by more
    // than 40.
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 199; ++x)
            if (distance (image.getPixelAt (x, y), background) > 40)
                text = text.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : text.getUnion ({ x, y, 1, 1 });

    // Text starts between 20 and 23, allowing for the glyphs' side bearing, and is no taller than
    // the 14-pixel font.
    EXPECT_GE (text.getX(), 20);
    EXPECT_LE (text.getX(), 23);
    EXPECT_LE (text.getHeight(), 14);
    EXPECT_NEAR (text.getCentreY(), 15, 3);
}

INSTANTIATE_TEST_SUITE_P (Looks, StandardPopupItem, ::testing::ValuesIn (itemCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ComboBoxLook, PopupFontsAndBackground)
{
    OZComboBoxLAF look (false);
    const auto font = look.getPopupMenuFont();

    EXPECT_FLOAT_EQ (font.getHeight(), 22.0f);
    EXPECT_EQ (font.getTypefacePtr(), getTypefaces()[1].getTypefacePtr());

    auto image = blankImage (50, 40);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 50, 40);
    }
    // The whole menu background is filled with the control fill, corners included.
    EXPECT_TRUE (pixelIs (image, 0, 0, OZPalette::controlFill));
    EXPECT_TRUE (pixelIs (image, 49, 39, OZPalette::controlFill));
}

TEST (ComboBoxLook, SectionHeaderIsGreyCentredText)
{
    OZComboBoxLAF look (true);
    auto image = blankImage (200, 30);
    {
        juce::Graphics g (image);
        look.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "MIDI");
    }

    const auto text = paintedArea (image);
    EXPECT_GT (countPixels (image, OZPalette::greyText, 8), 10);
    EXPECT_NEAR (text.getCentreX(), 100, 3);
    EXPECT_NEAR (text.getCentreY(), 15, 3);
    // 40 % of the inner height: capitals about 8 pixels tall.
    EXPECT_LE (text.getHeight(), 11);
    // The section header area uses the same 1-pixel inset as the highlight.
    EXPECT_EQ (OZComboBoxLAF::getSectionHeaderArea ({ 0, 0, 200, 30 }), juce::Rectangle<int> (1, 1, 198, 28));
}

TEST (ComboBoxLook, ParentForMenusIsTheOptionsParent)
{
    OZComboBoxLAF look (true);
    OZFastPresetComboLAF fastLook;
    juce::Component parent;

    // With no parent component in the options the look returns null; when one is given, both looks
    // return it.
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);
    EXPECT_EQ (
        look.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&parent)),
        &parent);
    EXPECT_EQ (
        fastLook.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&parent)),
        &parent);
}

//==============================================================================
namespace
{
struct IdealSizeCase
{
    const char* name;
    bool fastPreset;
    // The standard item height handed to getIdealPopupMenuItemSize; 0 means none.
    int standardHeight;
    int expectedHeight;
    // The height of the font the test measures the expected width with.
    float measuredFontHeight;
};

// Without a standard height the item follows its font (29 for the 22-pixel font, 6 for the 5-pixel
// one). With one, the height is the standard height, and a standard item of 20 is measured with
// its font shrunk to 20 / 1.3.
const IdealSizeCase idealSizeCases[] = {
    { "standardWithoutStandardHeight", false, 0, 29, 22.0f },
    { "fastPresetWithoutStandardHeight", true, 0, 6, 5.0f },
    { "standardTallerThanItsFont", false, 40, 40, 22.0f },
    { "standardShorterThanItsFont", false, 20, 20, 20.0f / 1.3f },
    { "fastPresetWithStandardHeight", true, 20, 20, 5.0f },
};

class IdealItemSize : public ::testing::TestWithParam<IdealSizeCase>
{
};
} // namespace

TEST_P (IdealItemSize, FollowsTheFontOrTheStandardHeight)
{
    const auto& c = GetParam();
    OZComboBoxLAF standardLook (true);
    OZFastPresetComboLAF fastLook;
    juce::LookAndFeel& look = c.fastPreset ? static_cast<juce::LookAndFeel&> (fastLook) : standardLook;

    const juce::String text ("1/16T");
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize (text, false, c.standardHeight, w, h);

    const auto font = c.fastPreset ? getExtraBoldFont (c.measuredFontHeight, 0.1f)
                                   : getSemiBoldFont (c.measuredFontHeight, 0.1f);
    EXPECT_EQ (h, c.expectedHeight);
    // The width is the text's width rounded up plus the item height: the 29-pixel case adds 29
    // pixels to the text.
    EXPECT_EQ (w, (int) std::ceil (font.getStringWidthFloat (text)) + c.expectedHeight);

    // Separators are measured like items.
    int separatorW = 0, separatorH = 0;
    // Separators get exactly the item size.
    look.getIdealPopupMenuItemSize (text, true, c.standardHeight, separatorW, separatorH);
    EXPECT_EQ (separatorW, w);
    EXPECT_EQ (separatorH, h);
}

INSTANTIATE_TEST_SUITE_P (Looks, IdealItemSize, ::testing::ValuesIn (idealSizeCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
namespace
{
struct SlotCase
{
    const char* name;
    // Index among the 17 items added by addSlotItems: 0 is the dash, 1 to 16 are slots, and -1
    // means nothing selected.
    int selectedIndex;
    bool accent;
};

const SlotCase slotCases[] = {
    { "dash", 0, false }, { "firstSlot", 1, true }, { "lastSlot", 16, true }, { "nothingSelected", -1, false }
};

class FastPresetBox : public ::testing::TestWithParam<SlotCase>
{
};

juce::Image paintSlotBox (OZFastPresetComboLAF& look, juce::ComboBox& box, int selectedIndex)
{
    // setSelectedId(0) after it clears the selection for the -1 case.
    box.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);

    if (selectedIndex < 0)
        box.setSelectedId (0, juce::dontSendNotification);

    auto image = blankImage (box.getWidth(), box.getHeight());
    juce::Graphics g (image);
    // The button geometry arguments are all zero, so the test depends only on the box passed last.
    look.drawComboBox (g, box.getWidth(), box.getHeight(), false, 0, 0, 0, 0, box);
    return image;
}

void addSlotItems (juce::ComboBox& box)
{
    // Ids start at 1, because JUCE reserves id 0 for no selection: the dash is id 1 and slots 1 to
    // 16 are ids 2 to 17.
    box.addItem ("-", 1);

    for (int i = 1; i <= 16; ++i)
        box.addItem (juce::String (i), i + 1);
}
} // namespace

TEST_P (FastPresetBox, ShowsAnAccentPillOnlyOnceSomethingIsChosen)
{
    const auto& c = GetParam();
    OZFastPresetComboLAF look;
    Wearing<juce::ComboBox> box (look, 60, 20);
    addSlotItems (box.component);

    const auto image = paintSlotBox (look, box.component, c.selectedIndex);
    // The accent body appears only for a slot, never for the dash or an empty selection.
    const auto body = c.accent ? OZPalette::accent : OZPalette::panelBackground;

    EXPECT_TRUE (pixelIs (image, 30, 10, body));
    EXPECT_TRUE (pixelIs (image, 5, 10, body));
    // Round corners: the corner pixels stay transparent.
    EXPECT_TRUE (pixelIs (image, 1, 1, OZPalette::transparent));
    EXPECT_TRUE (pixelIs (image, 58, 18, OZPalette::transparent));
    // No chevron.
    EXPECT_EQ (countPixels (image, OZPalette::dimText, 30), 0);
}

INSTANTIATE_TEST_SUITE_P (Looks, FastPresetBox, ::testing::ValuesIn (slotCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (FastPresetBox, GoingBackToDashLosesTheAccentAtTheNextPaint)
{
    OZFastPresetComboLAF look;
    Wearing<juce::ComboBox> box (look, 60, 20);
    addSlotItems (box.component);

    EXPECT_TRUE (pixelIs (paintSlotBox (look, box.component, 3), 30, 10, OZPalette::accent));
    // Nothing carries over from the earlier paint: the look reads the box's current selection each
    // time.
    EXPECT_TRUE (pixelIs (paintSlotBox (look, box.component, 0), 30, 10, OZPalette::panelBackground));
}

TEST (FastPresetBox, OpenPopupSquaresTheBottomOfTheAccentPill)
{
    auto closed = blankImage (60, 20), open = blankImage (60, 20);
    {
        juce::Graphics g (closed);
        // The arguments after the size select the accent body and whether the popup is showing.
        OZFastPresetComboLAF::drawBox (g, 60.0f, 20.0f, true, false);
    }
    {
        juce::Graphics g (open);
        OZFastPresetComboLAF::drawBox (g, 60.0f, 20.0f, true, true);
    }

    EXPECT_TRUE (pixelIs (closed, 0, 19, OZPalette::transparent));
    // Open, the bottom corners are square and filled with the accent, while the top corner stays
    // round.
    EXPECT_TRUE (pixelIs (open, 0, 19, OZPalette::accent));
    EXPECT_TRUE (pixelIs (open, 59, 19, OZPalette::accent));
    EXPECT_TRUE (pixelIs (open, 0, 0, OZPalette::transparent));
}

TEST (FastPresetBox, LabelFillsTheBoxCentredInExtraBold)
{
    OZFastPresetComboLAF look;
    Wearing<juce::ComboBox> box (look, 60, 20);
    auto& label = labelOf (box.component);

    // The label fills the whole 60 x 20 box, centred, in 16-pixel extra bold.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 60, 20));
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 16.0f);
    EXPECT_EQ (label.getFont().getTypefacePtr(), getTypefaces()[0].getTypefacePtr());
}

TEST (FastPresetBox, PopupItemsAreCentredWithASmallMargin)
{
    const auto wide = OZFastPresetComboLAF::getPopupItemLayout ({ 0, 0, 200, 30 });
    EXPECT_EQ (wide.margin, 5);
    // The text area is the 198 x 28 highlight less the 5-pixel margin on each side: x 6, width
    // 188.
    EXPECT_EQ (wide.textArea, juce::Rectangle<int> (6, 1, 188, 28));
    EXPECT_FLOAT_EQ (wide.fontHeight, 25.2f);

    const auto narrow = OZFastPresetComboLAF::getPopupItemLayout ({ 0, 0, 42, 20 });
    EXPECT_EQ (narrow.margin, 2);
    // On a 42 x 20 item the margin shrinks to 2: x 3, width 40 - 4 = 36.
    EXPECT_EQ (narrow.textArea, juce::Rectangle<int> (3, 1, 36, 18));

    OZFastPresetComboLAF look;
    const auto image = paintPopupItem (look, { 0, 0, 200, 30 }, true, true, false, "7", 200, 30);
    EXPECT_TRUE (pixelIs (image, 1, 1, OZPalette::menuHighlight));

    juce::Rectangle<int> text;

    // The text is found as pixels near the light text colour, allowing 60 for anti-aliasing
    // against the highlight.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            if (distance (image.getPixelAt (x, y), OZPalette::lightText) < 60)
                text = text.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : text.getUnion ({ x, y, 1, 1 });

    EXPECT_NEAR (text.getCentreX(), 100, 3);
    // The drawn digit is at least 15 pixels tall, unlike the 5-pixel getPopupMenuFont checked
    // below.
    EXPECT_GE (text.getHeight(), 15);

    auto background = blankImage (20, 20);
    {
        juce::Graphics g (background);
        look.drawPopupMenuBackground (g, 20, 20);
    }
    // This look fills the menu background with the panel background, not the control fill of the
    // standard look.
    EXPECT_TRUE (pixelIs (background, 10, 10, OZPalette::panelBackground));
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 5.0f);
}
