#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where every child of the plug-in window goes for a window of w x h and the four panels'
    slide values. Every place is a fraction of the window, worked out in single precision and
    then either truncated or rounded to the nearest pixel, row by row; later rows build on the
    rectangles of earlier ones. Kept apart from the components so it can be checked on its own. */
struct OZEditorLayout
{
    /** Slide values of the About, tempo, presets and settings panels (0 out of sight, 1 in place). */
    struct PanelValues
    {
        float info = 0.0f, tempo = 0.0f, presets = 0.0f, settings = 0.0f;
    };

    using Rect = juce::Rectangle<int>;

    /** The places for a window of w x h. The window's shape is 4:3; when a host gives it another
        one, everything goes into the largest 4:3 area, centred (contentArea), and keeps its shape. */
    static OZEditorLayout compute (int w, int h, PanelValues panels);
    static OZEditorLayout compute (int w, int h) { return compute (w, h, PanelValues {}); }

    /** The largest 4:3 area of a window of w x h, centred; the whole window when it is 4:3. */
    static Rect contentArea (int w, int h);

    Rect headerPanel, semiTransparentPanel, infoPanel, tempoPanel, presetsPanel, settingsPanel;
    Rect dice, directionButtons, resetSequenceButton;
    Rect filterRangeSlider, resonanceSlider, smootherSlider, typeOfFilterButton;
    Rect quantizeComboBox, sequenceLengthControl, lockAndResetButtons;
    Rect fadersTable, sequenceTableBackground, shadowStripRight, shadowStripBottom;
    Rect dotsComponent, resetDotsButton, loopRangeSlider;
    Rect moveBackBackground, moveSeqBackButton, moveNextBackground, moveSeqNextButton;
    Rect bypassButtons, infiniteButtons, decButton, intButton, dryWetSlider, wetImage;
    Rect presetsBottomPanel, presetsLabel, playStopButton, playLabel;

    /** Font heights of the "PRESETS" and "Play" labels, in whole pixels. */
    int presetsLabelFontHeight = 0;
    int playLabelFontHeight = 0;

private:
    /** The places for a 4:3 area of w x h whose top-left corner is the window's. */
    static OZEditorLayout computeWithin (int w, int h, PanelValues panels);
};
