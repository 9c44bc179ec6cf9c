/*
 * Computes every editor rectangle for a window size. contentArea picks the largest centred 4:3
 * area, computeWithin places each control inside it, and compute shifts the results into window
 * coordinates. Sizes are single-precision fractions of the content width w, the content height h,
 * or the height l left under the header. Each is truncated or rounded as chosen per call. Many
 * rectangles are placed relative to ones assigned earlier, so the order of assignment in
 * computeWithin matters. PanelValues move the info, tempo, presets and settings panels between
 * on-screen and off-screen positions.
 */
#include "OZEditorLayout.h"

namespace
{
/** A single-precision product truncated toward zero. */
int trunc (float fraction, int size) noexcept
{
    // For example, trunc(0.75f, 10) gives 7, while nearest gives 8.
    return (int) (fraction * (float) size);
}

/** A single-precision product rounded to the nearest pixel. */
int nearest (float fraction, int size) noexcept
{
    return juce::roundToInt (fraction * (float) size);
}
} // namespace

OZEditorLayout::Rect OZEditorLayout::contentArea (int w, int h)
{
    int areaWidth = w, areaHeight = h;

    // w·3 > h·4 means the window is wider than 4:3, so the width is cut to h·4/3; otherwise the
    // height is cut to w·3/4. For example, 1000x600 gives an 800x600 area at x 100, and 800x800
    // gives 800x600 at y 100.
    if (w * 3 > h * 4)
        areaWidth = juce::jmin (w, juce::roundToInt ((double) h * 4.0 / 3.0));
    else
        areaHeight = juce::jmin (h, juce::roundToInt ((double) w * 3.0 / 4.0));

    // With an odd leftover, integer division puts the extra pixel on the right or at the bottom.
    return { (w - areaWidth) / 2, (h - areaHeight) / 2, areaWidth, areaHeight };
}

OZEditorLayout OZEditorLayout::compute (int windowWidth, int windowHeight, PanelValues panels)
{
    const auto area = contentArea (windowWidth, windowHeight);
    auto r = computeWithin (area.getWidth(), area.getHeight(), panels);

    // An area already at the origin needs no shift.
    if (area.getPosition().isOrigin())
        return r;

    // A rectangle left out of this list stays in content-local coordinates whenever the window is
    // not 4:3. The font heights are plain ints and are not shifted.
    for (auto place : { &OZEditorLayout::headerPanel,
                        &OZEditorLayout::semiTransparentPanel,
                        &OZEditorLayout::infoPanel,
                        &OZEditorLayout::tempoPanel,
                        &OZEditorLayout::presetsPanel,
                        &OZEditorLayout::settingsPanel,
                        &OZEditorLayout::dice,
                        &OZEditorLayout::directionButtons,
                        &OZEditorLayout::resetSequenceButton,
                        &OZEditorLayout::filterRangeSlider,
                        &OZEditorLayout::resonanceSlider,
                        &OZEditorLayout::smootherSlider,
                        &OZEditorLayout::typeOfFilterButton,
                        &OZEditorLayout::quantizeComboBox,
                        &OZEditorLayout::sequenceLengthControl,
                        &OZEditorLayout::lockAndResetButtons,
                        &OZEditorLayout::fadersTable,
                        &OZEditorLayout::sequenceTableBackground,
                        &OZEditorLayout::shadowStripRight,
                        &OZEditorLayout::shadowStripBottom,
                        &OZEditorLayout::dotsComponent,
                        &OZEditorLayout::resetDotsButton,
                        &OZEditorLayout::loopRangeSlider,
                        &OZEditorLayout::moveBackBackground,
                        &OZEditorLayout::moveSeqBackButton,
                        &OZEditorLayout::moveNextBackground,
                        &OZEditorLayout::moveSeqNextButton,
                        &OZEditorLayout::bypassButtons,
                        &OZEditorLayout::infiniteButtons,
                        &OZEditorLayout::decButton,
                        &OZEditorLayout::intButton,
                        &OZEditorLayout::dryWetSlider,
                        &OZEditorLayout::wetImage,
                        &OZEditorLayout::presetsBottomPanel,
                        &OZEditorLayout::presetsLabel,
                        &OZEditorLayout::playStopButton,
                        &OZEditorLayout::playLabel })
        r.*place += area.getPosition();

    return r;
}

OZEditorLayout OZEditorLayout::computeWithin (int w, int h, PanelValues panels)
{
    OZEditorLayout r;

    r.headerPanel = { 0, 0, w, trunc (0.09f, h) };

    // Below the header: l is the height left under it, m the top of the centre-hung panels, row
    // the line shared by the second row of controls.
    const int hb = r.headerPanel.getBottom();
    // For example, h = 600 gives a header height of 54, l = 546, m = 64 and row = 191.
    const int l = h - r.headerPanel.getHeight();
    const int m = hb + trunc (0.02f, l);
    const int row = hb + trunc (0.251f, l);

    r.semiTransparentPanel = { 0, 0, w, h };

    // At panels.info 1 the panel top is m. At 0 it is -10·m, above the content, and values in
    // between move it linearly.
    r.infoPanel = { w / 2 - trunc (0.25f, w), (int) ((11.0f * panels.info - 10.0f) * (float) m),
                    trunc (0.5f, w), trunc (0.7f, l) };
    // At panels.tempo 1 the panel top is m. At 0 it is -5·m, above the content.
    r.tempoPanel = { w / 2 - trunc (0.15f, w), (int) ((6.0f * panels.tempo - 5.0f) * (float) m),
                     trunc (0.3f, w), trunc (0.2f, l) };

    // The side panels slide in from beyond the right edge until they sit flush with it.
    const int sideWidth = trunc (0.35f, w);
    // v = 1 gives w - sideWidth, so the panel's right edge meets the content's. v = 0 gives twice
    // that, wholly past the right edge.
    const auto sideX = [&] (float v) { return (int) ((2.0f - v) * (float) (w - sideWidth)); };
    r.presetsPanel = { sideX (panels.presets), hb, sideWidth, l };
    r.settingsPanel = { sideX (panels.settings), hb, sideWidth, l };

    const int diceSize = trunc (0.12f, l);
    // With l = 546 the dice is 65 pixels wide and starts 32 pixels left of w/2, so it is centred
    // to within a pixel.
    r.dice = { w / 2 - trunc (0.06f, l), hb + trunc (0.06f, l), diceSize, diceSize };
    // Spans 1.5 dice widths, starting 0.55 dice heights left of the dice, with its top at m.
    r.directionButtons = { r.dice.getX() - nearest (0.55f, r.dice.getHeight()), m,
                           nearest (1.5f, r.dice.getWidth()), trunc (0.2f, l) };
    // Sits right of the dice and is vertically centred on it, since 0.021·l is about half its
    // 0.04·l side.
    r.resetSequenceButton = { r.dice.getRight() + trunc (0.013f, w), r.dice.getCentreY() - trunc (0.021f, l),
                              trunc (0.04f, l), trunc (0.04f, l) };

    // These vertical fractions are of l but measured from the window's top, not the header's bottom.
    const int sliderWidth = trunc (0.175f, w);
    const int sliderHeight = trunc (0.045f, l);
    r.filterRangeSlider = { trunc (0.134f, w), trunc (0.291f, l), sliderWidth, sliderHeight };
    r.resonanceSlider = { trunc (0.134f, w), row, sliderWidth, sliderHeight };
    r.smootherSlider = { trunc (0.134f, w), trunc (0.233f, l), sliderWidth, sliderHeight };
    r.typeOfFilterButton = { w / 2 - trunc (0.44f, w), r.filterRangeSlider.getCentreY() - trunc (0.125f, l),
                             trunc (0.15f, w), trunc (0.25f, l) };

    r.quantizeComboBox = { trunc (0.34f, w), row, trunc (0.1f, w), sliderHeight };
    r.sequenceLengthControl = { w / 2 - trunc (0.05f, w), row, trunc (0.1f, w), sliderHeight };
    r.lockAndResetButtons = { trunc (0.56f, w), row, trunc (0.1f, w), sliderHeight };

    // The background, shadow strips, dots and move buttons are all placed from this rectangle, so
    // moving it moves them.
    r.fadersTable = { w / 2 - trunc (0.426f, w), trunc (0.5f, l), trunc (0.85f, w), trunc (0.42f, l) };
    const auto& faders = r.fadersTable;
    const int fw = faders.getWidth();
    const int fh = faders.getHeight();
    const int a = nearest (0.02f, fw);
    const int b = nearest (0.04f, fh);
    // Grows the table by a and b, split across both sides. For example, fw = 680 gives a = 14, so
    // the background starts 7 pixels left and is 694 wide.
    r.sequenceTableBackground = { faders.getX() - a / 2, faders.getY() - b / 2, fw + a, fh + b };
    // Both strips straddle an edge of the table: half of each lies inside and half outside.
    r.shadowStripRight = { faders.getRight() - nearest (0.01f, fw), faders.getY(), nearest (0.02f, fw), fh };
    r.shadowStripBottom = { faders.getX(), faders.getBottom() - nearest (0.02f, fh), fw,
                            nearest (0.04f, fh) };

    // The gap and height here are fractions of h, not l.
    r.dotsComponent = { faders.getX(), faders.getBottom() + trunc (0.02f, h), fw, trunc (0.035f, h) };
    r.resetDotsButton = { r.dotsComponent.getRight() + trunc (0.01f, w), r.dotsComponent.getY(),
                          trunc (0.03f, w), trunc (0.03f, h) };
    r.loopRangeSlider = { w / 2 - trunc (0.425f, w), trunc (0.445f, l), trunc (0.85f, w), trunc (0.023f, l) };

    const int circle = trunc (0.028f, w);
    // 0.014·w is half the circle's 0.028·w side, so the circle is vertically centred on the table.
    r.moveBackBackground = { faders.getX() - nearest (0.06f, fw), faders.getCentreY() - trunc (0.014f, w),
                             circle, circle };
    const int bw = r.moveBackBackground.getWidth();
    // The icon button is 65% of the circle's side and is offset from the circle's centre.
    r.moveSeqBackButton = { r.moveBackBackground.getCentreX() - nearest (0.37f, bw),
                            r.moveBackBackground.getCentreY() - nearest (0.325f, bw), nearest (0.65f, bw),
                            nearest (0.65f, bw) };
    // Its right edge sits 5.8% of fw past the table's right edge. The back circle's left edge sits
    // 6% of fw before the table's left edge.
    r.moveNextBackground = { faders.getRight() + nearest (0.058f, fw) - bw, r.moveBackBackground.getY(), bw,
                             r.moveBackBackground.getHeight() };
    const int bn = r.moveNextBackground.getWidth();
    r.moveSeqNextButton = { r.moveNextBackground.getCentreX() - nearest (0.3f, bn),
                            r.moveNextBackground.getCentreY() - nearest (0.325f, bn), nearest (0.65f, bn),
                            nearest (0.65f, bn) };

    // Right-aligned with the loop slider and placed on the filter range slider's line.
    r.bypassButtons = { r.loopRangeSlider.getRight() - trunc (0.085f, w), r.filterRangeSlider.getY(),
                        trunc (0.085f, w), r.filterRangeSlider.getHeight() };
    r.infiniteButtons = { r.bypassButtons.getX(), r.smootherSlider.getY(), trunc (0.085f, w),
                          r.filterRangeSlider.getHeight() };
    // dec and int flank the infinite buttons, each pushed 0.035·h out from an edge and vertically
    // centred on them.
    r.decButton = { r.infiniteButtons.getX() - trunc (0.035f, h),
                    r.infiniteButtons.getCentreY() - trunc (0.01f, h), trunc (0.02f, h), trunc (0.02f, h) };
    r.intButton = { r.infiniteButtons.getRight() + trunc (0.035f, h) - r.decButton.getHeight(),
                    r.decButton.getY(), r.decButton.getHeight(), r.decButton.getWidth() };

    r.dryWetSlider = { r.loopRangeSlider.getRight() - trunc (0.19f, w), row, trunc (0.19f, w),
                       r.resonanceSlider.getHeight() };
    const auto& dryWet = r.dryWetSlider;
    // A square as tall as the slider, placed to its left with a gap of 4% of the slider's width.
    r.wetImage = { dryWet.getX() - dryWet.getHeight() - nearest (0.04f, dryWet.getWidth()), dryWet.getY(),
                   dryWet.getHeight(), dryWet.getHeight() };

    // Its top is hb + l - 0.11·l, so its bottom meets the content's bottom edge.
    r.presetsBottomPanel = { w / 2 - trunc (0.389f, w), hb + l - trunc (0.11f, l), trunc (0.78f, w),
                             trunc (0.11f, l) };
    // The label's x is a fraction of the bar's width from the window's left edge, not from the bar.
    r.presetsLabelFontHeight = trunc (0.022f, l);
    r.presetsLabel = { nearest (0.06f, r.presetsBottomPanel.getWidth()),
                       r.presetsBottomPanel.getCentreY() - trunc (0.05f, l), trunc (0.08f, w),
                       trunc (0.1f, l) };

    // Sits 8% of w from the right edge and is vertically centred on the presets label, since
    // 0.03·h is half its height.
    r.playStopButton = { w - trunc (0.08f, w), r.presetsLabel.getCentreY() - trunc (0.03f, h),
                         trunc (0.04f, w), trunc (0.06f, h) };
    r.playLabelFontHeight = trunc (0.015f, w);
    // 0.05·l is half the label's height, so the label is vertically centred on the play button.
    r.playLabel = { r.playStopButton.getX() - trunc (0.036f, w),
                    r.playStopButton.getCentreY() - trunc (0.05f, l), trunc (0.04f, w), trunc (0.1f, l) };

    return r;
}
