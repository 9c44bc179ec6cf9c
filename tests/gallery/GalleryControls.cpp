// The filter-type, filter-slider, direction, dry/wet, bypass and infinity controls at their sizes
// in the editor at 1024 x 768, in each of their states, and all of them in place on the editor's
// background.

#include "Gallery.h"
#include "ui/components/OZBypassButtons.h"
#include "ui/components/OZDryWetSlider.h"
#include "ui/components/OZInfiniteButtons.h"
#include "ui/components/OZSquenceDirectionButtons.h"
#include "ui/components/OZTypeOfFilterButton.h"
#include "ui/components/OZWetImage.h"
#include "ui/components/TorvaneRangeSlider.h"
#include "ui/lookandfeel/OZPalette.h"
#include "ui/lookandfeel/OZRoundedShadow.h"

namespace
{
using namespace gallery;

// Two columns on one zoomed sheet. On the left are four range sliders at 179 x 31, and on the
// right are six dry/wet sliders at 194 x 31. These are the sizes `EditorPlaces` computes for a
// 1024 x 768 window.
bool renderBarSliders (const juce::File& folder)
{
    Sheet sheet (440, 300);
    auto& g = sheet.g;

    const double rangeValues[] = { 0.0, 0.25, 0.5, 1.0 };
    const char* captions[] = { "Smoother", "Filter Range", "Resonance", "Filter Range" };

    for (int i = 0; i < 4; ++i)
    {
        TorvaneRangeSlider range (captions[i]);
        range.setSize (179, 31);
        range.slider->setValue (rangeValues[i], juce::dontSendNotification);
        // Each range slider takes a 56-unit band: a 14-unit caption, then the slider 16 below it.
        // For example, i = 3 puts the caption at y = 178 and the slider at y = 194.
        const auto y = 10.0f + (float) i * 56.0f;
        caption (g, juce::String (captions[i]) + " at " + juce::String (rangeValues[i]),
                 { 10.0f, y, 179.0f, 14.0f });
        paintAt (g, range, { 10.0f, y + 16.0f });
    }

    // These values probe the ends and the middle of the range: just above 0, just below 1, and
    // both exact ends. The entry at index 3 is never applied; see below.
    const double dryWetValues[] = { 0.0, 0.004, 0.25, 0.5, 0.999, 1.0 };

    for (int i = 0; i < 6; ++i)
    {
        OZDryWetSlider dryWet;
        dryWet.setSize (194, 31);

        // The caption reads the slider's actual value back, so the fourth caption reports whatever
        // value the component was constructed with, not 0.5.
        if (i != 3) // the fourth shows the value the slider is built with
            dryWet.slider->setValue (dryWetValues[i], juce::dontSendNotification);

        const auto y = 10.0f + (float) i * 48.0f;
        caption (g, "dry/wet at " + juce::String (dryWet.slider->getValue()), { 230.0f, y, 194.0f, 14.0f });
        paintAt (g, dryWet, { 230.0f, y + 16.0f });
    }

    return save (sheet.image, folder.getChildFile ("controls_bar_sliders.png"));
}

// Three filter-type groups and three direction groups, one column per selected index 0 to 2.
// Columns are 180 units apart; the filter groups sit at the top and the direction groups below
// them from y = 206.
bool renderButtonGroups (const juce::File& folder)
{
    Sheet sheet (560, 400);
    auto& g = sheet.g;
    const char* filterNames[] = { "HP", "BP", "LP" };
    const char* directionNames[] = { "forward", "ping-pong", "backward" };

    for (int type = 0; type < 3; ++type)
    {
        OZTypeOfFilterButton filter;
        filter.setSize (153, 174);
        // Unlike the sliders, these groups get their value with a synchronous notification, so
        // anything listening to the slider runs before the group is painted.
        filter.slider->setValue (type, juce::sendNotificationSync);
        const auto x = 10.0f + (float) type * 180.0f;
        caption (g, juce::String ("filter type, ") + filterNames[type] + " selected",
                 { x, 6.0f, 170.0f, 14.0f });
        paintAt (g, filter, { x, 22.0f });

        OZSquenceDirectionButtons direction;
        direction.setSize (124, 139);
        direction.slider->setValue (type, juce::sendNotificationSync);
        caption (g, juce::String ("direction, ") + directionNames[type], { x, 206.0f, 170.0f, 14.0f });
        paintAt (g, direction, { x, 222.0f });
    }

    return save (sheet.image, folder.getChildFile ("controls_button_groups.png"));
}

// Bypass states in the top row, infinity states in two rows below, then the wet image. Every
// control is 87 x 31 or 31 x 31, its size in the 1024 x 768 editor.
bool renderSwitches (const juce::File& folder)
{
    Sheet sheet (420, 250);
    auto& g = sheet.g;

    struct BypassState
    {
        const char* name;
        bool switchOn, acrossDown;
    };

    const BypassState bypassStates[] = { { "bypass: switch off", false, false },
                                         { "switch on", true, false },
                                         { "switch on, across held", true, true } };

    for (int i = 0; i < 3; ++i)
    {
        OZBypassButtons bypass;
        bypass.setSize (87, 31);
        bypass.switchButton->setToggleState (bypassStates[i].switchOn, juce::dontSendNotification);

        // `setState` forces the pressed look without any mouse event; the state lasts only as long
        // as this local component.
        if (bypassStates[i].acrossDown)
            bypass.acrossButton->setState (juce::Button::buttonDown);

        const auto x = 10.0f + (float) i * 130.0f;
        caption (g, bypassStates[i].name, { x, 6.0f, 125.0f, 14.0f });
        paintAt (g, bypass, { x, 22.0f });
    }

    struct InfinityState
    {
        const char* name;
        bool on;
        int number;
        bool editing;
    };

    const InfinityState infinityStates[] = { { "infinity off, 1", false, 1, false },
                                             { "on, 12", true, 12, false },
                                             { "on, 64", true, 64, false },
                                             { "typing a number", true, 8, true } };

    for (int i = 0; i < 4; ++i)
    {
        OZInfiniteButtons infinity;
        infinity.setSize (87, 31);
        infinity.infinityToggle->setToggleState (infinityStates[i].on, juce::dontSendNotification);
        // The number is set with a synchronous notification so the bar can react to it before
        // painting; the toggle is set silently.
        infinity.slider->setValue (infinityStates[i].number, juce::sendNotificationSync);

        // The editor a click opens: a text editor over the whole bar, wearing the slider's look,
        // after the slider has been drawn once (which tells the look the editor's area).
        juce::TextEditor editor;

        if (infinityStates[i].editing)
        {
            // The throwaway paint goes to a scratch image, never to the sheet. It is done only for
            // its side effects on the look before the editor is added.
            juce::Image scratch (juce::Image::ARGB, 87, 31, true);
            juce::Graphics sg (scratch);
            infinity.paintEntireComponent (sg, true);

            editor.setBounds (infinity.slider->getLocalBounds());
            editor.setText (juce::String (infinityStates[i].number), false);
            infinity.slider->addAndMakeVisible (editor);
            editor.selectAll();
            editor.paintEntireComponent (sg, true); // styles the editor before the picture is taken
        }

        // Three infinity states per row. i = 0..2 sit at x = 10, 140, 270 with y = 70, and i = 3
        // wraps to x = 10, y = 120.
        const auto x = 10.0f + (float) (i % 3) * 130.0f;
        const auto y = 70.0f + (float) (i / 3) * 50.0f;
        caption (g, infinityStates[i].name, { x, y, 125.0f, 14.0f });
        paintAt (g, infinity, { x, y + 16.0f });
        // The editor is detached every iteration, even when it was never added, so `infinity` is
        // left without children before the editor goes out of scope.
        infinity.slider->removeChildComponent (&editor);
    }

    OZWetImage wet;
    wet.setSize (31, 31);
    caption (g, "wet image", { 10.0f, 180.0f, 125.0f, 14.0f });
    paintAt (g, wet, { 10.0f, 196.0f });

    return save (sheet.image, folder.getChildFile ("controls_switches.png"));
}

/** Where the editor places the controls of this area, from its layout rules, for a window of
    W x H (single-precision fractions, truncated or rounded as the editor does). */
struct EditorPlaces
{
    // Every fraction is a float multiplied by a float and truncated toward zero by the cast in
    // `trunc`. For 1024 x 768: header = trunc(69.12) = 69 and l = 699. That gives m = 69 + 13 = 82
    // and r = 69 + 175 = 244. The sliders are trunc(179.2) x trunc(31.455) = 179 x 31.
    // `filterRange` lands at (137, 203) and `smoother` at y = 162.
    EditorPlaces (int W, int H)
    {
        const auto trunc = [] (float f) { return (int) f; };
        const auto w = (float) W, h = (float) H;
        const auto header = trunc (0.09f * h);
        const auto l = (float) (H - header);
        const auto m = header + trunc (0.02f * l);
        const auto r = header + trunc (0.251f * l);

        // For 1024 x 768 the dice is 83 square at (471, 110). `direction` starts 46 to its left at
        // x = 425, with y = 82 and height 139.
        const auto diceSide = trunc (0.12f * l);
        const juce::Rectangle<int> dice (W / 2 - trunc (0.06f * l), header + trunc (0.06f * l), diceSide,
                                         diceSide);
        direction = { dice.getX() - juce::roundToInt (0.55f * (float) dice.getHeight()), m,
                      juce::roundToInt (1.5f * (float) dice.getWidth()), trunc (0.2f * l) };

        const auto sliderW = trunc (0.175f * w), sliderH = trunc (0.045f * l);
        filterRange = { trunc (0.134f * w), trunc (0.291f * l), sliderW, sliderH };
        resonance = { trunc (0.134f * w), r, sliderW, sliderH };
        smoother = { trunc (0.134f * w), trunc (0.233f * l), sliderW, sliderH };
        // The filter-type group is centred vertically on the filter-range slider's centre. At 1024
        // x 768 that is centre 218 minus 87, giving (62, 131), with size 153 x 174.
        typeOfFilter = { W / 2 - trunc (0.44f * w), filterRange.getCentreY() - trunc (0.125f * l),
                         trunc (0.15f * w), trunc (0.25f * l) };

        // Only the right edge of `loopRange` is used. At 1024 x 768 that edge is 77 + 870 = 947,
        // which puts `bypass` at x = 860 and `dryWet` at x = 753.
        const juce::Rectangle<int> loopRange (W / 2 - trunc (0.425f * w), trunc (0.445f * l),
                                              trunc (0.85f * w), trunc (0.023f * l));
        bypass = { loopRange.getRight() - trunc (0.085f * w), filterRange.getY(), trunc (0.085f * w),
                   filterRange.getHeight() };
        infinity = { bypass.getX(), smoother.getY(), trunc (0.085f * w), filterRange.getHeight() };
        dryWet = { loopRange.getRight() - trunc (0.19f * w), r, trunc (0.19f * w), resonance.getHeight() };
        // The wet image is square, as tall as the dry/wet slider, and left of it by a gap of 4% of
        // the slider's width. At 1024 x 768 that is 753 − 31 − 8 = 714.
        wet = { dryWet.getX() - dryWet.getHeight() - juce::roundToInt (0.04f * (float) dryWet.getWidth()),
                dryWet.getY(), dryWet.getHeight(), dryWet.getHeight() };
        headerHeight = header;
    }

    juce::Rectangle<int> direction, filterRange, resonance, smoother, typeOfFilter, bypass, infinity, dryWet,
        wet;
    int headerHeight;
};

/** Every control of this area at its place in the editor, on the editor's background with the
    shadows the editor draws under them, one pixel per pixel, below the header bar. */
bool renderInPlace (const juce::File& folder, int W, int H)
{
    const EditorPlaces places (W, H);
    // The picture covers the editor rows from the bottom of the header down to 43% of the height.
    // At 1024 x 768 that is 330 rows, rows 69 to 398. The translation maps editor coordinates onto
    // it.
    juce::Image image (juce::Image::ARGB, W, (int) (0.43f * (float) H), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::translation (0.0f, (float) -places.headerHeight));

    g.fillAll (OZPalette::controlFill);
    g.setColour (OZPalette::panelBackground);
    // The panel colour starts at editor y = trunc(0.38 H), which is 291 at 768, with a corner
    // radius of 3% of H. Its 4 H height runs past the bottom, so only the top corners show.
    // Everything above stays in the control fill.
    g.fillRoundedRectangle (0.0f, (float) (int) (0.38f * (float) H), (float) W,
                            (float) (int) (4.0f * (float) H), 3.0f * (float) H * 0.01f);

    TorvaneRangeSlider smoother ("Smoother"), filterRange ("Filter Range"), resonance ("Resonance");
    OZTypeOfFilterButton typeOfFilter;
    OZSquenceDirectionButtons direction;
    OZBypassButtons bypass;
    OZInfiniteButtons infinity;
    OZDryWetSlider dryWet;
    OZWetImage wet;

    smoother.slider->setValue (0.5, juce::dontSendNotification);
    filterRange.slider->setValue (0.7, juce::dontSendNotification);
    resonance.slider->setValue (0.3, juce::dontSendNotification);
    typeOfFilter.slider->setValue (2, juce::sendNotificationSync);
    direction.slider->setValue (1, juce::sendNotificationSync);
    bypass.switchButton->setToggleState (true, juce::dontSendNotification);
    infinity.infinityToggle->setToggleState (true, juce::dontSendNotification);
    infinity.slider->setValue (4, juce::sendNotificationSync);
    dryWet.slider->setValue (1.0, juce::dontSendNotification);

    struct Placed
    {
        juce::Component& component;
        juce::Rectangle<int> bounds;
        bool editorShadow;
    };

    // Only the two button groups are drawn without a shadow.
    const Placed placed[] = {
        { resonance, places.resonance, true },
        { filterRange, places.filterRange, true },
        { smoother, places.smoother, true },
        { dryWet, places.dryWet, true },
        { wet, places.wet, true },
        { bypass, places.bypass, true },
        { infinity, places.infinity, true },
        { typeOfFilter, places.typeOfFilter, false },
        { direction, places.direction, false },
    };

    juce::DropShadow shadow;

    // All shadows are drawn in a first pass and all components in a second, so no shadow falls
    // across a neighbouring control. The corner radius is 2% of H, 15.36 at 768, and the shadow is
    // offset by (4, 5).
    for (auto& p : placed)
        if (p.editorShadow)
            drawRoundedShadow (g, shadow, p.bounds.toFloat(), 2.0f * (float) H * 0.01f, { 4, 5 });

    for (auto& p : placed)
    {
        // Each component is sized to its computed rectangle before painting, so it lays itself out
        // as it would in the editor.
        p.component.setBounds (p.bounds);
        paintAt (g, p.component, p.bounds.getPosition().toFloat());
    }

    // One file per window size, for example `controls_in_place_820x615.png`.
    return save (image, folder.getChildFile (juce::String::formatted ("controls_in_place_%dx%d.png", W, H)));
}

bool renderControls (const juce::File& folder)
{
    // `&&` stops at the first render that fails, so the files of the later ones are not written
    // for that run.
    return renderBarSliders (folder) && renderButtonGroups (folder) && renderSwitches (folder) &&
           renderInPlace (folder, 1024, 768) && renderInPlace (folder, 820, 615);
}

// Constructing this object at static initialisation adds "controls" to `gallery::pages()`, which
// `main` walks after its own renders.
const gallery::Registration page { "controls", &renderControls };
} // namespace
