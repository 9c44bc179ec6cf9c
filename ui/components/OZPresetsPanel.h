#pragma once

#include "OZPresetsSavedForPanelRows.h"
#include "ui/lookandfeel/OZTextButtonLAF.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The presets pop-up: a title, the name field with "SAVE", a close button and the list of saved
    presets. It holds no preset data and never touches the processor: every user action is
    reported through Listener, and the editor carries it out.

    Names are handled exactly as the user typed them; turning them into state-tree types and back
    is the owner's business. */
struct OZPresetsPanel
    : public juce::Component
    , public OZPresetsSavedForPanelRows::Listener
{
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void closePresetsPanel() {}
        virtual void savePreset (juce::String /*name*/) {}
        virtual void doubleClickOnRowLoadPreset (juce::String /*name*/, int /*fastSlot*/) {}
        virtual void fastPresetSlotReleased (int /*row*/, int /*slot*/, bool /*presetRemoved*/) {}
        virtual void fastPresetSlotAssigned (int /*slot*/, int /*row*/, int /*previousSlot*/) {}
    };

    OZPresetsPanel();
    ~OZPresetsPanel() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    void paint (juce::Graphics&) override;
    void resized() override;

    // The list's reports, passed on to the panel's listeners.
    void rowDoubleClicked (juce::String name, int fastSlot) override;
    void fastPresetSlotReleased (int row, int slot, bool presetRemoved) override;
    void fastPresetSlotAssigned (int slot, int row, int previousSlot) override;

    void presetsLabelStuff();
    void presetsTextEditorStuff();
    void savePresetsButtonStuff();
    void ClosePresetsPanel();

    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::DrawableButton> closeButton;
    OZPresetsSavedForPanelRows presetRows;
    std::unique_ptr<juce::Label> titleLabel;
    OZTextButtonLAF textButtonLAF;
    juce::Array<Listener*> listeners;

private:
    void saveClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZPresetsPanel)
};
