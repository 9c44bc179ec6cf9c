#pragma once

#include "ui/lookandfeel/OZComboBoxLAF.h"
#include "ui/lookandfeel/OZFastPresetComboLAF.h"
#include "ui/lookandfeel/OZListBoxLAF.h"
#include "ui/lookandfeel/OZTextButtonLAF.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** One row of the mapping table: the action's name and its controller selector ("-" for none,
    then CC1 to CC127; item id = controller number + 1). Clicks on the name go to the list row. */
struct ItemCC : public juce::Component
{
    ItemCC();
    ~ItemCC() override;

    void resized() override;

    void createCCComboBox();

    std::unique_ptr<juce::Label> actionLabel;
    std::unique_ptr<juce::ComboBox> ccComboBox;
    OZFastPresetComboLAF comboLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemCC)
};

/** The MIDI mapping table: the channel the actions listen to, and one controller number per
    MIDI action (0 for none), with "Reset" (controllers 1 to 34 in action order) and "Clear".

    Holds the mapping as a plain array and reports every change made here, with all the numbers,
    through Listener; the owner fills it from the saved state without being notified. The layout
    differs between the standalone program and the plug-ins. */
struct OZMidiCCComponent
    : public juce::Component
    , public juce::ComboBox::Listener
    , public juce::ListBoxModel
{
    struct Listener
    {
        virtual ~Listener() = default;
        /** One controller number per action, 0 for none. */
        virtual void ccMappingChanged (juce::Array<int> /*mapping*/) {}
        /** The channel selector's item id: 1 = "OMNI", 2 to 17 = channels 1 to 16. */
        virtual void midiChannelChanged (int /*channelComboId*/) {}
    };

    OZMidiCCComponent();
    ~OZMidiCCComponent() override;

    void addListener (Listener*);
    void sendMappingChanged();

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height,
                           bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;

    void fillChannelComboBox();

    /** Per action: a controller 0 to 127, or -1 for a number no controller has (no item shown).
        Nothing else: a row adds 1 for its item id, so the owner brings what it reads from a state
        into this range first. */
    juce::Array<int> ccForAction;
    std::unique_ptr<juce::ComboBox> channelComboBox;
    juce::Array<Listener*> listeners;
    std::unique_ptr<juce::ListBox> listBox;
    OZListBoxLAF listBoxLookAndFeel;
    std::unique_ptr<juce::Label> channelLabel;
    OZComboBoxLAF channelComboLookAndFeel { false };
    std::unique_ptr<juce::Label> mappingsLabel;
    std::unique_ptr<juce::TextButton> resetMappingButton;
    std::unique_ptr<juce::TextButton> clearMappingButton;
    OZTextButtonLAF buttonLookAndFeel;
    int numRows = 34;
    juce::StringArray actionNames;

    /** The standalone program's layout (a large table under the device selector) or the
        plug-ins' (a compact table filling the panel). Decided at construction. */
    bool standaloneLayout = juce::JUCEApplicationBase::isStandaloneApp();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZMidiCCComponent)
};
