/*
 * Tests the header panel in its standalone and plug-in variants. It checks child bounds at two
 * sizes, child stacking order and initial state, the variant chosen when none is given, blockers
 * that track the tempo controls, mouse handling of the tempo controls, tempo text clamping and
 * rounding, stereo/mono listener notification, the collapse toggle, and painted pixels. Child
 * names each child; find maps a Child to the header's member and nameOf gives the name shown in
 * traces, so the cases are tables of Child values. Recorder logs stereo/mono notifications and can
 * run a callback inside one, which lets a test remove a listener while notification is in
 * progress.
 */
#include "LooksTestHelpers.h"
#include "StringArrayPrinter.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/HeaderPanel.h"
#include "ui/lookandfeel/OZPalette.h"

#include <gtest/gtest.h>

#include <functional>

using namespace LooksTest;

namespace
{
// The values double as indices into nameOf's table, so the order here and the order there must
// match.
enum class Child
{
    logo,
    slider,
    metronome,
    tempoLabel,
    stereoMono,
    reset,
    undo,
    presets,
    settings,
    collapse,
    sliderBlocker,
    labelBlocker
};

// Returns null for a child the variant lacks: the stereo/mono button in the plug-in, and both
// blockers in the standalone program.
juce::Component* find (HeaderPanel& h, Child c)
{
    switch (c)
    {
        case Child::logo:
            return h.logoButton.get();
        case Child::slider:
            return h.tempoSlider.get();
        case Child::metronome:
            return h.metronomeButton.get();
        case Child::tempoLabel:
            return h.tempoLabelButton.get();
        case Child::stereoMono:
            return h.stereoMonoButton.get();
        case Child::reset:
            return h.resetButton.get();
        case Child::undo:
            return h.undoButton.get();
        case Child::presets:
            return h.presetsButton.get();
        case Child::settings:
            return h.settingsButton.get();
        case Child::collapse:
            return h.collapseButton.get();
        case Child::sliderBlocker:
            return h.tempoSliderBlocker.get();
        case Child::labelBlocker:
            return h.tempoLabelBlocker.get();
    }
    // Reached only for a value outside the enum; the callers' ASSERT_NE then fails.
    return nullptr;
}

const char* nameOf (Child c)
{
    const char* names[] = { "logo", "slider",  "metronome", "tempoLabel", "stereoMono",    "reset",
                            "undo", "presets", "settings",  "collapse",   "sliderBlocker", "labelBlocker" };
    // Indexes by declaration order; for example Child::undo is 6, which gives "undo".
    return names[(int) c];
}

// Expected integer bounds of one child, in the header's coordinates.
struct Placement
{
    Child child;
    juce::Rectangle<int> bounds;
};

// Variant flag, header size, expected logo edge indent, and the placements of the children that
// variant has. The plug-in cases list the two blockers instead of the stereo/mono button.
struct LayoutCase
{
    bool standalone;
    int w, h;
    int logoIndent;
    std::vector<Placement> placements;
};

/** Records every notification of every pop-up and of the header, in the order they come. */
struct Recorder : HeaderPanel::Listener
{
    void stereoModeChanged (bool isStereo) override
    {
        // The call is recorded before onCall runs, so a callback that removes this listener still
        // sees its own call in the log.
        calls.add (isStereo ? "stereo" : "mono");
        if (onCall)
            onCall (*this);
    }

    juce::StringArray calls;
    std::function<void (Recorder&)> onCall;
};

// Centre of a child's bounds in the header's coordinates: the point the tests hand to the test
// window's click.
juce::Point<float> centreOf (const juce::Component& c)
{
    return c.getBounds().getCentre().toFloat();
}
} // namespace

//==============================================================================
TEST (HeaderPanel, PlacesEveryChildAtTheLayoutFormulas)
{
    // 1024 x 69 is the header of the full editor; 777 x 53 makes truncation and rounding (to the
    // nearest, halves to even as juce::roundToInt does) give different answers: e.g. logo width
    // int(116.55) = 116 against slider width nearest(116.55) = 117, and nearest(26.5) = 26.
    const std::vector<LayoutCase> cases {
        { true,
          1024,
          69,
          4,
          { { Child::logo, { 20, 4, 153, 62 } },
            { Child::slider, { 435, 14, 154, 41 } },
            { Child::metronome, { 384, 17, 51, 31 } },
            { Child::tempoLabel, { 594, 10, 48, 48 } },
            { Child::stereoMono, { 224, 17, 102, 34 } },
            { Child::reset, { 693, 17, 51, 34 } },
            { Child::undo, { 744, 17, 102, 34 } },
            { Child::presets, { 891, 22, 30, 22 } },
            { Child::settings, { 931, 22, 30, 22 } },
            { Child::collapse, { 971, 22, 30, 22 } } } },
        { false,
          1024,
          69,
          4,
          { { Child::logo, { 20, 4, 153, 62 } },
            { Child::slider, { 435, 14, 154, 41 } },
            { Child::metronome, { 384, 17, 51, 31 } },
            { Child::tempoLabel, { 594, 10, 48, 48 } },
            { Child::reset, { 204, 17, 102, 34 } },
            { Child::undo, { 693, 17, 102, 34 } },
            { Child::presets, { 891, 22, 30, 22 } },
            { Child::settings, { 931, 22, 30, 22 } },
            { Child::collapse, { 971, 22, 30, 22 } },
            { Child::sliderBlocker, { 435, 14, 154, 41 } },
            { Child::labelBlocker, { 594, 10, 48, 48 } } } },
        { true,
          777,
          53,
          3,
          { { Child::logo, { 15, 4, 116, 47 } },
            { Child::slider, { 330, 10, 117, 32 } },
            { Child::metronome, { 291, 13, 39, 24 } },
            { Child::tempoLabel, { 451, 7, 37, 37 } },
            { Child::stereoMono, { 170, 13, 78, 26 } },
            { Child::reset, { 527, 13, 39, 26 } },
            { Child::undo, { 566, 13, 78, 26 } },
            { Child::presets, { 676, 16, 23, 16 } },
            { Child::settings, { 706, 16, 23, 16 } },
            { Child::collapse, { 736, 16, 23, 16 } } } },
        { false,
          777,
          53,
          3,
          { { Child::logo, { 15, 4, 116, 47 } },
            { Child::slider, { 330, 10, 117, 32 } },
            { Child::metronome, { 291, 13, 39, 24 } },
            { Child::tempoLabel, { 451, 7, 37, 37 } },
            { Child::reset, { 154, 13, 78, 26 } },
            { Child::undo, { 527, 13, 78, 26 } },
            { Child::presets, { 676, 16, 23, 16 } },
            { Child::settings, { 706, 16, 23, 16 } },
            { Child::collapse, { 736, 16, 23, 16 } },
            { Child::sliderBlocker, { 330, 10, 117, 32 } },
            { Child::labelBlocker, { 451, 7, 37, 37 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.standalone ? "standalone " : "plug-in ") + juce::String (c.w) + " x " +
                      juce::String (c.h));
        HeaderPanel header (c.standalone);
        // Setting the size lays out the children, so their bounds can be checked right away.
        header.setSize (c.w, c.h);

        for (const auto& p : c.placements)
        {
            SCOPED_TRACE (nameOf (p.child));
            auto* child = find (header, p.child);
            ASSERT_NE (child, nullptr);
            EXPECT_EQ (child->getBounds(), p.bounds);

            // The reset and undo bounds are also kept in the header's own fields, and those must
            // equal the placed bounds.
            if (p.child == Child::reset)
            {
                EXPECT_EQ (header.resetButtonBounds, p.bounds);
            }
            if (p.child == Child::undo)
            {
                EXPECT_EQ (header.undoButtonBounds, p.bounds);
            }
        }

        // The logo's indent follows the height (4 at 69 high, 3 at 53), while presets and collapse
        // keep 3 at both sizes.
        EXPECT_EQ (header.logoButton->getEdgeIndent(), c.logoIndent);
        EXPECT_EQ (header.presetsButton->getEdgeIndent(), 3);
        EXPECT_EQ (header.collapseButton->getEdgeIndent(), 3);
    }
}

TEST (HeaderPanel, EachVariantHasItsOwnChildrenInTheirStackingOrder)
{
    struct Variant
    {
        bool standalone;
        std::vector<Child> backToFront;
    };

    const Variant variants[] = {
        { true,
          { Child::logo, Child::metronome, Child::slider, Child::tempoLabel, Child::reset, Child::undo,
            Child::presets, Child::settings, Child::stereoMono, Child::collapse } },
        { false,
          { Child::logo, Child::metronome, Child::slider, Child::tempoLabel, Child::reset, Child::undo,
            Child::presets, Child::settings, Child::sliderBlocker, Child::labelBlocker, Child::collapse } },
    };

    for (const auto& v : variants)
    {
        SCOPED_TRACE (v.standalone ? "standalone" : "plug-in");
        HeaderPanel header (v.standalone);

        std::vector<juce::Component*> expected;
        for (auto c : v.backToFront)
            expected.push_back (find (header, c));

        // getChildren lists children from back to front, so this one comparison checks both which
        // children exist and their z-order. In the plug-in the two blockers come after the slider
        // and the tempo label, so they are drawn in front of them.
        const std::vector<juce::Component*> actual (header.getChildren().begin(), header.getChildren().end());
        EXPECT_EQ (actual, expected);

        // Each variant's optional members are null exactly when the variant lacks them.
        EXPECT_EQ (header.stereoMonoButton != nullptr, v.standalone);
        EXPECT_EQ (header.tempoSliderBlocker != nullptr, !v.standalone);
        EXPECT_EQ (header.tempoLabelBlocker != nullptr, !v.standalone);

        // A fresh header: tempo 120 shown, collapse off, STEREO on.
        EXPECT_EQ (header.tempoSlider->getValue(), 120.0);
        EXPECT_EQ (header.tempoLabelButton->getButtonText(), "120");
        EXPECT_FALSE (header.collapseButton->getToggleState());
        EXPECT_EQ (header.collapseButton->getName(), "presets");
        EXPECT_EQ (header.presetsButton->getName(), "presets");

        if (v.standalone)
        {
            EXPECT_TRUE (header.stereoMonoButton->getToggleState());
            EXPECT_EQ (header.stereoMonoButton->getButtonText(), "STEREO");
        }
    }
}

TEST (HeaderPanel, WithoutAVariantGivenItAsksJuceWhatKindOfProgramRuns)
{
    // The test binary is no JUCE application, so JUCE answers "not standalone".
    ASSERT_FALSE (juce::JUCEApplicationBase::isStandaloneApp());
    // With no argument, this header is built as the plug-in variant: it has no stereo/mono button
    // and it does have a slider blocker.
    HeaderPanel header;
    EXPECT_EQ (header.stereoMonoButton, nullptr);
    EXPECT_NE (header.tempoSliderBlocker, nullptr);
}

TEST (HeaderPanel, BlockersFollowTheTempoControlsThroughEveryResize)
{
    HeaderPanel header (false);

    // The sizes include 0 x 0 and end at the starting size, so layout is checked when shrinking,
    // growing and collapsing to nothing.
    for (auto size :
         { juce::Point<int> (1024, 69), { 820, 55 }, { 777, 53 }, { 1500, 101 }, { 0, 0 }, { 1024, 69 } })
    {
        SCOPED_TRACE (size.toString());
        header.setSize (size.x, size.y);
        EXPECT_EQ (header.tempoSliderBlocker->getBounds(), header.tempoSlider->getBounds());
        EXPECT_EQ (header.tempoLabelBlocker->getBounds(), header.tempoLabelButton->getBounds());
    }
}

TEST (HeaderPanel, TempoControlsTakeTheMouseOnlyInTheStandaloneProgram)
{
    for (auto standalone : { true, false })
    {
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");
        HeaderPanel header (standalone);
        header.setSize (1024, 69);
        // Counts clicks on the tempo label, to show whether the click reached it.
        int labelClicks = 0;
        header.tempoLabelButton->onClick = [&] { ++labelClicks; };

        ui_testing::DesktopTestWindow window (header);
        const auto slider = header.tempoSlider->getBounds().toFloat();
        // The drag starts 20 pixels in from the slider's left edge and ends 2 pixels before its
        // right end, so in the standalone program it pushes the tempo near its top of 600.
        window.drag ({ { slider.getX() + 20.0f, slider.getCentreY() },
                       { slider.getCentreX(), slider.getCentreY() },
                       { slider.getRight() - 2.0f, slider.getCentreY() } });
        window.click (centreOf (*header.tempoLabelButton));

        if (standalone)
        {
            EXPECT_GT (header.tempoSlider->getValue(), 500.0);
            EXPECT_EQ (labelClicks, 1);
        }
        else
        {
            // In the plug-in the blockers lie in front with the same bounds, so the drag and the
            // click never reach the slider or the label, and the tempo stays 120.
            EXPECT_EQ (header.tempoSlider->getValue(), 120.0);
            EXPECT_EQ (labelClicks, 0);

            // The editor still sets the tempo the host plays.
            header.tempoSlider->setValue (98.0, juce::dontSendNotification);
            // The text is refreshed only by this call, because the value was set without
            // notification.
            header.updateTempoLabel();
            EXPECT_EQ (header.tempoLabelButton->getButtonText(), "98");
        }
    }
}

TEST (HeaderPanel, TempoTextShowsWhatTheSliderHolds)
{
    struct Case
    {
        double set;
        const char* shown;
    };

    // The value is clamped to 10 to 600 and then rounded to the nearest whole number: 9 shows 10,
    // 1e6 shows 600, 99.6 shows 100, and 140.6 shows 141.
    const Case cases[] = { { 120.0, "120" }, { 10.0, "10" },   { 600.0, "600" }, { 9.0, "10" },
                           { -40.0, "10" },  { 601.0, "600" }, { 1e6, "600" },   { 99.6, "100" },
                           { 127.4, "127" }, { 140.4, "140" }, { 140.6, "141" } };

    HeaderPanel header (true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.set);
        // Without notification, only updateTempoLabel changes the text.
        header.tempoSlider->setValue (c.set, juce::dontSendNotification);
        header.updateTempoLabel();
        EXPECT_EQ (header.tempoLabelButton->getButtonText(), c.shown);
    }
}

TEST (HeaderPanel, StereoMonoClicksRelabelAndReportTheNewState)
{
    HeaderPanel header (true);
    header.setSize (1024, 69);
    ui_testing::DesktopTestWindow window (header);
    const auto button = centreOf (*header.stereoMonoButton);

    // No listener: only the text changes.
    window.click (button);
    EXPECT_EQ (header.stereoMonoButton->getButtonText(), "MONO");
    window.click (button);
    EXPECT_EQ (header.stereoMonoButton->getButtonText(), "STEREO");

    Recorder a, b, c;
    for (auto* r : { &a, &b, &c })
        header.addListener (r);
    header.addListener (&a); // a second registration changes nothing
    // The click below must still reach all three recorders with a null pointer added.
    header.addListener (nullptr);

    // The middle one leaves during its own callback; nobody is skipped or called twice.
    juce::Array<Recorder*> order;
    for (auto* r : { &a, &b, &c })
        r->onCall = [&order] (Recorder& self) { order.add (&self); };
    // b's callback replaces the shared one: it logs itself and then unregisters during the
    // notification.
    b.onCall = [&] (Recorder& self)
    {
        order.add (&self);
        header.removeListener (&self);
    };

    window.click (button);
    EXPECT_FALSE (header.stereoMonoButton->getToggleState());
    EXPECT_EQ (header.stereoMonoButton->getButtonText(), "MONO");
    // Listeners are called in the reverse order of registration. b leaves during its own call and
    // a is still reached after it.
    EXPECT_EQ (order, (juce::Array<Recorder*> { &c, &b, &a }));

    window.click (button);
    EXPECT_TRUE (header.stereoMonoButton->getToggleState());
    EXPECT_EQ (header.stereoMonoButton->getButtonText(), "STEREO");

    // The second click reaches only a and c, because b removed itself on the first click.
    EXPECT_EQ (a.calls, (juce::StringArray { "mono", "stereo" }));
    EXPECT_EQ (b.calls, (juce::StringArray { "mono" }));
    EXPECT_EQ (c.calls, (juce::StringArray { "mono", "stereo" }));
}

TEST (HeaderPanel, CollapseClicksToggleIt)
{
    HeaderPanel header (false);
    header.setSize (1024, 69);
    ui_testing::DesktopTestWindow window (header);

    // Each click flips the collapse toggle: on after the first, off after the second.
    window.click (centreOf (*header.collapseButton));
    EXPECT_TRUE (header.collapseButton->getToggleState());
    window.click (centreOf (*header.collapseButton));
    EXPECT_FALSE (header.collapseButton->getToggleState());
}

//==============================================================================
TEST (HeaderPanel, PaintsAFaintEdgeAlongTheTopAndLeftOnly)
{
    // At 800 wide the body's inset (0.005 w = 4) is a whole pixel, so the edge column is exact.
    const auto behind = juce::Colours::black;
    // The expected edge colour is dimText at alpha 0x1a laid over the black behind the header.
    const auto edge = behind.overlaidWith (OZPalette::dimText.withAlpha ((juce::uint8) 0x1a));

    struct Probe
    {
        int x, y;
        juce::Colour expected;
    };

    // At 800 wide the body's inset is 0.005 * 800 = 4, so column 4 is the edge and the body starts
    // at column 5. The body reaches past the bottom and right sides, so neither has an edge, and
    // the rounded corners leave the black showing.
    const Probe probes[] = {
        { 2, 30, behind },                       // left of the rounded outline
        { 4, 30, edge },                         // left edge
        { 400, 0, edge },                        // top edge, clear of every child
        { 5, 30, OZPalette::panelBackground },   // body starts one pixel in
        { 400, 1, OZPalette::panelBackground },  //
        { 100, 59, OZPalette::panelBackground }, // the body runs past the bottom: no lower edge
        { 795, 30, OZPalette::panelBackground }, // and past the right: no right edge
        { 797, 30, behind },                     //
        { 0, 0, behind },                        // rounded corners
        { 799, 59, behind },                     //
    };

    HeaderPanel header (false);
    header.setSize (800, 60);
    auto image = blankImage (800, 60);
    {
        juce::Graphics g (image);
        // Black is filled first so that pixels the header leaves untouched read as black.
        g.fillAll (behind);
        header.paintEntireComponent (g, true);
    }

    for (const auto& p : probes)
        EXPECT_TRUE (pixelIs (image, p.x, p.y, p.expected, 3));
}

TEST (HeaderPanel, TempoTrackIsAccentUpToTheThumbAndGreyAfterIt)
{
    // At 1024 x 69 the slider is 154 x 41: thumb diameter int(41 * 0.3) = 12, track rows 18.45 to
    // 22.55; at 120 the thumb centre is (110 / 590) * (154 - 12) + 6 = 32.5.
    struct Probe
    {
        double tempo;
        int x, y;
        juce::Colour expected;
    };

    // At 10 the thumb centre is (0 / 590) * 142 + 6 = 6, so column 6 is thumb and column 20 is
    // grey track. At 600 the centre is 142 + 6 = 148, so column 147 is thumb and column 140 is
    // accent.
    const Probe probes[] = {
        { 120.0, 1, 20, OZPalette::accent },     // the track runs to the slider's very ends
        { 120.0, 22, 20, OZPalette::accent },    //
        { 120.0, 32, 20, OZPalette::lightText }, // thumb
        { 120.0, 32, 15, OZPalette::lightText }, // thumb is 12 high, track only 4
        { 120.0, 45, 20, OZPalette::tempoTrack },
        { 120.0, 152, 20, OZPalette::tempoTrack },
        { 120.0, 100, 16, OZPalette::panelBackground }, // above the track: the header shows through
        { 120.0, 100, 24, OZPalette::panelBackground },
        { 600.0, 140, 20, OZPalette::accent },
        { 600.0, 147, 20, OZPalette::lightText },
        { 10.0, 6, 20, OZPalette::lightText },
        { 10.0, 20, 20, OZPalette::tempoTrack },
    };

    HeaderPanel header (true);
    header.setSize (1024, 69);
    const auto slider = header.tempoSlider->getBounds();
    // Asserts the slider's bounds so that the probe offsets, which are relative to the slider,
    // match the worked numbers above.
    ASSERT_EQ (slider, juce::Rectangle<int> (435, 14, 154, 41));

    for (const auto& p : probes)
    {
        SCOPED_TRACE (p.tempo);
        header.tempoSlider->setValue (p.tempo, juce::dontSendNotification);
        header.repaint();
        const auto image = paintComponent (header);
        EXPECT_TRUE (pixelIs (image, slider.getX() + p.x, slider.getY() + p.y, p.expected, 3));
    }
}

TEST (HeaderPanel, TempoTextIsLightAndTurnsGreyWhilePressed)
{
    HeaderPanel header (true);
    header.setSize (1024, 69);
    auto& label = *header.tempoLabelButton;

    for (auto down : { false, true })
    {
        SCOPED_TRACE (down ? "pressed" : "up");
        // setState forces the drawn state without any mouse input.
        label.setState (down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        const auto image = paintComponent (label);
        // More than 20 pixels must be near the colour for this state, within a tolerance of 4, and
        // no pixel near the other state's colour.
        EXPECT_GT (countPixels (image, down ? OZPalette::greyText : OZPalette::lightText, 4), 20);
        EXPECT_EQ (countPixels (image, down ? OZPalette::lightText : OZPalette::greyText, 4), 0);
        // No background: the corners stay untouched.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    }

    // The button is returned to its normal state after the pressed case.
    label.setState (juce::Button::buttonNormal);
}
