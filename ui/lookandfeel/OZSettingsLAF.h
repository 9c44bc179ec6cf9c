#pragma once

#include "OZTextButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the audio and MIDI device selector: the program's combo-box pills without the
    halo, semi-bold labels, the standard popup menus with a font that follows the last laid-out
    combo box, accent dots for ticked boxes, the pill buttons of the rest of the program (the
    selector's "Test" button), an input meter in the palette's colours, and lists drawn on the
    control fill like the mapping table's. */
struct OZSettingsLAF : public juce::LookAndFeel_V4
{
    OZSettingsLAF();

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    /** The text label where the standard combo boxes put it (OZComboBoxLAF::getTextBounds), its
        text starting at the label's left edge and stopping short of the chevron: the label's
        border takes up what of it lies under the chevron or too close to it. */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Semi-bold at 42 % of a row's height: inside the device selector a row is the selector's
        item height, so its captions (beside tall lists too) and its boxes' texts share one font.
        Elsewhere, 42 % of the label's height, and no more than a label one row high would get, a
        row being as tall as the last laid-out combo box. */
    juce::Font getLabelFont (juce::Label&) override;

    /** Every text of the selector in its font: a box's text on one line, squeezed to no less than
        boxTextMinimumScale of its width; a caption at its full width on as many lines as its
        height holds, at most two, broken between words. What does not fit ends in an ellipsis. */
    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float boxTextMinimumScale = 0.9f;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The input meter: a control-fill pill holding seven blocks, lit in the accent colour. */
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

    /** The local bounds of the combo box whose text was positioned last. */
    juce::Rectangle<int> lastComboBoxBounds;

private:
    OZTextButtonLAF buttonLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSettingsLAF)
};
