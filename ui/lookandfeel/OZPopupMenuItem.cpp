/*
 * Lays out, draws and sizes popup-menu items for the combo-box looks. forArea builds the layout
 * that drawOZPopupItem then draws with.
 */
#include "OZPopupMenuItem.h"

#include "OZPalette.h"

OZPopupItemLayout OZPopupItemLayout::forArea (juce::Rectangle<int> area, float marginPercent,
                                              MarginLimit limit, float fontPercent)
{
    // jmax keeps the inset sizes at zero rather than negative for areas under 2 pixels.
    const auto innerWidth = juce::jmax (0, area.getWidth() - 2);
    const auto innerHeight = juce::jmax (0, area.getHeight() - 2);
    const auto proportionalMargin = ((float) innerWidth * marginPercent) * 0.01f;

    OZPopupItemLayout layout;
    layout.highlight = { area.getX() + 1, area.getY() + 1, innerWidth, innerHeight };
    // Example: an inner width of 98 at 3 % gives 2.94. atLeastFive then yields 5, and atMostFive
    // truncates to 2. The text area narrows by twice the margin.
    layout.margin = (int) (limit == MarginLimit::atLeastFive ? juce::jmax (5.0f, proportionalMargin)
                                                             : juce::jmin (5.0f, proportionalMargin));
    layout.textArea = { area.getX() + 1 + layout.margin, area.getY() + 1,
                        juce::jmax (0, innerWidth - 2 * layout.margin), innerHeight };
    layout.fontHeight = ((float) innerHeight * fontPercent) * 0.01f;
    return layout;
}

void drawOZPopupItem (juce::Graphics& g, const OZPopupItemLayout& layout, bool isActive, bool isHighlighted,
                      bool isTicked, const juce::String& text, juce::Font font,
                      juce::Justification justification)
{
    if (isHighlighted && isActive)
    {
        g.setColour (OZPalette::menuHighlight);
        g.fillRect (layout.highlight);
    }

    g.setColour (isTicked ? OZPalette::accent : OZPalette::lightText);
    font.setHeight (layout.fontHeight);
    g.setFont (font);
    g.drawFittedText (text, layout.textArea, justification, 1, 0.0f);
}

void getOZIdealPopupItemSize (juce::Font font, const juce::String& text, int standardMenuItemHeight,
                              int& idealWidth, int& idealHeight)
{
    // Below 1, the height follows the font at 1.3 times its size. Otherwise the height is fixed
    // and the font is capped at height / 1.3: a standard height of 26 caps a 24-pixel font at 20.
    if (standardMenuItemHeight < 1)
    {
        idealHeight = juce::roundToInt (font.getHeight() * 1.3f);
    }
    else
    {
        const auto largest = (float) standardMenuItemHeight / 1.3f;

        if (font.getHeight() > largest)
            font.setHeight (largest);

        idealHeight = standardMenuItemHeight;
    }

    // The width pads the measured text by the item height.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + idealHeight;
}
