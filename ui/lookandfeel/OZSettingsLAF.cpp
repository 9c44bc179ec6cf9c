#include "OZSettingsLAF.h"

#include "OZComboBoxLAF.h"
#include "OZFonts.h"
#include "OZListBoxLAF.h"
#include "OZPalette.h"
#include "OZPopupMenuItem.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <cmath>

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

    const auto bounds = OZComboBoxLAF::getTextBounds (box.getWidth(), box.getHeight());
    label.setBounds (bounds);

    // The text ends a few pixels left of the chevron's left arm, whatever the box's width: in a
    // narrow box the label's bounds reach under the chevron.
    constexpr auto clearance = 4;
    const auto chevron = OZComboBoxLAF::getChevron ((float) box.getWidth(), (float) box.getHeight());
    const auto textRight = (int) std::floor (chevron.leftArm.x - 0.5f) - clearance;
    const auto border = label.getBorderSize();
    label.setBorderSize ({ border.getTop(), 0, border.getBottom(),
                           juce::jlimit (0, bounds.getWidth(), bounds.getRight() - textRight) });
}

juce::Font OZSettingsLAF::getLabelFont (juce::Label& label)
{
    auto height = label.getHeight();

    // Inside the selector a row is as high as the selector says, whatever height the label has
    // at the moment: JUCE measures an attached caption's width in this font before it gives the
    // caption its height, and a caption measured at 0 high kept a width of a few pixels.
    if (auto* selector = label.findParentComponentOfClass<juce::AudioDeviceSelectorComponent>())
        height = selector->getItemHeight();
    else if (!lastComboBoxBounds.isEmpty())
        height = juce::jmin (height, lastComboBoxBounds.getHeight());

    return getSemiBoldFont ((float) juce::roundToInt (0.42f * (float) height), 0.1f);
}

void OZSettingsLAF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (!label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        // A box's text keeps to one line; a caption takes a second when its height holds one. JUCE
        // squeezes a line that is too long down to the minimum horizontal scale given, and then
        // cuts it with an ellipsis: captions are never squeezed, so that they all look alike; a
        // box's text only a little, which saves a device's name from being cut by a few pixels.
        const auto inABox = dynamic_cast<juce::ComboBox*> (label.getParentComponent()) != nullptr;
        const auto lines =
            inABox ? 1 : juce::jlimit (1, 2, (int) ((float) area.getHeight() / font.getHeight()));

        // A caption left of its control keeps to the control's side, on both of its lines (JUCE
        // sizes such a caption to its text, so one line looks the same either way).
        auto justification = label.getJustificationType();

        if (label.getAttachedComponent() != nullptr && label.isAttachedOnLeft())
            justification = juce::Justification::right | (justification.getOnlyVerticalFlags() != 0
                                                              ? justification.getOnlyVerticalFlags()
                                                              : juce::Justification::verticallyCentred);

        g.setColour (label.findColour (juce::Label::textColourId)
                         .withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
        g.setFont (font);
        g.drawFittedText (label.getText(), area, justification, lines, inABox ? boxTextMinimumScale : 1.0f);
    }

    g.setColour (label.findColour (juce::Label::outlineColourId));
    g.drawRect (label.getLocalBounds());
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
