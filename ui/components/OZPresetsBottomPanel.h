#pragma once

#include "ui/lookandfeel/OZFastPresetsNumberButtonBottomLAF.h"
#include "ui/lookandfeel/OZPresetsButtonBottomLAF.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The fast-preset bar: 16 slots, each one place shared by a "+" button (empty slot) and a
    numbered toggle ("1" to "16", one radio group) once a preset is assigned to it.

    Holds no preset data: clicks are reported through Listener, and the owner shows and hides the
    slot buttons as slots are assigned, released or restored. */
class OZPresetsBottomPanel : public juce::Component
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The numbered button of the slot was clicked. */
        virtual void fastPresetSelected (int /*slot*/) {}
        /** The "+" of the slot was clicked; the slot already shows its numbered button. */
        virtual void fastPresetAdded (int /*slot*/) {}
    };

    static constexpr int numSlots = 16;
    static constexpr int radioGroup = 123456;

    OZPresetsBottomPanel();
    ~OZPresetsBottomPanel() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** Shows the slot's numbered button in place of its "+"; unless silent, reports
        fastPresetAdded. */
    void showFastPresetSlot (int slot, bool silent);
    /** Shows the slot's "+" in place of its numbered button, which keeps its toggle state. */
    void hideFastPresetSlot (int slot);

    void paint (juce::Graphics&) override;
    void resized() override;

    std::vector<std::unique_ptr<juce::TextButton>> plusButtons;
    std::vector<std::unique_ptr<juce::TextButton>> numberButtons;
    OZPresetsButtonBottomLAF plusButtonLAF;
    OZFastPresetsNumberButtonBottomLAF numberButtonLAF;
    juce::Array<Listener*> listeners;
    juce::DropShadow slotShadow;

private:
    void plusClicked (int slot);
    void numberClicked (int slot);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZPresetsBottomPanel)
};
