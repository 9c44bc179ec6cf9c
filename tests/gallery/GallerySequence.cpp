// The step faders, the step dots and the controls around them, at the editor's sizes.

#include "Gallery.h"
#include "ui/components/OZBGSequenceTableWithSpec.h"
#include "ui/components/OZCircularBGWIthSpecNextBackSeq.h"
#include "ui/components/OZDice.h"
#include "ui/components/OZDotsComponent.h"
#include "ui/components/OZImproveShadowsOject.h"
#include "ui/components/OZLockAndResetButtons.h"
#include "ui/components/OZQuantizeComboBox.h"
#include "ui/components/OZResetSequenceButton.h"
#include "ui/components/OZSequenceRangeLoopSlider.h"
#include "ui/components/OZSequencerFadersTable.h"
#include "ui/components/OZSliderNumOfSlidersInSequence.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

#include <cmath>

namespace
{
using namespace gallery;

/** A sequence the way a user leaves it: levels of every height (0 and 1 among them), a few
    locked steps, a loop range and the playing step. */
struct SequenceState
{
    // Filled in by aggregate order, so { 64, 8, 40, 12 } means 64 steps, a loop from 8 to 40 and
    // step 12 playing. The current step may lie outside the loop, as in { 32, 4, 24, 28 }.
    int numSteps, loopStart, loopEnd, currentStep;
};

// Writes one state into the fader table and the dot row together, so a dot's lock always matches
// the fader above it. Only the first numSteps of each stay visible.
void setUp (OZSequencerFadersTable& faders, OZDotsComponent& dots, const SequenceState& s)
{
    faders.numSteps = s.numSteps;
    dots.numSteps = s.numSteps;

    // Runs over all 64 entries whatever numSteps is, so hidden steps hold values too; both
    // components must hold at least 64.
    for (int i = 0; i < 64; ++i)
    {
        auto& f = *faders.faders[(size_t) i];
        // The zero test wins over the one test. Step 5 gives 0 and step 3 gives 1. Step 14 matches
        // both (14 % 9 = 5, 14 % 11 = 3) and gives 0. Step 0 gives 0.5 + 0.45 * sin 0 = 0.5. The
        // sine keeps the other steps between 0.05 and 0.95.
        f.value = i % 9 == 5 ? 0.0f : (i % 11 == 3 ? 1.0f : 0.5f + 0.45f * std::sin ((float) i * 0.7f));
        f.locked = i == 6 || i == 7 || i == 20 || i == 27;
        f.isCurrentStep = i == s.currentStep;
        f.setVisible (i < s.numSteps);

        auto& d = *dots.dots[(size_t) i];
        // Mutes steps 2, 7, 12 and so on, plus step 6, so step 6 shows both muted and locked.
        d.muted = i % 5 == 2 || i == 6;
        d.locked = f.locked;
        d.setVisible (i < s.numSteps);
    }

    // Both components get the same loop range, after their step counts and visibility are set.
    faders.setActiveRange (s.loopStart, s.loopEnd);
    dots.setActiveRange (s.loopStart, s.loopEnd);
}

/** The sequence area as the editor lays it out at its two sizes: the faders with the dots under
    them, on the editor's lower background. */
bool renderSequenceArea (const juce::File& folder, const char* name, juce::Rectangle<int> fadersArea,
                         int dotsGap, int dotsHeight, const SequenceState& state)
{
    OZSequencerFadersTable faders;
    OZDotsComponent dots;
    setUp (faders, dots, state);
    faders.setSize (fadersArea.getWidth(), fadersArea.getHeight());
    dots.setSize (fadersArea.getWidth(), dotsHeight);

    // With 870 x 293 faders, a 15 gap and 26-high dots, the image is 918 x 382.
    const auto margin = 24;
    juce::Image image (juce::Image::ARGB, fadersArea.getWidth() + 2 * margin,
                       fadersArea.getHeight() + dotsGap + dotsHeight + 2 * margin, true);
    juce::Graphics g (image);
    g.fillAll (OZPalette::panelBackground);
    paintAt (g, faders, { (float) margin, (float) margin });
    paintAt (g, dots, { (float) margin, (float) (margin + fadersArea.getHeight() + dotsGap) });
    return save (image, folder.getChildFile (name));
}

bool renderFadersAndDots (const juce::File& folder)
{
    // 1024 x 768: faders 870 x 293, dots 15 pixels lower, 870 x 26.
    auto ok = renderSequenceArea (folder, "sequence-64-steps.png", { 870, 293 }, 15, 26, { 64, 8, 40, 12 });
    // The render sits on the left of &&, so it runs even after an earlier failure; ok stays true
    // only if every save succeeds.
    ok = renderSequenceArea (folder, "sequence-32-steps-current-outside-loop.png", { 870, 293 }, 15, 26,
                             { 32, 4, 24, 28 }) &&
         ok;
    // 820 x 615: faders 697 x 235, dots 697 x 21.
    ok = renderSequenceArea (folder, "sequence-16-steps-collapsed.png", { 697, 235 }, 12, 21,
                             { 16, 0, 16, 3 }) &&
         ok;

    // Single faders and dots, zoomed, in each state.
    Sheet sheet (360, 190);
    auto& g = sheet.g;

    struct FaderState
    {
        const char* name;
        float value;
        bool inRange, locked, current;
    };

    const FaderState faderStates[] = {
        { "0", 0.0f, true, false, false },      { "1", 1.0f, true, false, false },
        { "0.5", 0.5f, true, false, false },    { "out", 0.5f, false, false, false },
        { "locked", 0.5f, true, true, false },  { "locked out", 0.5f, false, true, false },
        { "current", 0.5f, true, false, true }, { "current out", 0.5f, false, false, true },
    };

    float x = 10.0f;

    for (const auto& s : faderStates)
    {
        // A lone fader is flagged directly, including inRange, which setUp leaves to
        // setActiveRange.
        FaderToPaint f;
        f.setSize (14, 120);
        f.value = s.value;
        f.inRange = s.inRange;
        f.locked = s.locked;
        f.isCurrentStep = s.current;
        caption (g, s.name, { x - 4.0f, 4.0f, 40.0f, 12.0f });
        paintAt (g, f, { x, 18.0f });
        // Eight 14-wide faders 42 apart put the last at x = 304, inside the 360-wide sheet.
        x += 42.0f;
    }

    struct DotState
    {
        const char* name;
        bool muted, inRange;
    };

    const DotState dotStates[] = { { "lit", false, true },
                                   { "dark", true, true },
                                   { "lit out", false, false },
                                   { "dark out", true, false } };
    // Dots restart at the left 50 apart, under their captions at y 144; 26-high dots at y 158 end
    // at 184, inside the sheet's 190.
    x = 10.0f;

    for (const auto& s : dotStates)
    {
        Dot d;
        d.setSize (14, 26);
        d.muted = s.muted;
        d.inRange = s.inRange;
        caption (g, s.name, { x - 4.0f, 144.0f, 50.0f, 12.0f });
        paintAt (g, d, { x, 158.0f });
        x += 50.0f;
    }

    return save (sheet.image, folder.getChildFile ("sequence-faders-and-dots.png")) && ok;
}

//==============================================================================
/** Where the editor puts this area's components, by its layout rules, at a window of W x H. */
struct EditorPlaces
{
    // hb is the top 9 % of the window; l is the height under it; r is the y of the row of three
    // boxes. At 1024 x 768: hb = 69, l = 699, r = 69 + 175 = 244. That gives an 83 x 83 dice at
    // (471, 110), a 102 x 31 quantize box at (348, 244), 870 x 293 faders at (76, 349) and 870 x
    // 26 dots at y 657. These are the sizes the other pages use.
    explicit EditorPlaces (int W, int H)
    {
        using juce::roundToInt;
        const auto fW = (float) W, fH = (float) H;
        const auto hb = (int) (0.09f * fH);
        const auto l = H - hb;
        const auto fl = (float) l;
        const auto r = hb + (int) (0.251f * fl);

        dice = { W / 2 - (int) (0.06f * fl), hb + (int) (0.06f * fl), (int) (0.12f * fl),
                 (int) (0.12f * fl) };
        resetSequence = { dice.getRight() + (int) (0.013f * fW), dice.getCentreY() - (int) (0.021f * fl),
                          (int) (0.04f * fl), (int) (0.04f * fl) };
        quantize = { (int) (0.34f * fW), r, (int) (0.1f * fW), (int) (0.045f * fl) };
        length = { W / 2 - (int) (0.05f * fW), r, (int) (0.1f * fW), (int) (0.045f * fl) };
        lockAndReset = { (int) (0.56f * fW), r, (int) (0.1f * fW), (int) (0.045f * fl) };
        // The fader y is measured from the top of the window, not from hb.
        faders = { W / 2 - (int) (0.426f * fW), (int) (0.5f * fl), (int) (0.85f * fW), (int) (0.42f * fl) };

        const auto fw = (float) faders.getWidth(), fh = (float) faders.getHeight();
        // With 870 x 293 faders, a = 17 and b = 12. a / 2 truncates to 8, so the background starts
        // 8 left of the faders and ends 9 right of them; b splits evenly into 6 and 6.
        const auto a = roundToInt (0.02f * fw), b = roundToInt (0.04f * fh);
        tableBackground = { faders.getX() - a / 2, faders.getY() - b / 2, faders.getWidth() + a,
                            faders.getHeight() + b };
        // The strip straddles the faders' right edge: it starts 9 pixels inside and is 17 wide at
        // 870.
        stripRight = { faders.getRight() - roundToInt (0.01f * fw), faders.getY(), roundToInt (0.02f * fw),
                       faders.getHeight() };
        stripBottom = { faders.getX(), faders.getBottom() - roundToInt (0.02f * fh), faders.getWidth(),
                        roundToInt (0.04f * fh) };
        dots = { faders.getX(), faders.getBottom() + (int) (0.02f * fH), faders.getWidth(),
                 (int) (0.035f * fH) };
        loop = { W / 2 - (int) (0.425f * fW), (int) (0.445f * fl), (int) (0.85f * fW), (int) (0.023f * fl) };

        // At 1024, bw = 28. moveBack starts 52 left of the faders, at x 24. moveNext ends 50 past
        // their right edge.
        const auto bw = (int) (0.028f * fW);
        moveBack = { faders.getX() - roundToInt (0.06f * fw), faders.getCentreY() - (int) (0.014f * fW), bw,
                     bw };
        moveNext = { faders.getRight() + roundToInt (0.058f * fw) - bw, moveBack.getY(), bw, bw };
        // At bw = 28 the icon squares are 18 wide. The back icon is shifted 0.37 bw left of its
        // circle's centre and the next icon 0.3 bw.
        const auto side = roundToInt (0.65f * (float) bw);
        moveBackButton = { moveBack.getCentreX() - roundToInt (0.37f * (float) bw),
                           moveBack.getCentreY() - roundToInt (0.325f * (float) bw), side, side };
        moveNextButton = { moveNext.getCentreX() - roundToInt (0.3f * (float) bw),
                           moveNext.getCentreY() - roundToInt (0.325f * (float) bw), side, side };
    }

    juce::Rectangle<int> dice, resetSequence, quantize, length, lockAndReset, faders, tableBackground,
        stripRight, stripBottom, dots, loop, moveBack, moveNext, moveBackButton, moveNextButton;
};

/** The shadow the editor paints under a control before the controls paint over it. */
void shadowUnder (juce::Graphics& g, juce::Rectangle<int> area, float editorHeight)
{
    juce::Path p;
    // Corner radius is 2 % of the editor height, 15.36 at 768.
    p.addRoundedRectangle (area.toFloat(), 2.0f * editorHeight * 0.01f);
    // Black at partial opacity, blurred by 10 and offset 4 right and 5 down. This matches the
    // hexagon's shadow.
    juce::DropShadow (juce::Colour (0x4c000000), 10, { 4, 5 }).drawForPath (g, p);
}

// A six-cornered path with its first corner straight above the centre. Corners step by a sixth of
// a turn at 47 % of the area height, 39 pixels for the 83-high dice.
void hexagonShadowUnder (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto b = area.toFloat();
    const auto centre = b.getCentre();
    const auto radius = 0.47f * b.getHeight();
    juce::Path p;

    for (int k = 0; k < 6; ++k)
    {
        const auto angle = (float) k * 1.0471976f;
        const juce::Point<float> corner { centre.x + std::sin (angle) * radius,
                                          centre.y - std::cos (angle) * radius };

        if (k == 0)
            p.startNewSubPath (corner);
        else
            p.lineTo (corner);
    }

    p.closeSubPath();
    juce::DropShadow (juce::Colour (0x4c000000), 10, { 4, 5 }).drawForPath (g, p);
}

void place (juce::Graphics& g, juce::Component& c, juce::Rectangle<int> area)
{
    // Bounds come first, so the component lays itself out at the editor's size before it is
    // painted at the area's corner.
    c.setBounds (area);
    paintAt (g, c, area.getPosition().toFloat());
}

/** This area's components where the editor puts them, over the editor's own background and
    shadows, as a user sees that part of the window. */
bool renderInEditor (const juce::File& folder, const char* name, int W, int H, const SequenceState& state,
                     bool lockMode)
{
    const EditorPlaces places (W, H);
    const auto fH = (float) H;

    juce::Image image (juce::Image::ARGB, W, H, true);
    juce::Graphics g (image);
    g.fillAll (OZPalette::controlFill);
    g.setColour (OZPalette::panelBackground);
    // A band from 38 % of the height, 291 at 768, is made four heights tall. It runs past the
    // image, so only its top corners show. The lower band from 90 % repaints the bottom in the
    // outer colour.
    g.fillRoundedRectangle (0.0f, (float) (int) (0.38f * fH), (float) W, (float) (int) (4.0f * fH),
                            3.0f * fH * 0.01f);
    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (0.0f, (float) (int) (0.9f * fH), (float) W, (float) (int) (4.0f * fH),
                            3.0f * fH * 0.01f);

    // All shadows go down before any control, so controls paint over them. The faders, dots, loop
    // and dice get no rectangle shadow.
    for (const auto& area : { places.quantize, places.length, places.lockAndReset, places.resetSequence,
                              places.moveBack, places.moveNext, places.stripRight, places.stripBottom })
        shadowUnder (g, area, fH);

    hexagonShadowUnder (g, places.dice);

    // The two strips paint before the table background and the faders, so those sit over them.
    OZImproveShadowsOject stripRight, stripBottom;
    place (g, stripRight, places.stripRight);
    place (g, stripBottom, places.stripBottom);

    OZDice dice;
    place (g, dice, places.dice);
    OZResetSequenceButton resetSequence;
    place (g, resetSequence, places.resetSequence);
    OZQuantizeComboBox quantize;
    place (g, quantize, places.quantize);
    OZSliderNumOfSlidersInSequence length;
    // The length is set before place, so the first paint already shows it.
    length.slider->setValue (state.numSteps, juce::dontSendNotification);
    place (g, length, places.length);
    OZLockAndResetButtons lockAndReset;
    lockAndReset.keyButton->setToggleState (lockMode, juce::dontSendNotification);
    place (g, lockAndReset, places.lockAndReset);

    // The table background goes under the faders and dots, which are placed after it.
    OZBGSequenceTableWithSpec tableBackground;
    place (g, tableBackground, places.tableBackground);

    OZSequencerFadersTable faders;
    OZDotsComponent dots;
    setUp (faders, dots, state);
    place (g, faders, places.faders);
    place (g, dots, places.dots);

    OZSequenceRangeLoopSlider loop;
    // The range is set to the step count first, so loop ends up to numSteps lie inside it.
    loop.slider->setRange (0.0, (double) state.numSteps, 1.0);
    loop.slider->setMinAndMaxValues (state.loopStart, state.loopEnd, juce::dontSendNotification);
    place (g, loop, places.loop);

    OZCircularBGWIthSpecNextBackSeq moveBack, moveNext;
    place (g, moveBack, places.moveBack);
    place (g, moveNext, places.moveNext);

    // The fitted icons go into the 18-pixel squares inside the two circles.
    const auto& icons = getIcons();
    juce::DrawableButton back ("back", juce::DrawableButton::ImageFitted),
        next ("next", juce::DrawableButton::ImageFitted);
    back.setImages (icons.moveBackNormal.get());
    next.setImages (icons.moveNextNormal.get());
    place (g, back, places.moveBackButton);
    place (g, next, places.moveNextButton);

    return save (image, folder.getChildFile (name));
}

bool renderSequenceInEditor (const juce::File& folder)
{
    auto ok = renderInEditor (folder, "sequence-in-editor-1024x768.png", 1024, 768, { 64, 8, 40, 12 }, false);
    // At the smaller window: 24 steps looping 2 to 18, step 20 playing outside the loop, with the
    // key on.
    ok = renderInEditor (folder, "sequence-in-editor-820x615-lock-mode.png", 820, 615, { 24, 2, 18, 20 },
                         true) &&
         ok;
    return ok;
}

/** Every control of the area at its editor size (1024 x 768), in each of its states, zoomed. */
bool renderSequenceControls (const juce::File& folder)
{
    // Three bands: the length controls at the top, the loop sliders from y 66, and the remaining
    // buttons from y 170.
    Sheet sheet (620, 285);
    auto& g = sheet.g;
    // The length control at its ends, with a chevron pressed, and with the typed editor open.
    float x = 10.0f;

    // Shows the shortest, a middle and the longest value; each control is 102 wide and 10 apart.
    for (const auto value : { 2, 16, 64 })
    {
        OZSliderNumOfSlidersInSequence length;
        length.setSize (102, 31);
        length.slider->setValue (value, juce::dontSendNotification);
        caption (g, "length " + juce::String (value), { x, 4.0f, 102.0f, 12.0f });
        paintAt (g, length, { x, 18.0f });
        x += 112.0f;
    }

    {
        OZSliderNumOfSlidersInSequence length;
        length.setSize (102, 31);
        // Forcing buttonDown draws the pressed look without a mouse.
        length.incrementButton->button->setState (juce::Button::buttonDown);
        caption (g, "right chevron pressed", { x, 4.0f, 110.0f, 12.0f });
        paintAt (g, length, { x, 18.0f });
        x += 112.0f;
    }

    {
        // The editor a double-click opens lies over the whole slider and takes the slider's look
        // (the tests open it with a real double-click; here it is built as the label builds it).
        OZSliderNumOfSlidersInSequence length;
        length.setSize (102, 31);
        length.slider->setValue (40, juce::dontSendNotification);
        caption (g, "typing a length", { x, 4.0f, 110.0f, 12.0f });
        paintAt (g, length, { x, 18.0f });

        juce::TextEditor editor;
        editor.setLookAndFeel (&length.sliderLAF);
        editor.setBounds (length.getLocalBounds());
        editor.setText ("40", false);
        // Both typed characters are selected.
        editor.setHighlightedRegion ({ 0, 2 });
        // The first paint applies the editor's look; the second shows it.
        paintAt (g, editor, { x, 18.0f });
        paintAt (g, editor, { x, 18.0f });
        // Detaches the look from the editor while length is still alive.
        editor.setLookAndFeel (nullptr);
    }

    // The loop slider over a few ranges of a 16-step sequence.
    const std::pair<int, int> ranges[] = { { 0, 16 }, { 4, 12 }, { 0, 2 }, { 14, 16 } };
    // Starts under the length row, which ends at 18 + 31 = 49.
    auto y = 66.0f;

    for (const auto& [first, end] : ranges)
    {
        OZSequenceRangeLoopSlider loop;
        loop.setSize (400, 16);
        loop.slider->setMinAndMaxValues (first, end, juce::dontSendNotification);
        caption (g, "loop " + juce::String (first) + " to " + juce::String (end),
                 { 10.0f, y, 120.0f, 16.0f });
        paintAt (g, loop, { 130.0f, y });
        y += 24.0f;
    }

    // Dice, normal and down; the quantize box; the key off and on with reset lock; reset sequence.
    y = 170.0f;
    x = 10.0f;

    for (const bool down : { false, true })
    {
        OZDice dice;
        // 83 x 83 is the dice size EditorPlaces gives at 1024 x 768.
        dice.setSize (83, 83);
        dice.diceButton->setState (down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        caption (g, down ? "dice down" : "dice", { x, y, 83.0f, 12.0f });
        paintAt (g, dice, { x, y + 14.0f });
        x += 95.0f;
    }

    {
        OZQuantizeComboBox quantize;
        quantize.setSize (102, 31);
        caption (g, "quantize", { x, y, 102.0f, 12.0f });
        paintAt (g, quantize, { x, y + 14.0f });
    }

    {
        OZLockAndResetButtons lockAndReset;
        lockAndReset.setSize (102, 31);
        caption (g, "key off", { x, y + 54.0f, 102.0f, 12.0f });
        paintAt (g, lockAndReset, { x, y + 68.0f });

        // The same component is painted again after the toggle, 112 to the right.
        lockAndReset.keyButton->setToggleState (true, juce::dontSendNotification);
        lockAndReset.resetLockButton->setState (juce::Button::buttonDown);
        caption (g, "key on, reset lock down", { x + 112.0f, y + 54.0f, 130.0f, 12.0f });
        paintAt (g, lockAndReset, { x + 112.0f, y + 68.0f });
    }

    // From x = 200 this jumps to 450, past the two lock panels ending at 414. The reset buttons
    // land at 450 and 495 and the circle at 540, inside the 620-wide sheet.
    x += 250.0f;

    for (const bool down : { false, true })
    {
        OZResetSequenceButton reset;
        reset.setSize (27, 27);
        reset.button->setState (down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        caption (g, down ? "down" : "reset", { x, y, 40.0f, 12.0f });
        paintAt (g, reset, { x, y + 14.0f });
        x += 45.0f;
    }

    {
        OZCircularBGWIthSpecNextBackSeq circle;
        // 28 is bw at 1024, the size of the circles beside the faders.
        circle.setSize (28, 28);
        caption (g, "move bg", { x, y, 50.0f, 12.0f });
        paintAt (g, circle, { x, y + 14.0f });
    }

    return save (sheet.image, folder.getChildFile ("sequence-controls.png"));
}

// Each page goes under its name with the function that renders it.
const Registration fadersAndDotsPage { "sequence faders and dots", &renderFadersAndDots };
const Registration sequenceInEditorPage { "sequence area in the editor", &renderSequenceInEditor };
const Registration sequenceControlsPage { "sequence controls", &renderSequenceControls };
} // namespace
