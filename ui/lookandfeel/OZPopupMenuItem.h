#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where a popup-menu item of the combo-box looks puts its highlight and its text.

    The item's area is reduced by one pixel on every side; the text sits inside that, indented
    by the margin on both sides.
*/
struct OZPopupItemLayout
{
    juce::Rectangle<int> highlight;
    int margin = 0;
    juce::Rectangle<int> textArea;
    float fontHeight = 0.0f;

    /** Margin = trunc (clamp (inner width × marginPercent %)), where the clamp is a lower bound
        of 5 pixels for the standard look and an upper bound of 5 for the fast-preset look.
    */
    enum class MarginLimit
    {
        atLeastFive,
        atMostFive
    };

    static OZPopupItemLayout forArea (juce::Rectangle<int> area, float marginPercent, MarginLimit limit,
                                      float fontPercent);
};

/** Draws one item with the given layout: the highlight fill when it is highlighted and active,
    then its text, accent when ticked and light otherwise (inactive items keep these colours).
*/
void drawOZPopupItem (juce::Graphics& g, const OZPopupItemLayout& layout, bool isActive, bool isHighlighted,
                      bool isTicked, const juce::String& text, juce::Font font,
                      juce::Justification justification);

/** The ideal size of an item drawn in the given font, shared by the combo-box looks. */
void getOZIdealPopupItemSize (juce::Font font, const juce::String& text, int standardMenuItemHeight,
                              int& idealWidth, int& idealHeight);
