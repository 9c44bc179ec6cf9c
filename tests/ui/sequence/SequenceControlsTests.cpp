/*
 * Tests the sequencer's smaller controls: the quantize combo box's items and default selection,
 * image buttons checked pixel by pixel against reference snapshots of their icons, the child
 * layouts at the editor's two sizes, and painted backgrounds probed at chosen pixels. The
 * OnDesktop tests press and release through a DesktopTestWindow with real pointer events. The
 * other tests build components off-screen and paint them with the LooksTest helpers.
 */
#include "LooksTestHelpers.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZBGSequenceTableWithSpec.h"
#include "ui/components/OZCircularBGWIthSpecNextBackSeq.h"
#include "ui/components/OZDice.h"
#include "ui/components/OZImproveShadowsOject.h"
#include "ui/components/OZLockAndResetButtons.h"
#include "ui/components/OZQuantizeComboBox.h"
#include "ui/components/OZResetSequenceButton.h"
#include "ui/lookandfeel/OZIcons.h"

#include <gtest/gtest.h>

using ui_testing::DesktopTestWindow;

// Item ids run from 1 in list order, so "1/16T" at index 7 has id 8.
TEST (QuantizeComboBox, ElevenNoteValuesWithTheirIdsAndOneSixteenthTripletSelected)
{
    OZQuantizeComboBox quantize;
    auto& box = *quantize.comboBox;

    const juce::StringArray texts { "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8", "1/8T",
                                    "1/16", "1/16T", "1/32", "1/32T", "1/64" };
    ASSERT_EQ (box.getNumItems(), texts.size());

    for (int i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ (box.getItemText (i), texts[i]);
        EXPECT_EQ (box.getItemId (i), i + 1);
    }

    EXPECT_EQ (box.getText(), "1/16T");
    EXPECT_EQ (box.getSelectedId(), 8);
    EXPECT_EQ (box.getName(), "");
    // The box paints with the quantize control's own look-and-feel, whose halo flag is set.
    EXPECT_EQ (&box.getLookAndFeel(), &quantize.comboLAF);
    EXPECT_TRUE (quantize.comboLAF.halo);

    // Until something else selects an item, the message loop leaves the selection alone.
    DesktopTestWindow::pump (30);
    EXPECT_EQ (box.getSelectedId(), 8);
    // A synchronous selection updates the shown text before the call returns.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (box.getText(), "1/4");
}

//==============================================================================
namespace
{
/** What a DrawableButton of this system shows with only the given image: the reference picture
    for one state of a button. */
juce::Image pictureOf (const juce::Drawable* image, juce::Rectangle<int> size)
{
    // A plain ImageFitted DrawableButton with only this image gives the reference picture. The
    // rectangle's size sets the snapshot's size, so it can be compared with the real button's
    // snapshot.
    juce::DrawableButton reference ("reference", juce::DrawableButton::ImageFitted);
    reference.setImages (image);
    reference.setBounds (size);
    return reference.createComponentSnapshot (reference.getLocalBounds());
}

juce::Image pictureOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds());
}
} // namespace

// For each button, hovering shows the normal image, holding shows the down image, and after
// release and moving away the normal image returns. A full press and release counts one click, and
// clicking never toggles the button.
TEST (SequenceButtonsOnDesktop, ShowTheirDownImageOnlyWhilePressed)
{
    OZDice dice;
    dice.setSize (83, 83);
    OZLockAndResetButtons lockAndReset;
    lockAndReset.setSize (102, 31);
    OZResetSequenceButton resetSequence;
    resetSequence.setSize (27, 27);

    const auto& icons = getIcons();

    struct Case
    {
        const char* name;
        juce::Component& owner;
        juce::DrawableButton& button;
        const juce::Drawable *normal, *down;
    };

    const Case cases[] = {
        { "dice", dice, *dice.diceButton, icons.diceNormal.get(), icons.diceDown.get() },
        { "reset lock", lockAndReset, *lockAndReset.resetLockButton, icons.resetLockNormal.get(),
          icons.resetLockDown.get() },
        { "reset sequence", resetSequence, *resetSequence.button, icons.resetSequenceNormal.get(),
          icons.resetSequenceDown.get() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each owner gets its own window, which is destroyed at the end of its iteration.
        DesktopTestWindow window (c.owner);
        int clicks = 0;
        c.button.onClick = [&clicks] { ++clicks; };

        const auto centre =
            c.owner.getLocalPoint (&c.button, c.button.getLocalBounds().getCentre()).toFloat();
        // The first check is made while hovering, so hovering alone must not change the picture.
        window.moveTo (centre);
        EXPECT_TRUE (
            LooksTest::samePixels (pictureOf (c.button), pictureOf (c.normal, c.button.getBounds())));

        window.press (centre);
        EXPECT_TRUE (LooksTest::samePixels (pictureOf (c.button), pictureOf (c.down, c.button.getBounds())));

        window.release (centre);
        // The pointer is moved outside the owner before the last comparison.
        window.moveTo ({ -20.0f, -20.0f });
        EXPECT_TRUE (
            LooksTest::samePixels (pictureOf (c.button), pictureOf (c.normal, c.button.getBounds())));
        EXPECT_EQ (clicks, 1);
        EXPECT_FALSE (c.button.getClickingTogglesState());
    }
}

TEST (SequenceButtonsOnDesktop, KeyFlipsBetweenItsOffAndOnImagesOnEachClick)
{
    OZLockAndResetButtons lockAndReset;
    lockAndReset.setSize (102, 31);
    auto& key = *lockAndReset.keyButton;
    DesktopTestWindow window (lockAndReset);

    const auto& icons = getIcons();
    const auto off = pictureOf (icons.keyOff.get(), key.getBounds());
    const auto on = pictureOf (icons.keyOn.get(), key.getBounds());
    // If the two icons painted the same, the checks below could not tell on from off.
    ASSERT_FALSE (LooksTest::samePixels (off, on));

    // The key is a direct child, so its bounds are already in the owner's pixels, which the window
    // takes.
    const auto centre = key.getBounds().getCentre().toFloat();
    EXPECT_FALSE (key.getToggleState());

    // Three clicks from off must give on, off, on.
    for (const bool expectedOn : { true, false, true })
    {
        window.click (centre);
        window.moveTo ({ -20.0f, -20.0f });
        EXPECT_EQ (key.getToggleState(), expectedOn);
        // No background colour either way: only the image changes.
        EXPECT_TRUE (LooksTest::samePixels (pictureOf (key), expectedOn ? on : off));
    }
}

// Each case builds a fresh component, sizes it, and checks its children by index for name, bounds
// and button style.
TEST (SequenceButtons, ChildrenAtBothEditorSizes)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        int w, h;
        std::vector<std::pair<const char*, juce::Rectangle<int>>> children; // by component name
    };

    const std::vector<Case> cases {
        { "dice 1024",
          [] { return std::make_unique<OZDice>(); },
          83,
          83,
          { { "DiceBG", { 0, 0, 83, 83 } }, { "Dice", { 10, 10, 63, 63 } } } },
        { "dice 820",
          [] { return std::make_unique<OZDice>(); },
          67,
          67,
          { { "DiceBG", { 0, 0, 67, 67 } }, { "Dice", { 8, 8, 51, 51 } } } },
        { "lock and reset 1024",
          [] { return std::make_unique<OZLockAndResetButtons>(); },
          102,
          31,
          { { "key", { 10, 0, 36, 31 } }, { "reset lock", { 63, 0, 30, 31 } } } },
        { "lock and reset 820",
          [] { return std::make_unique<OZLockAndResetButtons>(); },
          82,
          25,
          { { "key", { 8, 0, 29, 25 } }, { "reset lock", { 50, 0, 24, 25 } } } },
        { "reset sequence 1024",
          [] { return std::make_unique<OZResetSequenceButton>(); },
          27,
          27,
          { { "resetSequenceButton", { 2, 2, 23, 23 } } } },
        { "reset sequence 820",
          [] { return std::make_unique<OZResetSequenceButton>(); },
          22,
          22,
          { { "resetSequenceButton", { 2, 2, 18, 18 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto component = c.make();
        component->setSize (c.w, c.h);
        // Checking the count first keeps the indexed loop below within the children.
        ASSERT_EQ (component->getNumChildComponents(), (int) c.children.size());

        // Children in the order they were added: the dice lies over its hexagon.
        for (int i = 0; i < (int) c.children.size(); ++i)
        {
            auto* child = component->getChildComponent (i);
            EXPECT_EQ (child->getName(), c.children[(size_t) i].first);
            EXPECT_EQ (child->getBounds(), c.children[(size_t) i].second);
            // Every child is expected to be an ImageFitted DrawableButton.
            EXPECT_EQ (dynamic_cast<juce::DrawableButton*> (child)->getStyle(),
                       juce::DrawableButton::ImageFitted);
        }
    }
}

//==============================================================================
TEST (SequenceBackgrounds, HaloPillsCapsulesAndCircles)
{
    const juce::Colour body (0xff2d343c), panel (0xff22272b), rim (0x1aeeeeee);

    struct Pixel
    {
        int x, y;
        juce::Colour colour; // transparent: nothing painted there
    };

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        int w, h;
        std::vector<Pixel> pixels;
    };

    // A fully transparent colour marks a pixel that must be left unpainted.
    const auto none = juce::Colour (0x00000000);
    const std::vector<Case> cases {
        // A 20-pixel-high capsule: empty corners, the rim along the top edge, the body inside.
        { "reset sequence pill 100 x 20",
          [] { return std::make_unique<OZResetSequenceButton>(); },
          100,
          20,
          { { 0, 0, none },
            { 99, 0, none },
            { 0, 19, none },
            { 99, 19, none },
            { 50, 0, rim },
            { 50, 19, body } } },
        { "lock and reset pill 102 x 31",
          [] { return std::make_unique<OZLockAndResetButtons>(); },
          102,
          31,
          { { 0, 0, none }, { 101, 30, none }, { 51, 0, rim }, { 51, 15, body } } },
        // Square: a circle.
        { "reset sequence 27 x 27",
          [] { return std::make_unique<OZResetSequenceButton>(); },
          27,
          27,
          { { 1, 1, none }, { 25, 25, none }, { 1, 25, none }, { 25, 1, none } } },
        // The panel behind the faders: small corners and the panel colour.
        { "faders panel 887 x 305",
          [] { return std::make_unique<OZBGSequenceTableWithSpec>(); },
          887,
          305,
          { { 0, 0, none }, { 886, 304, none }, { 440, 0, rim }, { 440, 150, panel }, { 10, 300, panel } } },
        { "move button circle 28 x 28",
          [] { return std::make_unique<OZCircularBGWIthSpecNextBackSeq>(); },
          28,
          28,
          { { 1, 1, none }, { 26, 26, none }, { 26, 1, none }, { 14, 14, panel }, { 14, 25, panel } } },
        { "shadow strip paints nothing",
          [] { return std::make_unique<OZImproveShadowsOject>(); },
          17,
          293,
          { { 0, 0, none }, { 8, 150, none } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto component = c.make();
        component->setSize (c.w, c.h);

        // The backgrounds alone, without any button over them.
        for (auto* child : component->getChildren())
            child->setVisible (false);

        const auto image = LooksTest::paintComponent (*component);

        for (const auto& p : c.pixels)
        {
            // Unpainted pixels must have zero alpha exactly; painted ones must be within a
            // distance of 3 of the expected colour.
            if (p.colour.getAlpha() == 0)
                EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.x << ", " << p.y;
            else
                EXPECT_TRUE (LooksTest::pixelIs (image, p.x, p.y, p.colour, 3));
        }
    }
}

// Each pixel's centre is measured from the middle (13.5, 13.5). Within 12 the pixel must be
// opaque, and beyond 14.5 it must be transparent; the band between is left unchecked. For example,
// pixel (0, 0) has its centre 18.4 away and must be empty.
TEST (SequenceBackgrounds, SquareResetSequencePillIsACircle)
{
    OZResetSequenceButton reset;
    reset.setSize (27, 27);
    reset.button->setVisible (false);
    const auto image = LooksTest::paintComponent (reset);

    // Inside the circle of radius 13.5 the body is opaque; outside it nothing is painted.
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 27; ++x)
        {
            const auto d =
                juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom ({ 13.5f, 13.5f });

            if (d < 12.0f)
            {
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0xff) << x << ", " << y;
            }
            else if (d > 14.5f)
            {
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            }
        }
}
