#pragma once

#include "OZPopupMenuItem.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** The small slot and controller combo boxes of list rows: a dark pill that lights up in accent
    once anything past the first item ("-") is chosen, with centred extra-bold text and no
    chevron, over a panel-background popup menu.
*/
class OZFastPresetComboLAF : public juce::LookAndFeel_V4
{
public:
    OZFastPresetComboLAF() = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Paints the box of the given size with or without its accent pill, and with the popup
        showing or not, as drawComboBox does.
    */
    static void drawBox (juce::Graphics&, float width, float height, bool somethingChosen, bool popupShowing);

    /** Where an item of a popup menu puts its highlight and its text. */
    static OZPopupItemLayout getPopupItemLayout (juce::Rectangle<int> area);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZFastPresetComboLAF)
};
