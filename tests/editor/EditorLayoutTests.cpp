/*
 * Checks that OZEditorLayout::compute puts every child of the editor on fixed pixel rectangles at
 * three 4:3 window sizes, that each of the four pop-up panels moves with its own slide value only,
 * and that closed panels lie outside the window at any size. The `rows` table pairs each child's
 * name with a pointer to its rectangle member. The parameterised test walks that table in step
 * with each WindowCase's `expected` array, so both must list the same 37 children in the same
 * order. Label font heights are checked alongside the rectangles, and the slide tests compare
 * against the all-closed layout that `compute (w, h)` returns.
 */
#include "editor/OZEditorLayout.h"
#include "editor/OZPanelAnimation.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Rect = juce::Rectangle<int>;
using Member = Rect OZEditorLayout::*;

// The children in the order the window places them.
constexpr std::array<std::pair<const char*, Member>, 37> rows { {
    { "headerPanel", &OZEditorLayout::headerPanel },
    { "semiTransparentPanel", &OZEditorLayout::semiTransparentPanel },
    { "infoPanel", &OZEditorLayout::infoPanel },
    { "tempoPanel", &OZEditorLayout::tempoPanel },
    { "presetsPanel", &OZEditorLayout::presetsPanel },
    { "settingsPanel", &OZEditorLayout::settingsPanel },
    { "dice", &OZEditorLayout::dice },
    { "directionButtons", &OZEditorLayout::directionButtons },
    { "resetSequenceButton", &OZEditorLayout::resetSequenceButton },
    { "filterRangeSlider", &OZEditorLayout::filterRangeSlider },
    { "resonanceSlider", &OZEditorLayout::resonanceSlider },
    { "smootherSlider", &OZEditorLayout::smootherSlider },
    { "typeOfFilterButton", &OZEditorLayout::typeOfFilterButton },
    { "quantizeComboBox", &OZEditorLayout::quantizeComboBox },
    { "sequenceLengthControl", &OZEditorLayout::sequenceLengthControl },
    { "lockAndResetButtons", &OZEditorLayout::lockAndResetButtons },
    { "fadersTable", &OZEditorLayout::fadersTable },
    { "sequenceTableBackground", &OZEditorLayout::sequenceTableBackground },
    { "shadowStripRight", &OZEditorLayout::shadowStripRight },
    { "shadowStripBottom", &OZEditorLayout::shadowStripBottom },
    { "dotsComponent", &OZEditorLayout::dotsComponent },
    { "resetDotsButton", &OZEditorLayout::resetDotsButton },
    { "loopRangeSlider", &OZEditorLayout::loopRangeSlider },
    { "moveBackBackground", &OZEditorLayout::moveBackBackground },
    { "moveSeqBackButton", &OZEditorLayout::moveSeqBackButton },
    { "moveNextBackground", &OZEditorLayout::moveNextBackground },
    { "moveSeqNextButton", &OZEditorLayout::moveSeqNextButton },
    { "bypassButtons", &OZEditorLayout::bypassButtons },
    { "infiniteButtons", &OZEditorLayout::infiniteButtons },
    { "decButton", &OZEditorLayout::decButton },
    { "intButton", &OZEditorLayout::intButton },
    { "dryWetSlider", &OZEditorLayout::dryWetSlider },
    { "wetImage", &OZEditorLayout::wetImage },
    { "presetsBottomPanel", &OZEditorLayout::presetsBottomPanel },
    { "presetsLabel", &OZEditorLayout::presetsLabel },
    { "playStopButton", &OZEditorLayout::playStopButton },
    { "playLabel", &OZEditorLayout::playLabel },
} };

// One window size with the rectangles and label font heights the layout must give for it when all
// four panels are closed.
struct WindowCase
{
    int w, h;
    int presetsFont, playFont;
    // Read by index against `rows`, so entry i must describe the child that rows[i] names.
    // Reordering one list without the other makes every later comparison report the wrong child.
    Rect expected[37]; // with every panel closed
};

// Worked out apart from the code, one single-precision product at a time. The 1024 x 768 figures
// the design fixes (header 69, dice, faders, labels and so on) and the 820 x 615 ones (header 55,
// faders (61, 280, 697, 235)) are among them; 1280 x 960 is a third 4:3 size.
const WindowCase windowCases[] {
    { 1024,
      768,
      15,
      15,
      {
          { 0, 0, 1024, 69 },      // headerPanel
          { 0, 0, 1024, 768 },     // semiTransparentPanel
          { 256, -820, 512, 489 }, // infoPanel
          { 359, -410, 307, 139 }, // tempoPanel
          { 1332, 69, 358, 699 },  // presetsPanel
          { 1332, 69, 358, 699 },  // settingsPanel
          { 471, 110, 83, 83 },    // dice
          { 425, 82, 124, 139 },   // directionButtons
          { 567, 137, 27, 27 },    // resetSequenceButton
          { 137, 203, 179, 31 },   // filterRangeSlider
          { 137, 244, 179, 31 },   // resonanceSlider
          { 137, 162, 179, 31 },   // smootherSlider
          { 62, 131, 153, 174 },   // typeOfFilterButton
          { 348, 244, 102, 31 },   // quantizeComboBox
          { 461, 244, 102, 31 },   // sequenceLengthControl
          { 573, 244, 102, 31 },   // lockAndResetButtons
          { 76, 349, 870, 293 },   // fadersTable
          { 68, 343, 887, 305 },   // sequenceTableBackground
          { 937, 349, 17, 293 },   // shadowStripRight
          { 76, 636, 870, 12 },    // shadowStripBottom
          { 76, 657, 870, 26 },    // dotsComponent
          { 956, 657, 30, 23 },    // resetDotsButton
          { 77, 311, 870, 16 },    // loopRangeSlider
          { 24, 481, 28, 28 },     // moveBackBackground
          { 28, 486, 18, 18 },     // moveSeqBackButton
          { 968, 481, 28, 28 },    // moveNextBackground
          { 974, 486, 18, 18 },    // moveSeqNextButton
          { 860, 203, 87, 31 },    // bypassButtons
          { 860, 162, 87, 31 },    // infiniteButtons
          { 834, 170, 15, 15 },    // decButton
          { 958, 170, 15, 15 },    // intButton
          { 753, 244, 194, 31 },   // dryWetSlider
          { 714, 244, 31, 31 },    // wetImage
          { 114, 692, 798, 76 },   // presetsBottomPanel
          { 48, 696, 81, 69 },     // presetsLabel
          { 943, 707, 40, 46 },    // playStopButton
          { 907, 696, 40, 69 },    // playLabel
      } },
    { 820,
      615,
      12,
      12,
      {
          { 0, 0, 820, 55 },       // headerPanel
          { 0, 0, 820, 615 },      // semiTransparentPanel
          { 205, -660, 410, 392 }, // infoPanel
          { 287, -330, 246, 112 }, // tempoPanel
          { 1066, 55, 287, 560 },  // presetsPanel
          { 1066, 55, 287, 560 },  // settingsPanel
          { 377, 88, 67, 67 },     // dice
          { 340, 66, 100, 112 },   // directionButtons
          { 454, 110, 22, 22 },    // resetSequenceButton
          { 109, 162, 143, 25 },   // filterRangeSlider
          { 109, 195, 143, 25 },   // resonanceSlider
          { 109, 130, 143, 25 },   // smootherSlider
          { 50, 104, 123, 140 },   // typeOfFilterButton
          { 278, 195, 82, 25 },    // quantizeComboBox
          { 369, 195, 82, 25 },    // sequenceLengthControl
          { 459, 195, 82, 25 },    // lockAndResetButtons
          { 61, 280, 697, 235 },   // fadersTable
          { 54, 276, 711, 244 },   // sequenceTableBackground
          { 751, 280, 14, 235 },   // shadowStripRight
          { 61, 510, 697, 9 },     // shadowStripBottom
          { 61, 527, 697, 21 },    // dotsComponent
          { 766, 527, 24, 18 },    // resetDotsButton
          { 62, 249, 697, 12 },    // loopRangeSlider
          { 19, 386, 22, 22 },     // moveBackBackground
          { 22, 390, 14, 14 },     // moveSeqBackButton
          { 776, 386, 22, 22 },    // moveNextBackground
          { 780, 390, 14, 14 },    // moveSeqNextButton
          { 690, 162, 69, 25 },    // bypassButtons
          { 690, 130, 69, 25 },    // infiniteButtons
          { 669, 136, 12, 12 },    // decButton
          { 768, 136, 12, 12 },    // intButton
          { 604, 195, 155, 25 },   // dryWetSlider
          { 573, 195, 25, 25 },    // wetImage
          { 92, 554, 639, 61 },    // presetsBottomPanel
          { 38, 556, 65, 56 },     // presetsLabel
          { 755, 566, 32, 36 },    // playStopButton
          { 726, 556, 32, 56 },    // playLabel
      } },
    { 1280,
      960,
      19,
      19,
      {
          { 0, 0, 1280, 86 },       // headerPanel
          { 0, 0, 1280, 960 },      // semiTransparentPanel
          { 320, -1030, 640, 611 }, // infoPanel
          { 448, -515, 384, 174 },  // tempoPanel
          { 1664, 86, 448, 874 },   // presetsPanel
          { 1664, 86, 448, 874 },   // settingsPanel
          { 588, 138, 104, 104 },   // dice
          { 531, 103, 156, 174 },   // directionButtons
          { 708, 172, 34, 34 },     // resetSequenceButton
          { 171, 254, 224, 39 },    // filterRangeSlider
          { 171, 305, 224, 39 },    // resonanceSlider
          { 171, 203, 224, 39 },    // smootherSlider
          { 77, 164, 192, 218 },    // typeOfFilterButton
          { 435, 305, 128, 39 },    // quantizeComboBox
          { 576, 305, 128, 39 },    // sequenceLengthControl
          { 716, 305, 128, 39 },    // lockAndResetButtons
          { 95, 437, 1088, 367 },   // fadersTable
          { 84, 430, 1110, 382 },   // sequenceTableBackground
          { 1172, 437, 22, 367 },   // shadowStripRight
          { 95, 797, 1088, 15 },    // shadowStripBottom
          { 95, 823, 1088, 33 },    // dotsComponent
          { 1195, 823, 38, 28 },    // resetDotsButton
          { 96, 388, 1088, 20 },    // loopRangeSlider
          { 30, 603, 35, 35 },      // moveBackBackground
          { 34, 609, 23, 23 },      // moveSeqBackButton
          { 1211, 603, 35, 35 },    // moveNextBackground
          { 1218, 609, 23, 23 },    // moveSeqNextButton
          { 1076, 254, 108, 39 },   // bypassButtons
          { 1076, 203, 108, 39 },   // infiniteButtons
          { 1043, 213, 19, 19 },    // decButton
          { 1198, 213, 19, 19 },    // intButton
          { 941, 305, 243, 39 },    // dryWetSlider
          { 892, 305, 39, 39 },     // wetImage
          { 143, 864, 998, 96 },    // presetsBottomPanel
          { 60, 869, 102, 87 },     // presetsLabel
          { 1178, 884, 51, 57 },    // playStopButton
          { 1132, 869, 51, 87 },    // playLabel
      } },
};

// Empty fixture; it exists only so that GetParam hands each test one WindowCase.
class EditorLayoutSizes : public ::testing::TestWithParam<WindowCase>
{
};

// Each child is read through its pointer-to-member. The streamed name and size let a failure show
// exactly which child is off, and at which window size.
TEST_P (EditorLayoutSizes, EveryChildLandsOnItsRectangle)
{
    const auto& c = GetParam();
    // Only width and height are given, which is the all-closed state that the expected rectangles
    // describe. The panel test below relies on the same call as its "closed" reference.
    const auto layout = OZEditorLayout::compute (c.w, c.h);

    // Goes by rows.size(), so `expected` must hold at least as many entries as `rows` has.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ (layout.*(rows[i].second), c.expected[i]) << rows[i].first << " at " << c.w << " x " << c.h;

    // The expected heights follow the window height: 15 at 768; 15 × 615 / 768 ≈ 12.0 gives 12; 15
    // × 960 / 768 = 18.75 is listed as 19.
    EXPECT_EQ (layout.presetsLabelFontHeight, c.presetsFont);
    EXPECT_EQ (layout.playLabelFontHeight, c.playFont);
}

// Builds instance names such as "1024x768" from the case's size. Two cases of the same size would
// therefore get the same test name.
std::string sizeName (const ::testing::TestParamInfo<WindowCase>& param)
{
    return std::to_string (param.param.w) + "x" + std::to_string (param.param.h);
}

// Runs EveryChildLandsOnItsRectangle once per entry of windowCases, named by sizeName.
INSTANTIATE_TEST_SUITE_P (Windows, EditorLayoutSizes, ::testing::ValuesIn (windowCases), sizeName);

// One window size and one slide value, with the place each panel must take when only its own value
// is set.
struct PanelPositions
{
    int w, h;
    // 0 is closed and 1 is open. Between them the expected places are a linear mix: tempo at 1024
    // x 768 and 0.5 is −410 + 0.5 × (82 − (−410)) = −164.
    float value;
    // Info and tempo slide down from above the window. Presets and settings slide in from the
    // right, and when open they end flush with the right edge: 666 + 358 = 1024, 533 + 287 = 820,
    // 832 + 448 = 1280.
    Rect info, tempo, presets, settings;
};

// Closed (0), half-way and open (1) places of the four pop-up panels.
const PanelPositions panelCases[] {
    { 1024,
      768,
      0.0f,
      { 256, -820, 512, 489 },
      { 359, -410, 307, 139 },
      { 1332, 69, 358, 699 },
      { 1332, 69, 358, 699 } },
    { 1024,
      768,
      0.5f,
      { 256, -369, 512, 489 },
      { 359, -164, 307, 139 },
      { 999, 69, 358, 699 },
      { 999, 69, 358, 699 } },
    { 1024,
      768,
      1.0f,
      { 256, 82, 512, 489 },
      { 359, 82, 307, 139 },
      { 666, 69, 358, 699 },
      { 666, 69, 358, 699 } },
    { 820,
      615,
      0.0f,
      { 205, -660, 410, 392 },
      { 287, -330, 246, 112 },
      { 1066, 55, 287, 560 },
      { 1066, 55, 287, 560 } },
    { 820,
      615,
      0.5f,
      { 205, -297, 410, 392 },
      { 287, -132, 246, 112 },
      { 799, 55, 287, 560 },
      { 799, 55, 287, 560 } },
    { 820,
      615,
      1.0f,
      { 205, 66, 410, 392 },
      { 287, 66, 246, 112 },
      { 533, 55, 287, 560 },
      { 533, 55, 287, 560 } },
    { 1280,
      960,
      0.0f,
      { 320, -1030, 640, 611 },
      { 448, -515, 384, 174 },
      { 1664, 86, 448, 874 },
      { 1664, 86, 448, 874 } },
    { 1280,
      960,
      1.0f,
      { 320, 103, 640, 611 },
      { 448, 103, 384, 174 },
      { 832, 86, 448, 874 },
      { 832, 86, 448, 874 } },
};

// For each case the layout is computed five times: once all closed, and once per panel with only
// that panel's value set.
TEST (EditorLayoutPanels, SlideValuesPlaceThePanels)
{
    for (const auto& c : panelCases)
    {
        // Each panel follows its own value only: the other three stay closed.
        const auto closed = OZEditorLayout::compute (c.w, c.h);
        // The four PanelValues are given in the order info, tempo, presets, settings, as each
        // brace list shows by where c.value sits.
        const auto info = OZEditorLayout::compute (c.w, c.h, { c.value, 0, 0, 0 });
        const auto tempo = OZEditorLayout::compute (c.w, c.h, { 0, c.value, 0, 0 });
        const auto presets = OZEditorLayout::compute (c.w, c.h, { 0, 0, c.value, 0 });
        const auto settings = OZEditorLayout::compute (c.w, c.h, { 0, 0, 0, c.value });

        // Tags every failure with the size and slide value. std::to_string prints the float with
        // six decimals, e.g. "0.500000".
        const auto where =
            std::to_string (c.w) + " x " + std::to_string (c.h) + " at " + std::to_string (c.value);
        EXPECT_EQ (info.infoPanel, c.info) << where;
        EXPECT_EQ (tempo.tempoPanel, c.tempo) << where;
        EXPECT_EQ (presets.presetsPanel, c.presets) << where;
        EXPECT_EQ (settings.settingsPanel, c.settings) << where;
        // Cross-checks one neighbouring panel per run: tempo under info's value, presets under
        // settings' value, settings under presets' value. Each must equal its place in the
        // all-closed layout.
        EXPECT_EQ (info.tempoPanel, closed.tempoPanel) << where;
        EXPECT_EQ (settings.presetsPanel, closed.presetsPanel) << where;
        EXPECT_EQ (presets.settingsPanel, closed.settingsPanel) << where;
    }
}

// All four panels closed must miss the visible window, even at 256 x 192 and 4096 x 3072, well
// outside the sizes whose rectangles are fixed above.
TEST (EditorLayoutPanels, ClosedPanelsAreOutOfSight)
{
    for (auto [w, h] : { std::pair { 256, 192 }, { 820, 615 }, { 1024, 768 }, { 4096, 3072 } })
    {
        const auto layout = OZEditorLayout::compute (w, h);
        // The window as the children see it, from the origin, since compute places everything in
        // window coordinates.
        const Rect window { 0, 0, w, h };
        // Streams only the width; every size here is 4:3, so the width alone identifies the case.
        EXPECT_FALSE (layout.infoPanel.intersects (window)) << w;
        EXPECT_FALSE (layout.tempoPanel.intersects (window)) << w;
        EXPECT_FALSE (layout.presetsPanel.intersects (window)) << w;
        EXPECT_FALSE (layout.settingsPanel.intersects (window)) << w;
    }
}
} // namespace
