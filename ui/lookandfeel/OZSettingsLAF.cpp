#include "OZSettingsLAF.h"

#include "OZComboBoxLAF.h"
#include "OZFonts.h"
#include "OZListBoxLAF.h"
#include "OZPalette.h"
#include "OZPopupMenuItem.h"

OZSettingsLAF::OZSettingsLAF()
{
    // The selector's captions like the mapping table's; its lists on the table's fill, with the
    // table's scroll-bar thumb, light item text and an accent tint on the selected row. The fill
    // is not quite opaque: JUCE paints an opaque list's viewport over what the list itself draws,
    // which would hide the selector's "(No MIDI inputs available)" from an empty MIDI list.
    setColour (juce::Label::textColourId, OZPalette::dimText);
    setColour (juce::ListBox::backgroundColourId, OZPalette::controlFill.withAlpha ((juce::uint8) 0xfe));
    setColour (juce::ListBox::outlineColourId, OZPalette::transparent);
    setColour (juce::ListBox::textColourId, OZPalette::lightText);
    setColour (juce::TextEditor::highlightColourId, OZPalette::accent);
    setColour (juce::ScrollBar::thumbColourId, OZPalette::mutedFill);
}

void OZSettingsLAF::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float, float h,
                                 bool ticked, bool isEnabled, bool, bool)
{
    OZListBoxLAF::drawTickDot (g, x, y, h, ticked, isEnabled);
}

void OZSettingsLAF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (OZPalette::controlFill);
}

void OZSettingsLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                       bool isActive, bool isHighlighted, bool isTicked, bool,
                                       const juce::String& text, const juce::String&, const juce::Drawable*,
                                       const juce::Colour*)
{
    drawOZPopupItem (g, OZComboBoxLAF::getPopupItemLayout (area), isActive, isHighlighted, isTicked, text,
                     getPopupMenuFont(), juce::Justification::centredLeft);
}

void OZSettingsLAF::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                const juce::String& sectionName)
{
    const auto textArea = OZComboBoxLAF::getSectionHeaderArea (area);

    auto font = getPopupMenuFont();
    font.setHeight (((float) textArea.getHeight() * 40.0f) * 0.01f);

    g.setColour (OZPalette::greyText);
    g.setFont (font);
    g.drawFittedText (sectionName, textArea, juce::Justification::centred, 1, 0.0f);
}

juce::Font OZSettingsLAF::getPopupMenuFont()
{
    // Follows the box that opened the menu; 0 high until a box has been laid out.
    return getSemiBoldFont ((float) (int) (0.5f * (float) lastComboBoxBounds.getHeight()), 0.1f);
}

void OZSettingsLAF::getIdealPopupMenuItemSize (const juce::String& text, bool, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight)
{
    getOZIdealPopupItemSize (getPopupMenuFont(), text, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Component* OZSettingsLAF::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    return options.getParentComponent();
}

void OZSettingsLAF::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::textColourId, OZPalette::accent);

    const auto w = (float) box.getWidth();
    const auto h = (float) box.getHeight();
    const auto corner = (h * 50.0f) * 0.01f;
    const auto popupShowing = box.isPopupActive();

    juce::Path body;
    body.addRoundedRectangle (0.0f, 0.0f, w, h, corner, corner, true, true, !popupShowing, !popupShowing);
    g.setColour (OZPalette::controlFill);
    g.fillPath (body);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    const auto chevron = OZComboBoxLAF::getChevron (w, h);
    g.setColour (popupShowing ? OZPalette::inactiveCircle : OZPalette::dimText);
    g.drawLine ({ chevron.leftArm, chevron.apex }, 1.0f);
    g.drawLine ({ chevron.rightArm, chevron.apex }, 1.0f);
}

void OZSettingsLAF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    lastComboBoxBounds = box.getLocalBounds();
    label.setFont (getSemiBoldFont (((float) box.getHeight() * 20.0f) * 0.01f, 0.1f));
    label.setBounds (OZComboBoxLAF::getTextBounds (box.getWidth(), box.getHeight()));
}

juce::Font OZSettingsLAF::getLabelFont (juce::Label& label)
{
    auto height = label.getHeight();

    if (!lastComboBoxBounds.isEmpty())
        height = juce::jmin (height, lastComboBoxBounds.getHeight());

    return getSemiBoldFont ((float) juce::roundToInt (0.42f * (float) height), 0.1f);
}

void OZSettingsLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                          const juce::Colour& backgroundColour,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    buttonLook.drawButtonBackground (g, button, backgroundColour, shouldDrawButtonAsHighlighted,
                                     shouldDrawButtonAsDown);
}

juce::Font OZSettingsLAF::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return buttonLook.getTextButtonFont (button, buttonHeight);
}

void OZSettingsLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    buttonLook.drawButtonText (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void OZSettingsLAF::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    constexpr int numBlocks = 7;
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 0.5f * h);

    // The blocks keep clear of the pill's rounded ends.
    const auto inner = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (0.3f * h);
    const auto pitch = inner.getWidth() / (float) numBlocks;
    const auto lit = juce::roundToInt ((float) numBlocks * juce::jlimit (0.0f, 1.0f, level));

    for (int i = 0; i < numBlocks; ++i)
    {
        g.setColour (i < lit ? OZPalette::accent : OZPalette::mutedFill);
        g.fillRoundedRectangle (inner.getX() + (float) i * pitch + 0.1f * pitch, inner.getY(), 0.8f * pitch,
                                inner.getHeight(), 0.1f * pitch);
    }
}
