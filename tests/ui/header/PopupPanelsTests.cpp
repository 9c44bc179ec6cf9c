/*
 * Tests for the About panel, the tempo entry panel and the dimming overlay, each shown at the size
 * the editor gives it at 1024 x 768. A Recorder is registered as a listener on a panel and logs
 * each callback in order. Its optional hook runs inside a callback, so a test can remove a
 * listener in the middle of a broadcast. The fixtures put a panel on a desktop test window so that
 * tests can click and type as a user would, then check the logged calls. Other tests paint a panel
 * off screen and check component bounds and pixel colours.
 */
#include "LooksTestHelpers.h"
#include "StringArrayPrinter.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZInfoPanel.h"
#include "ui/components/OZSemiTransparentPanel.h"
#include "ui/components/OZTempoPanel.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZPalette.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace LooksTest;

namespace
{
/** Listens to all three pop-ups and writes down every call, in order. */
struct Recorder
    : OZInfoPanel::Listener
    , OZTempoPanel::Listener
    , OZSemiTransparentPanel::Listener
{
    void closeInfoPanel() override { note ("closeInfo"); }
    void closeTempoPanel() override { note ("closeTempo"); }
    void tempoEntered (float bpm) override
    {
        tempos.add (bpm);
        note ("tempo " + juce::String (bpm));
    }
    void semiTransparentPanelClicked() override { note ("overlay"); }

    // The call is logged before the hook runs, so a hook already sees its own call in calls; the
    // tempo removal test relies on that.
    void note (const juce::String& call)
    {
        calls.add (call);
        if (onCall)
            onCall (*this);
    }

    juce::StringArray calls;
    juce::Array<float> tempos;
    // Empty by default; when set, it runs after every logged call and lets a test act from inside
    // a panel's broadcast.
    std::function<void (Recorder&)> onCall;
};

// The sizes the editor gives them at 1024 x 768.
constexpr int infoW = 512, infoH = 489, tempoW = 307, tempoH = 139;

/** The About panel on a window, its web link disarmed so a click on it launches no browser. */
struct InfoPanelOnScreen : ::testing::Test
{
    InfoPanelOnScreen()
    {
        panel.setSize (infoW, infoH);
        panel.addListener (&a);
        panel.addListener (&b);
        // Checked before the address is replaced, so the test still covers the address the panel
        // is built with.
        EXPECT_EQ (panel.hyperlinkButton->getURL().toString (false), OZInfoPanel::makerWebsite());
        // An empty address launches nothing. (The byte of POST data is there because JUCE copies
        // an empty URL's data block with memcpy from a null pointer, which UBSan stops.)
        panel.hyperlinkButton->setURL (juce::URL().withPOSTData ("-"));
        // Counting the link's clicks lets the tests tell a click that reached the link from one
        // that fell through to the panel's close button.
        panel.hyperlinkButton->onClick = [this] { ++linkClicks; };
        // The window is made last, so the panel already has its final size and both listeners when
        // it appears.
        window = std::make_unique<ui_testing::DesktopTestWindow> (panel);
    }

    OZInfoPanel panel;
    Recorder a, b;
    int linkClicks = 0;
    std::unique_ptr<ui_testing::DesktopTestWindow> window;
};

struct TempoPanelOnScreen : ::testing::Test
{
    TempoPanelOnScreen()
    {
        panel.setSize (tempoW, tempoH);
        panel.addListener (&listener);
        window = std::make_unique<ui_testing::DesktopTestWindow> (panel);
    }

    void type (const juce::String& text)
    {
        // Focus is given to the field and the loop is pumped before any key is sent, so every key
        // goes to the editor.
        panel.tempoEditor->grabKeyboardFocus();
        ui_testing::DesktopTestWindow::pump (20);

        // Each character is sent as a key press whose text character is that same character.
        for (auto c : text)
            window->pressKey (juce::KeyPress (c, {}, c));
    }

    OZTempoPanel panel;
    Recorder listener;
    std::unique_ptr<ui_testing::DesktopTestWindow> window;
};
} // namespace

//==============================================================================
TEST_F (InfoPanelOnScreen, AClickOutsideTheBottomBandClosesOncePerListener)
{
    // The band is 18 % of the height, inset by 1.6 % of the width left, right and below.
    EXPECT_EQ (panel.hyperlinkButton->getBounds(), juce::Rectangle<int> (8, 393, 496, 88));
    // The transparent button covers the whole panel, so any click outside the link's bounds should
    // go to it and close the panel.
    EXPECT_EQ (panel.transparentButton->getBounds(), panel.getLocalBounds());

    // The link spans x 8 to 504 and y 393 to 481. The points are the top, the centre, the left
    // margin (3 < 8), the right margin (508 >= 504), below the band (485 >= 481) and just above it
    // (390 < 393).
    const juce::Point<float> outside[] = { { 256.0f, 30.0f },  { 256.0f, 250.0f }, { 3.0f, 450.0f },
                                           { 508.0f, 450.0f }, { 256.0f, 485.0f }, { 256.0f, 390.0f } };

    for (auto p : outside)
    {
        SCOPED_TRACE (p.toString());
        // Both logs are cleared for each point, so each click must produce exactly one close call
        // for each listener.
        a.calls.clear();
        b.calls.clear();
        window->click (p);
        EXPECT_EQ (a.calls, juce::StringArray ("closeInfo"));
        EXPECT_EQ (b.calls, juce::StringArray ("closeInfo"));
    }

    EXPECT_EQ (linkClicks, 0);
}

TEST_F (InfoPanelOnScreen, AClickInTheBottomBandFollowsTheLinkAndDoesNotClose)
{
    // The band's centre and points one pixel inside its top-left and bottom-right corners.
    for (auto p : { juce::Point<float> (256.0f, 440.0f), { 9.0f, 394.0f }, { 503.0f, 480.0f } })
    {
        SCOPED_TRACE (p.toString());
        window->click (p);
    }

    EXPECT_EQ (linkClicks, 3);
    EXPECT_TRUE (a.calls.isEmpty());
    EXPECT_TRUE (b.calls.isEmpty());
}

TEST_F (InfoPanelOnScreen, AListenerLeavingDuringCloseSkipsNobody)
{
    Recorder c;
    panel.addListener (&c);
    // b removes itself during its first call. The test expects a and c to still get a close call
    // from both clicks and b to get only the first.
    b.onCall = [this] (Recorder& self) { panel.removeListener (&self); };

    window->click ({ 256.0f, 250.0f });
    window->click ({ 256.0f, 250.0f });

    EXPECT_EQ (a.calls.size(), 2);
    EXPECT_EQ (b.calls.size(), 1);
    EXPECT_EQ (c.calls.size(), 2);
}

TEST (OZInfoPanel, PaintsItsAreasInTheirColours)
{
    OZInfoPanel panel;
    panel.setSize (infoW, infoH);
    const auto image = paintComponent (panel);

    // Title band 15.6 % of 489 = 76.3 high; the inner area below it is inset by 1.6 % of 512 = 8.19.
    struct Probe
    {
        int x, y;
        juce::Colour expected;
    };

    // Each probe is checked with a tolerance of 3. At (0, 0) the rounded corner leaves the pixel
    // fully transparent.
    const Probe probes[] = {
        { 20, 10, OZPalette::panelBackground },    // title band, left of the title
        { 4, 300, OZPalette::panelBackground },    // margin left of the inner area
        { 256, 486, OZPalette::panelBackground },  // margin below it
        { 20, 90, OZPalette::controlFill },        // inner area, in the first gap
        { 490, 300, OZPalette::controlFill },      // inner area, right of the centred text
        { 0, 0, juce::Colours::transparentBlack }, // rounded corner
    };

    for (const auto& p : probes)
        EXPECT_TRUE (pixelIs (image, p.x, p.y, p.expected, 3));

    // 76 is the title band's height, 76.3, cut to a whole pixel.
    const auto title = image.getClippedImage ({ 0, 0, infoW, 76 });
    EXPECT_GT (countPixels (title, OZPalette::accent, 4), 50);

    // Captions grey, names light, each in its own rows.
    const auto firstCaption = image.getClippedImage ({ 10, 106, 492, 19 });
    // The caption row must hold grey text and no light text. The name row below it must hold light
    // text.
    EXPECT_GT (countPixels (firstCaption, OZPalette::greyText, 4), 20);
    EXPECT_EQ (countPixels (firstCaption, OZPalette::lightText, 4), 0);
    const auto firstName = image.getClippedImage ({ 10, 126, 492, 26 });
    EXPECT_GT (countPixels (firstName, OZPalette::lightText, 4), 20);
}

TEST (OZInfoPanel, TheNoticeLineCarriesTheCurrentYear)
{
    const auto year = juce::Time::getCurrentTime().getYear();
    const auto line = OZInfoPanel::noticeLine (year);
    // The line must start with the word, a run of spaces where the sign is drawn, and then the
    // year.
    EXPECT_TRUE (line.startsWith ("Copyright     " + juce::String (year) + " "));

    // The panel's notice row shows that line and no other year's: compare the row with the line
    // drawn the same way, centred in the row, for this year and for the year before.
    OZInfoPanel panel;
    panel.setSize (infoW, infoH);
    const auto image = paintComponent (panel);

    const auto h = (float) infoH, w = (float) infoW;
    // With h = 489 and w = 512, the top is trimmed by 76.28, the sides by 8.19 each and the bottom
    // by 8.19. This gives an inner area at (8.19, 76.28), 495.6 wide.
    const auto inner = juce::Rectangle<float> (0.0f, 0.0f, w, h)
                           .withTrimmedTop (0.156f * h)
                           .reduced (0.016f * w, 0.0f)
                           .withTrimmedBottom (0.016f * w);
    // rowTop = 76.28 + 0.73 * 489 = 433.25 and the row is 19.56 high. Its pixel cover runs from y
    // 433 to 453, and trimming 2 pixels top and bottom leaves y 435 to 451.
    const auto rowTop = inner.getY() + 0.73f * h;
    const auto row = juce::Rectangle<float> (inner.getX(), rowTop, inner.getWidth(), 0.04f * h);
    const auto rowPixels = row.getSmallestIntegerContainer().reduced (0, 2);

    // The sign is drawn apart, in its own font, in the gap after the first word: leave it out.
    const auto font = getSemiBoldFont (0.028f * h, 0.1f);
    // The left edge of the centred line plus the width of the first word and its space, rounded
    // up, gives where the sign starts.
    const auto signX = inner.getX() + (inner.getWidth() - font.getStringWidthFloat (line)) / 2.0f +
                       std::ceil (font.getStringWidthFloat ("Copyright "));
    // The sign is taken to be no wider than the font height, 13.7. One column before it and two
    // after are also left out, to allow for antialiasing.
    const auto signColumns = juce::Range<int> ((int) signX - 1, (int) (signX + 0.028f * h) + 2);

    // Draws the given year's line into a copy of the row, as the panel would draw it. It then
    // counts the pixels outside the sign's columns that differ from the panel's own by more than
    // 8.
    auto differenceWith = [&] (int shownYear)
    {
        auto reference = image.createCopy();
        juce::Graphics g (reference);
        // The panel's own text is covered first, so only the reference text remains in the row.
        g.setColour (OZPalette::controlFill);
        g.fillRect (rowPixels);
        g.setColour (OZPalette::greyText);
        g.setFont (font);
        g.drawText (OZInfoPanel::noticeLine (shownYear), row, juce::Justification::centred, true);

        int differing = 0;
        for (int y = rowPixels.getY(); y < rowPixels.getBottom(); ++y)
            for (int x = rowPixels.getX(); x < rowPixels.getRight(); ++x)
                if (!signColumns.contains (x) &&
                    distance (image.getPixelAt (x, y), reference.getPixelAt (x, y)) > 8)
                    ++differing;
        return differing;
    };

    EXPECT_EQ (differenceWith (year), 0);
    // The year before must differ by more than 20 pixels. This shows the comparison can tell two
    // years apart.
    EXPECT_GT (differenceWith (year - 1), 20);

    // And the sign is there, in the gap.
    const auto gap = image.getClippedImage (juce::Rectangle<int> (
        signColumns.getStart(), rowPixels.getY(), signColumns.getLength(), rowPixels.getHeight()));
    // The wide tolerance lets the sign's antialiased edge pixels count.
    EXPECT_GT (countPixels (gap, OZPalette::greyText, 40), 5);
}

//==============================================================================
TEST_F (TempoPanelOnScreen, ReturnHandsTheTypedNumberOverThenCloses)
{
    struct Case
    {
        const char* typed;
        float reported;
    };

    constexpr auto largestFloat = std::numeric_limits<float>::max();
    // The number the listener receives for each typed text. Text that does not parse gives 0,
    // leading spaces and trailing letters are ignored, and values out of float range saturate to
    // the largest float of the same sign.
    const Case cases[] = {
        { "128", 128.0f },        { "abc", 0.0f },
        { "97.5bpm", 97.5f },     { "", 0.0f },
        { " 140", 140.0f },       { ".5", 0.5f },
        { "-20", -20.0f },        { "2000", 2000.0f }, // clamping is the listener's business
        { "nan", 0.0f },          { "-inf", 0.0f },
        { "Infinity", 0.0f },                                  // words, though JUCE reads them as numbers
        { "1e39", largestFloat }, { "-1e400", -largestFloat }, // too large for a float
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The field and both logs are reset, so each case starts empty and is checked alone.
        panel.tempoEditor->clear();
        listener.calls.clear();
        listener.tempos.clear();

        type (c.typed);
        // The field keeps every character typed, letters included.
        EXPECT_EQ (panel.tempoEditor->getText(), c.typed);
        window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        // The loop is pumped so the calls caused by Return arrive before they are checked.
        ui_testing::DesktopTestWindow::pump (30);

        // This is an assertion, so the indexing below never reads past the log.
        ASSERT_EQ (listener.calls.size(), 2);
        EXPECT_TRUE (listener.calls[0].startsWith ("tempo "));
        EXPECT_EQ (listener.calls[1], "closeTempo");
        // The tempo call comes first and the close call second, and exactly one tempo is reported.
        EXPECT_EQ (listener.tempos, juce::Array<float> { c.reported });
        EXPECT_EQ (panel.tempoEditor->getText(), c.typed); // left as typed
    }
}

TEST_F (TempoPanelOnScreen, TheSetButtonDoesWhatReturnDoes)
{
    type ("140");
    // The click lands on the centre of the Set button, in panel coordinates.
    window->click (panel.setButton->getBounds().getCentre().toFloat());
    EXPECT_EQ (listener.calls, (juce::StringArray { "tempo 140", "closeTempo" }));
}

TEST_F (TempoPanelOnScreen, AClickOnTheBackgroundClosesWithoutATempo)
{
    type ("128");
    Recorder second;
    panel.addListener (&second);

    // The top-left corner, the bottom-right corner, the gap between the field (which ends at y 62)
    // and the button (which starts at y 79), and the margin left of the field (x < 61).
    for (auto p :
         { juce::Point<float> (5.0f, 5.0f), { 300.0f, 130.0f }, { 153.0f, 70.0f }, { 30.0f, 70.0f } })
    {
        SCOPED_TRACE (p.toString());
        listener.calls.clear();
        second.calls.clear();
        window->click (p);
        // The panel closes with no tempo call, although "128" is still in the field.
        EXPECT_EQ (listener.calls, juce::StringArray ("closeTempo"));
        EXPECT_EQ (second.calls, juce::StringArray ("closeTempo"));
    }
}

TEST_F (TempoPanelOnScreen, AListenerLeavingDuringCloseSkipsNobody)
{
    Recorder second, third;
    panel.addListener (&second);
    panel.addListener (&third);
    // second removes itself only after its close call. It therefore gets both calls from Return
    // and none from the later click.
    second.onCall = [this] (Recorder& self)
    {
        if (self.calls.contains ("closeTempo"))
            panel.removeListener (&self);
    };

    type ("90");
    window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ui_testing::DesktopTestWindow::pump (30);

    const juce::StringArray both { "tempo 90", "closeTempo" };
    EXPECT_EQ (listener.calls, both);
    EXPECT_EQ (second.calls, both);
    EXPECT_EQ (third.calls, both);

    window->click ({ 5.0f, 5.0f });
    EXPECT_EQ (second.calls, both);
    // listener and third each get a third call, closeTempo, from the background click.
    EXPECT_EQ (listener.calls.size(), 3);
    EXPECT_EQ (third.calls.size(), 3);
}

TEST (OZTempoPanel, LaysOutTheFieldAndTheButtonAtTheEditorSize)
{
    OZTempoPanel panel;
    panel.setSize (tempoW, tempoH);

    // x0 = int(61.4) = 61, y0 = int(13.9) = 13, inner 185 x 113; top = int(55.6) = 55,
    // pad = int(6.95) = 6, gap = int(11.12) = 11.
    EXPECT_EQ (panel.tempoEditor->getBounds(), juce::Rectangle<int> (61, 19, 185, 43));
    // 13 + 55 + 11 = 79: the inner top, then the top section, then the gap.
    EXPECT_EQ (panel.setButton->getBounds(), juce::Rectangle<int> (61, 79, 185, 36));
    EXPECT_EQ (panel.setButton->getButtonText(), "Set");

    const auto image = paintComponent (panel);
    // (20, 70) lies in the margin left of the field.
    EXPECT_TRUE (pixelIs (image, 20, 70, OZPalette::panelBackground));
    EXPECT_TRUE (pixelIs (image, 70, 25, OZPalette::controlFill)); // field background
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);             // rounded corner
}

//==============================================================================
TEST (OZSemiTransparentPanel, DimsWhatLiesBehindToSixtyPercent)
{
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            // The backdrop is filled with the accent colour, except a light square in the top-left
            // quarter. This gives the overlay two known colours to dim.
            g.fillAll (OZPalette::accent);
            g.setColour (OZPalette::lightText);
            g.fillRect (0, 0, 50, 50);
        }
    };

    Backdrop backdrop;
    OZSemiTransparentPanel overlay;
    backdrop.addAndMakeVisible (overlay);
    backdrop.setSize (100, 100);
    overlay.setBounds (backdrop.getLocalBounds());

    const auto image = paintComponent (backdrop);

    // Each channel is scaled by 0.6 and rounded. Over an opaque colour, that is what black at 40 %
    // opacity gives.
    auto dimmed = [] (juce::Colour c)
    {
        return juce::Colour ((juce::uint8) juce::roundToInt (c.getRed() * 0.6),
                             (juce::uint8) juce::roundToInt (c.getGreen() * 0.6),
                             (juce::uint8) juce::roundToInt (c.getBlue() * 0.6));
    };

    // A tolerance of 1 absorbs rounding in the blend.
    EXPECT_TRUE (pixelIs (image, 75, 75, dimmed (OZPalette::accent), 1));
    EXPECT_TRUE (pixelIs (image, 25, 25, dimmed (OZPalette::lightText), 1));
}

TEST (OZSemiTransparentPanel, EachPressAsksEveryListenerOnce)
{
    OZSemiTransparentPanel overlay;
    overlay.setSize (200, 150);
    Recorder a, b, c;
    for (auto* r : { &a, &b, &c })
        overlay.addListener (r);
    // b is added a second time and a null pointer is added too. The counts below expect b to be
    // called once per press and expect the null entry to cause nothing.
    overlay.addListener (&b);
    overlay.addListener (nullptr);

    juce::StringArray order;
    a.onCall = [&] (Recorder&) { order.add ("a"); };
    c.onCall = [&] (Recorder&) { order.add ("c"); };
    b.onCall = [&] (Recorder& self)
    {
        order.add ("b");
        overlay.removeListener (&self);
    };

    ui_testing::DesktopTestWindow window (overlay);
    window.click ({ 100.0f, 75.0f });
    window.click ({ 10.0f, 140.0f });

    // The order expected is the last added first. b removes itself during the first press, so the
    // second press reaches only c and a.
    EXPECT_EQ (order, (juce::StringArray { "c", "b", "a", "c", "a" }));
    EXPECT_EQ (a.calls.size(), 2);
    EXPECT_EQ (b.calls.size(), 1);
    EXPECT_EQ (c.calls.size(), 2);
}
