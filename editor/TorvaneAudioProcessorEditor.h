#pragma once

#include "OZClickGesture.h"
#include "OZEditorListeners.h"
#include "OZGestureTransactions.h"
#include "OZHeldXEvents.h"
#include "OZPanelAnimation.h"
#include "processor/ParameterIds.h"
#include "processor/TorvaneAudioProcessor.h"
#include "ui/components/OZBGSequenceTableWithSpec.h"
#include "ui/components/OZCircularBGWIthSpecNextBackSeq.h"
#include "ui/components/OZDice.h"
#include "ui/components/OZDryWetSlider.h"
#include "ui/components/OZImproveShadowsOject.h"
#include "ui/components/OZInfiniteButtons.h"
#include "ui/components/OZLockAndResetButtons.h"
#include "ui/components/OZQuantizeComboBox.h"
#include "ui/components/OZResetSequenceButton.h"
#include "ui/components/OZSquenceDirectionButtons.h"
#include "ui/components/OZTypeOfFilterButton.h"
#include "ui/components/OZWetImage.h"
#include "ui/components/TorvaneRangeSlider.h"

#include <atomic>
#include <memory>

/** The plug-in window: owns every control and panel, lays them out as fractions of the window,
    attaches the controls to the parameters, writes the step data into the state tree and slides
    the four pop-up panels in and out. Lives on the message thread only.

    Definitions are split by concern: EditorShell.cpp (construction, panels, size, timer,
    destruction), EditorLayout.cpp (resized and paint), EditorStepSequence.cpp, EditorControls.cpp,
    EditorPresets.cpp and EditorMidi.cpp. */
class TorvaneAudioProcessorEditor
    : public juce::AudioProcessorEditor
    , public juce::Timer
    , public OZEditorListeners
{
public:
    explicit TorvaneAudioProcessorEditor (TorvaneAudioProcessor&);
    ~TorvaneAudioProcessorEditor() override;

    //==============================================================================
    // EditorLayout.cpp
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // EditorShell.cpp
    void timerCallback() override;

    /** 820 x 615 when collapsed, else 1024 x 768, keeping the window's position. */
    void setEditorSize (bool collapsed);

    void closeInfoPanel() override;
    void closeTempoPanel() override;
    void closePresetsPanel() override;
    void closeSettingsPanel() override;
    void semiTransparentPanelClicked() override;

    /** The four pop-up panels, in the order in which they are closed. */
    enum class Panel
    {
        info,
        tempo,
        presets,
        settings
    };

    /** Closes the other panels and slides this one in over the overlay. */
    void openPanel (Panel);

    //==============================================================================
    // EditorStepSequence.cpp
    void moveSeqBackNext();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void fadersChanged() override;
    void dotsChanged() override;
    void sequenceSizeChanged() override;
    void loopRangeChanged (int min, int max) override;
    void loopRangeDragEnded() override;
    void stateRestored() override;
    void randomStepsGenerated() override;
    void stepPositionChanged (int step) override;

    //==============================================================================
    // EditorControls.cpp
    void bypassAcrossChanged (bool effectOn) override;
    void stereoModeChanged (bool isStereo) override;
    void tempoEntered (float bpm) override;

    //==============================================================================
    // EditorPresets.cpp: what the presets panel and the fast-preset bar report.
    void savePreset (juce::String name) override;
    void doubleClickOnRowLoadPreset (juce::String name, int fastSlot) override;
    void fastPresetSlotReleased (int row, int slot, bool presetRemoved) override;
    void fastPresetSlotAssigned (int slot, int row, int previousSlot) override;
    void fastPresetSelected (int slot) override;
    void fastPresetAdded (int slot) override;

    /** The second half of a load, run 50 ms after it: the loop range, then the loaded steps become
        the state's current step data. Does nothing when the preset has gone meanwhile. */
    void applyPresetLoopRange (juce::String name);

    //==============================================================================
    // EditorMidi.cpp: controller actions operate the controls as a hand would.
    void ccRandomDice() override;
    void ccDirection (int threeState) override;
    void ccResetSequence() override;
    void ccTypeOfFilter (int threeState) override;
    void ccSmoother (int value) override;
    void ccFilterRange (int value) override;
    void ccResonance (int value) override;
    void ccQuantization (int value) override;
    void ccSequenceLength (int value) override;
    void ccLockSwitch() override;
    void ccDryWet (int value) override;
    void ccBypassState() override;
    void ccBypassAcross (bool effectOn) override;
    void ccInfinitySwitch() override;
    void ccInfinityNumber (int value) override;
    void ccResetAll() override;
    void ccTempo (int value) override;
    void ccUndo() override;
    void ccPreset1() override;
    void ccPreset2() override;
    void ccPreset3() override;
    void ccPreset4() override;
    void ccPreset5() override;
    void ccPreset6() override;
    void ccPreset7() override;
    void ccPreset8() override;
    void ccPreset9() override;
    void ccPreset10() override;
    void ccPreset11() override;
    void ccPreset12() override;
    void ccPreset13() override;
    void ccPreset14() override;
    void ccPreset15() override;
    void ccPreset16() override;

    void ccMappingChanged (juce::Array<int> mapping) override;
    void midiChannelChanged (int channelComboId) override;

    //==============================================================================
    // Children, in the order they are built.
    HeaderPanel headerPanel;
    OZSemiTransparentPanel semiTransparentPanel;
    OZInfoPanel infoPanel;
    OZPanelAnimation infoPanelAnimation;
    OZTempoPanel tempoPanel;
    OZPanelAnimation tempoPanelAnimation;
    std::unique_ptr<OZSettingsPanel> settingsPanel;
    OZSettingsPanelForPlugIn settingsPanelForPlugIn;
    OZPanelAnimation settingsPanelAnimation;
    juce::Array<int> ccStates;
    OZPresetsPanel presetsPanel;
    OZPanelAnimation presetsPanelAnimation;
    OZPresetsBottomPanel presetsBottomPanel;
    juce::Label presetsLabel;
    OZDice dice;
    OZTypeOfFilterButton typeOfFilterButton;
    TorvaneRangeSlider smootherSlider { "Smoother" };
    TorvaneRangeSlider filterRangeSlider { "Filter Range" };
    TorvaneRangeSlider resonanceSlider { "Resonance" };
    OZLockAndResetButtons lockAndResetButtons;
    OZDryWetSlider dryWetSlider;
    OZWetImage wetImage;
    OZBypassButtons bypassButtons;
    OZSquenceDirectionButtons directionButtons;
    OZInfiniteButtons infiniteButtons;
    juce::DrawableButton decButton { "dec", juce::DrawableButton::ImageFitted };
    juce::DrawableButton intButton { "int", juce::DrawableButton::ImageFitted };
    OZResetSequenceButton resetSequenceButton;
    OZQuantizeComboBox quantizeComboBox;
    OZSliderNumOfSlidersInSequence sequenceLengthControl;
    OZSequenceRangeLoopSlider loopRangeSlider;
    OZBGSequenceTableWithSpec sequenceTableBackground;
    OZSequencerFadersTable fadersTable;
    OZDotsComponent dotsComponent;
    juce::DrawableButton resetDotsButton { "resetDots", juce::DrawableButton::ImageFitted };
    OZCircularBGWIthSpecNextBackSeq moveBackBackground, moveNextBackground;
    juce::DrawableButton moveSeqBackButton { "moveSeqBack", juce::DrawableButton::ImageFitted };
    juce::DrawableButton moveSeqNextButton { "moveSeqNext", juce::DrawableButton::ImageFitted };
    juce::StringArray fastPresetNames;
    juce::DrawableButton playStopButton { "PlayStop", juce::DrawableButton::ImageFitted };
    juce::Label playLabel { "Play" };
    TorvaneAudioProcessor& processorRef;
    juce::DropShadow shadow { juce::Colour (0x90000000), 4, { 0, 0 } };
    OZImproveShadowsOject shadowStripRight, shadowStripBottom;
    int numCCFunctions = 34;

private:
    //==============================================================================
    // EditorShell.cpp
    void headerPanelFunction();
    void presetsBottomPanelFunction();
    OZPanelAnimation& animationOf (Panel) noexcept;
    void closePanel (Panel);
    juce::Component& settingsPanelInUse() noexcept;
    /** A size asked of the host that it has not taken a moment later: the window takes the size the
        host holds instead. */
    void followHostSize();
    /** When the last size was asked of the host and not yet seen taken (0: none pending). */
    juce::uint32 sizeRequestedAt = 0;

    /** Attachments of the window's controls. They carry no undo manager: gestureTransactions opens
        their undo transactions under the state lock. A missing parameter leaves the control
        unattached. */
    std::unique_ptr<juce::SliderParameterAttachment> attach (const char* parameterId, juce::Slider&);
    std::unique_ptr<juce::ComboBoxParameterAttachment> attach (const char* parameterId, juce::ComboBox&);
    std::unique_ptr<juce::ButtonParameterAttachment> attach (const char* parameterId, juce::Button&);
    juce::RangedAudioParameter* watchedParameter (const char* parameterId);

    //==============================================================================
    // EditorStepSequence.cpp
    void lockAndResetButtonsFunction();
    void dotsCompo();
    void sequencePanelandTiming();
    void diceFunction();
    void saveFadersToState();
    void loadStepsFromState();
    void loadDotLocksFromState();
    void loadLoopRangeFromState();
    void updateSequenceSize();
    void moveSequenceBack();
    void moveSequenceNext();
    void resetAllControls();

    /** Every step takes the values step (i + offset) mod 64 had, then the state follows. */
    void moveSequence (int offset);
    /** The table and every fader switch between editing levels and editing locks. */
    void setLockMode (bool on);
    /** Writes the loop slider's range into the state as one undo step. */
    void storeLoopRange();

    //==============================================================================
    // EditorControls.cpp
    void filterControlsFunction();
    void dryWetAndBypassFunction();
    void infiniteButtonsFunction();
    void playStopAndTempoStandalone();
    /** The number before infinity one up or down, inside 1 to 64. */
    void stepInfinityNumber (int delta);
    /** Sets an attached slider as one gesture of its parameter, told at once, so that the host
        and the undo history get one whole change, as from a drag. Nothing when the value is there. */
    void setSliderAsOneGesture (const char* parameterId, juce::Slider&, double value);

    //==============================================================================
    // EditorPresets.cpp
    void loadFastPresetButtonsFromState();
    void loadPresetsFromState();

    /** The preset child that a name addresses: the first child after the parameter children whose
        type is the name's stored form. Invalid when there is none. */
    juce::ValueTree findPresetChild (const juce::String& name) const;
    /** Rewrites the bookkeeping of every row and slot, and the preset's own properties. */
    void writePresetBookkeeping();
    void writePresetProperties (const juce::String& name);
    void writeFastPresetStates();
    void writeFastPresetList();
    /** Empties the list and the bar and reads both again from the state tree. */
    void reloadPresetsFromState();

    /** A host replaced the state tree (on any thread): the presets list, the bar, the mapping table
        and the channel box are read again on the message thread, once for any number of
        replacements. */
    void valueTreeRedirected (juce::ValueTree&) override;
    std::atomic<bool> stateReloadPending { false };

    //==============================================================================
    // EditorMidi.cpp
    void settingsPanelFunction();
    /** Fills the mapping table and the channel box from the state tree (writing the default
        mapping first when the state has none); run when the window is built and after every
        replacement of the state. */
    void loadMidiMappingFromState();
    /** The table shows these controller numbers, a number that is no controller's as none;
        nobody is told. */
    void showMapping (const juce::Array<int>& mapping);
    OZMidiCCComponent& midiCCComponentInUse() noexcept;
    /** What the mapping table was last filled with or reported (-1: no controller shown). */
    juce::Array<int> shownMapping;
    void ccPreset (int slot);
    /** Sets a slider with an asynchronous notification, as a hand's move would be reported. */
    static void setSliderFromController (juce::Slider&, float value);

    //==============================================================================
    OZGestureTransactions gestureTransactions { processorRef.undoManager, processorRef.getStateLock() };
    OZClickGesture directionGesture;

    // Clicks and keys for this window (and the program's title bar) that Xlib holds reach it; in a
    // plug-in the host's run loop reads the X connection.
    OZHeldXEvents heldXEvents { processorRef.wrapperType != juce::AudioProcessor::wrapperType_VST3 };

    // The attachments come last, so they go first, before the controls they are attached to.
    std::unique_ptr<juce::SliderParameterAttachment> filterRangeAttachment, resonanceAttachment,
        smootherAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> quantizeAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> sequenceSizeAttachment, dryWetAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> byPassButtonAttachment, infinityButtonAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> numbersBeforeInfinityAttachment, directionAttachment,
        typeOfFilterAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> collapseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvaneAudioProcessorEditor)
};
