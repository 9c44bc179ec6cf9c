/*
 * Draws the combo boxes and their popup menus in the OZ style. drawBox paints a rounded box in
 * control fill, with the halo pill or a plain clipped fill as chosen at construction, and a
 * two-line chevron near its right end. positionComboBoxText sizes and places the label from the
 * box's size. Popup items, item sizes and section headers use the shared OZ popup helpers with
 * this look's semibold font.
 */
#include "OZComboBoxLAF.h"

#include "OZFonts.h"
#include "OZHaloPill.h"
#include "OZPalette.h"

OZComboBoxLAF::OZComboBoxLAF (bool shouldDrawHalo)
    : halo (shouldDrawHalo)
{
}

OZComboBoxLAF::~OZComboBoxLAF() = default;

void OZComboBoxLAF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (OZPalette::controlFill);
}

OZPopupItemLayout OZComboBoxLAF::getPopupItemLayout (juce::Rectangle<int> area)
{
    return OZPopupItemLayout::forArea (area, 10.0f, OZPopupItemLayout::MarginLimit::atLeastFive, 50.0f);
}

void OZComboBoxLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                       bool isActive, bool isHighlighted, bool isTicked, bool,
                                       const juce::String& text, const juce::String&, const juce::Drawable*,
                                       const juce::Colour*)
{
    // Separators are drawn like any other item, with their text.
    drawOZPopupItem (g, getPopupItemLayout (area), isActive, isHighlighted, isTicked, text,
                     getPopupMenuFont(), juce::Justification::centredLeft);
}

juce::Rectangle<int> OZComboBoxLAF::getSectionHeaderArea (juce::Rectangle<int> area)
{
    // The header area is shrunk by one pixel on each side; jmax gives an empty area for a header
    // under two pixels.
    return { area.getX() + 1, area.getY() + 1, juce::jmax (0, area.getWidth() - 2),
             juce::jmax (0, area.getHeight() - 2) };
}

void OZComboBoxLAF::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                const juce::String& sectionName)
{
    const auto textArea = getSectionHeaderArea (area);

    auto font = getPopupMenuFont();
    // The font is 40 percent of the shrunk height, so a 30-pixel header draws its text 11.2 high.
    font.setHeight (((float) textArea.getHeight() * 40.0f) * 0.01f);

    g.setColour (OZPalette::greyText);
    g.setFont (font);
    g.drawFittedText (sectionName, textArea, juce::Justification::centred, 1, 0.0f);
}

juce::Font OZComboBoxLAF::getPopupMenuFont()
{
    return getSemiBoldFont (22.0f, 0.1f);
}

void OZComboBoxLAF::getIdealPopupMenuItemSize (const juce::String& text, bool, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight)
{
    getOZIdealPopupItemSize (getPopupMenuFont(), text, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Component* OZComboBoxLAF::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    return options.getParentComponent();
}

OZComboBoxLAF::Chevron OZComboBoxLAF::getChevron (float w, float h)
{
    // Worked for w = 200 and h = 40: the zone is 20 wide with its centre at 190, so the apex is at
    // (180, 22.4) and the arms at (174, 17.6) and (186, 17.6), a downward V.
    const auto zoneWidth = juce::jmin (w, (w * 10.0f) * 0.01f);
    const auto zoneCentre = (w - zoneWidth) + zoneWidth * 0.5f;
    const auto x = zoneCentre - 10.0f;
    const auto halfSpan = (h * 15.0f) * 0.01f;
    const auto drop = (h * 6.0f) * 0.01f;

    return { { x, h * 0.5f + drop }, { x - halfSpan, h * 0.5f - drop }, { x + halfSpan, h * 0.5f - drop } };
}

void OZComboBoxLAF::drawBox (juce::Graphics& g, float w, float h, bool popupShowing) const
{
    const auto corner = (h * 50.0f) * 0.01f;

    // With the popup open the bottom corners are square, so the box joins the menu below it.
    juce::Path body;
    body.addRoundedRectangle (0.0f, 0.0f, w, h, corner, corner, true, true, !popupShowing, !popupShowing);
    g.setColour (OZPalette::controlFill);
    g.fillPath (body);

    // The plain branch leaves the clip reduced to the box's outline, so the chevron drawn after it
    // is clipped to the box.
    if (halo)
    {
        drawHaloPill (g, w, h, corner);
    }
    else
    {
        juce::Path outline;
        outline.addRoundedRectangle (0.0f, 0.0f, w, h, corner);
        g.reduceClipRegion (outline);

        g.setColour (OZPalette::controlFill);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
    }

    const auto chevron = getChevron (w, h);
    // The chevron switches colour while the popup is open.
    g.setColour (popupShowing ? OZPalette::inactiveCircle : OZPalette::dimText);
    g.drawLine ({ chevron.leftArm, chevron.apex }, 1.0f);
    g.drawLine ({ chevron.rightArm, chevron.apex }, 1.0f);
}

void OZComboBoxLAF::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    // The text colour is set on every draw, so the label always shows in accent.
    box.setColour (juce::ComboBox::textColourId, OZPalette::accent);
    drawBox (g, (float) box.getWidth(), (float) box.getHeight(), box.isPopupActive());
}

juce::Rectangle<int> OZComboBoxLAF::getTextBounds (int w, int h)
{
    // Worked for w = 200: the text starts at x = 20 and is 180 - 18 = 162 wide, leaving the last
    // 18 pixels for the chevron zone.
    const auto x = juce::jmin (w, (int) (((float) w * 10.0f) * 0.01f));
    const auto rest = w - x;
    const auto width = rest - juce::jmin (rest, (int) (((float) rest * 10.0f) * 0.01f));
    return { x, 0, width, h };
}

float OZComboBoxLAF::getTextFontHeight (int h)
{
    // Worked: a box 40 high gives text 18 high.
    return ((float) h * 45.0f) * 0.01f;
}

void OZComboBoxLAF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The font and bounds are worked out again each time the box positions its label, so both
    // follow the box's current size.
    label.setFont (getSemiBoldFont (getTextFontHeight (box.getHeight()), 0.1f));
    label.setBounds (getTextBounds (box.getWidth(), box.getHeight()));
}
