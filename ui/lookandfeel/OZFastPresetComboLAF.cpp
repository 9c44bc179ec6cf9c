/*
 * Draws the small slot and controller combo boxes of list rows. drawComboBox hands the box's size,
 * whether an item past index 0 is selected, and whether its popup is open to the static drawBox,
 * while positionComboBoxText sizes the label's font from the box height and spreads the label over
 * the whole box. On the menu side, the background is filled with the panel colour and each item
 * goes to the shared drawOZPopupItem with the layout from getPopupItemLayout and centred text.
 * getPopupMenuFont serves both drawing and the ideal-size measurement, so the two use the same
 * font.
 */
#include "OZFastPresetComboLAF.h"

#include "OZFonts.h"
#include "OZPalette.h"

void OZFastPresetComboLAF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (OZPalette::panelBackground);
}

OZPopupItemLayout OZFastPresetComboLAF::getPopupItemLayout (juce::Rectangle<int> area)
{
    return OZPopupItemLayout::forArea (area, 5.0f, OZPopupItemLayout::MarginLimit::atMostFive, 90.0f);
}

void OZFastPresetComboLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                              bool isActive, bool isHighlighted, bool isTicked, bool,
                                              const juce::String& text, const juce::String&,
                                              const juce::Drawable*, const juce::Colour*)
{
    drawOZPopupItem (g, getPopupItemLayout (area), isActive, isHighlighted, isTicked, text,
                     getPopupMenuFont(), juce::Justification::centred);
}

juce::Font OZFastPresetComboLAF::getPopupMenuFont()
{
    // Items are drawn at 90 % of their own height; this small size only sets their ideal height.
    return getExtraBoldFont (5.0f, 0.1f);
}

void OZFastPresetComboLAF::getIdealPopupMenuItemSize (const juce::String& text, bool,
                                                      int standardMenuItemHeight, int& idealWidth,
                                                      int& idealHeight)
{
    getOZIdealPopupItemSize (getPopupMenuFont(), text, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Component*
OZFastPresetComboLAF::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // Uses whatever parent component the menu's options already name and adds none of its own.
    return options.getParentComponent();
}

void OZFastPresetComboLAF::drawBox (juce::Graphics& g, float w, float h, bool somethingChosen,
                                    bool popupShowing)
{
    // Half the height, so both ends are full semicircles: a 20-pixel-high box gets a 10-pixel
    // corner.
    const auto corner = (h * 50.0f) * 0.01f;

    // The dark base always has all four corners rounded; only the pill drawn over it changes with
    // the selection and the popup.
    g.setColour (OZPalette::panelBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    juce::Path pill;
    // The four flags round the top-left, top-right, bottom-left and bottom-right corners in that
    // order; while the popup shows, the bottom two are square so the box meets the menu.
    pill.addRoundedRectangle (0.0f, 0.0f, w, h, corner, corner, true, true, !popupShowing, !popupShowing);
    // With nothing chosen, the pill is filled fully transparent, so only the dark base shows.
    g.setColour (somethingChosen ? OZPalette::accent
                                 : OZPalette::panelBackground.withAlpha ((juce::uint8) 0));
    g.fillPath (pill);
}

void OZFastPresetComboLAF::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // The first item is "-": anything past it is a chosen slot or controller.
    drawBox (g, (float) box.getWidth(), (float) box.getHeight(), box.getSelectedItemIndex() >= 1,
             box.isPopupActive());
}

void OZFastPresetComboLAF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label font is 80 % of the box height: 16 pixels for a 20-pixel box.
    label.setFont (getExtraBoldFont (((float) box.getHeight() * 80.0f) * 0.01f, 0.1f));

    // The justification is set only when it differs, so repeated layouts leave an already centred
    // label untouched.
    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);

    // The label covers the whole box because no chevron needs room at the right.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}
