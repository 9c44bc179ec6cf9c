#pragma once

#include "OZPopupMenuItem.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** The standard combo boxes: a control-fill pill (optionally with the halo rim) with accent
    text and a thin downward chevron at the right, and a control-fill popup menu whose
    highlighted item is a darker bar and whose ticked item is written in accent.

    While the popup is showing, the pill's bottom corners turn square so the box joins the menu,
    and the chevron darkens.
*/
class OZComboBoxLAF : public juce::LookAndFeel_V4
{
public:
    explicit OZComboBoxLAF (bool halo);
    ~OZComboBoxLAF() override;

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
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Paints the closed box of the given size, as drawComboBox does for a box whose popup is
        or is not showing.
    */
    void drawBox (juce::Graphics&, float width, float height, bool popupShowing) const;

    /** The chevron of a box of the given size: two 1-pixel lines from the arm ends to the apex. */
    struct Chevron
    {
        juce::Point<float> apex, leftArm, rightArm;
    };

    static Chevron getChevron (float width, float height);

    /** Where positionComboBoxText puts the text label in a box of the given size. */
    static juce::Rectangle<int> getTextBounds (int width, int height);

    /** The height of the label's font in a box of the given height. */
    static float getTextFontHeight (int height);

    /** Where an item of a popup menu puts its highlight and its text. */
    static OZPopupItemLayout getPopupItemLayout (juce::Rectangle<int> area);

    /** The area of a section header's text. */
    static juce::Rectangle<int> getSectionHeaderArea (juce::Rectangle<int> area);

    /** Whether the box is drawn with the halo rim. */
    const bool halo;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZComboBoxLAF)
};
