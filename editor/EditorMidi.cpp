#include "TorvaneAudioProcessorEditor.h"

#include "processor/StateBlock.h"
#include "processor/StateKeys.h"

namespace
{
/** Controller value scaled in single precision, in the order offset + factor * v / 127, so that
    every value lands where a hand on the control could put it. */
float scaled (int value, float factor, float offset)
{
    return ((float) value - 0.0f) * factor / 127.0f + offset;
}

/** A posted click is dropped by JUCE when the button is gone or disabled by the time it arrives. */
void clickLater (juce::Button& button)
{
    button.triggerClick();
}
} // namespace

void TorvaneAudioProcessorEditor::setSliderFromController (juce::Slider& slider, float value)
{
    slider.setValue ((double) value, juce::sendNotificationAsync);
}

//==============================================================================
void TorvaneAudioProcessorEditor::ccRandomDice()
{
    clickLater (*dice.diceButton);
}

void TorvaneAudioProcessorEditor::ccDirection (int threeState)
{
    directionButtons.slider->setValue (threeState, juce::sendNotificationAsync);
}

void TorvaneAudioProcessorEditor::ccResetSequence()
{
    clickLater (*resetSequenceButton.button);
}

void TorvaneAudioProcessorEditor::ccTypeOfFilter (int threeState)
{
    typeOfFilterButton.slider->setValue (threeState, juce::sendNotificationAsync);
}

void TorvaneAudioProcessorEditor::ccSmoother (int value)
{
    setSliderFromController (*smootherSlider.slider, scaled (value, 1.0f, 0.0f));
}

void TorvaneAudioProcessorEditor::ccFilterRange (int value)
{
    setSliderFromController (*filterRangeSlider.slider, scaled (value, 1.0f, 0.0f));
}

void TorvaneAudioProcessorEditor::ccResonance (int value)
{
    setSliderFromController (*resonanceSlider.slider, scaled (value, 1.0f, 0.0f));
}

void TorvaneAudioProcessorEditor::ccQuantization (int value)
{
    quantizeComboBox.comboBox->setSelectedId ((int) scaled (value, 10.0f, 1.0f), juce::sendNotificationAsync);
}

void TorvaneAudioProcessorEditor::ccSequenceLength (int value)
{
    setSliderFromController (*sequenceLengthControl.slider, scaled (value, 62.0f, 2.0f));
}

void TorvaneAudioProcessorEditor::ccLockSwitch()
{
    clickLater (*lockAndResetButtons.keyButton);
}

void TorvaneAudioProcessorEditor::ccDryWet (int value)
{
    setSliderFromController (*dryWetSlider.slider, scaled (value, 1.0f, 0.0f));
}

void TorvaneAudioProcessorEditor::ccBypassState()
{
    auto& button = *bypassButtons.switchButton;
    button.setToggleState (!button.getToggleState(), juce::sendNotification);
}

void TorvaneAudioProcessorEditor::ccBypassAcross (bool effectOn)
{
    bypassAcrossChanged (effectOn);
}

void TorvaneAudioProcessorEditor::ccInfinitySwitch()
{
    auto& button = *infiniteButtons.infinityToggle;
    button.setToggleState (!button.getToggleState(), juce::sendNotification);
}

void TorvaneAudioProcessorEditor::ccInfinityNumber (int value)
{
    setSliderFromController (*infiniteButtons.slider, scaled (value, 63.0f, 1.0f));
}

void TorvaneAudioProcessorEditor::ccResetAll()
{
    clickLater (*headerPanel.resetButton);
}

void TorvaneAudioProcessorEditor::ccTempo (int value)
{
    setSliderFromController (*headerPanel.tempoSlider, scaled (value, 590.0f, 10.0f));
}

void TorvaneAudioProcessorEditor::ccUndo()
{
    clickLater (*headerPanel.undoButton);
}

void TorvaneAudioProcessorEditor::ccPreset (int slot)
{
    // A slot holding a preset loads it; an empty one makes a new fast preset there.
    auto& numbered = *presetsBottomPanel.numberButtons[(size_t) slot];
    clickLater (numbered.isVisible() ? numbered : *presetsBottomPanel.plusButtons[(size_t) slot]);
}

// clang-format off
void TorvaneAudioProcessorEditor::ccPreset1()  { ccPreset (0); }
void TorvaneAudioProcessorEditor::ccPreset2()  { ccPreset (1); }
void TorvaneAudioProcessorEditor::ccPreset3()  { ccPreset (2); }
void TorvaneAudioProcessorEditor::ccPreset4()  { ccPreset (3); }
void TorvaneAudioProcessorEditor::ccPreset5()  { ccPreset (4); }
void TorvaneAudioProcessorEditor::ccPreset6()  { ccPreset (5); }
void TorvaneAudioProcessorEditor::ccPreset7()  { ccPreset (6); }
void TorvaneAudioProcessorEditor::ccPreset8()  { ccPreset (7); }
void TorvaneAudioProcessorEditor::ccPreset9()  { ccPreset (8); }
void TorvaneAudioProcessorEditor::ccPreset10() { ccPreset (9); }
void TorvaneAudioProcessorEditor::ccPreset11() { ccPreset (10); }
void TorvaneAudioProcessorEditor::ccPreset12() { ccPreset (11); }
void TorvaneAudioProcessorEditor::ccPreset13() { ccPreset (12); }
void TorvaneAudioProcessorEditor::ccPreset14() { ccPreset (13); }
void TorvaneAudioProcessorEditor::ccPreset15() { ccPreset (14); }
void TorvaneAudioProcessorEditor::ccPreset16() { ccPreset (15); }
// clang-format on

//==============================================================================
void TorvaneAudioProcessorEditor::ccMappingChanged (juce::Array<int> mapping)
{
    juce::Array<int> written;
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        auto state = processorRef.parameters.state;

        for (int i = 0; i < mapping.size(); ++i)
        {
            // Only the rows the user changed come from the table. A host may have replaced the state
            // since the table was last filled; the other rows then keep what the state holds.
            const bool changedInTable = i >= shownMapping.size() || mapping[i] != shownMapping[i];
            const int controller = changedInTable
                                       ? mapping[i]
                                       : StateBlock::readInt (state.getProperty (StateKeys::ccStates (i), 0));

            if (i < ccStates.size())
                ccStates.set (i, controller);
            else
                ccStates.add (controller);

            state.setProperty (StateKeys::ccStates (i), controller, nullptr);
            written.add (controller);
        }
    }

    showMapping (written);
}

void TorvaneAudioProcessorEditor::midiChannelChanged (int channelComboId)
{
    const juce::ScopedLock lock (processorRef.getStateLock());
    auto state = processorRef.parameters.state;

    // The box also reports the channel it shows when the window opens: a restored project's
    // channel (text) is then left as it is, so that opening the window changes nothing.
    if (StateBlock::readInt (state.getProperty (StateKeys::channelSelector)) != channelComboId)
        state.setProperty (StateKeys::channelSelector, channelComboId, nullptr);
}

OZMidiCCComponent& TorvaneAudioProcessorEditor::midiCCComponentInUse() noexcept
{
    if (settingsPanel != nullptr)
        return settingsPanel->midiCCComponent;

    return settingsPanelForPlugIn.midiCCComponent;
}

void TorvaneAudioProcessorEditor::settingsPanelFunction()
{
    // The panel in use sits on top of everything, kept out of view by the layout until opened.
    auto& panel = settingsPanelInUse();
    panel.setVisible (true);
    addChildComponent (panel);
    panel.setAlwaysOnTop (true);

    loadMidiMappingFromState();
}

void TorvaneAudioProcessorEditor::loadMidiMappingFromState()
{
    // The defaults written here follow from the state read, and every window writes them again:
    // they are no edit of the project.
    auto& report = processorRef.getStateEditReport();
    juce::Array<int> mapping;
    int channelId = 0;
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        const TorvaneAudioProcessor::StateEditReport::Quiet quiet (report);
        auto state = processorRef.parameters.state;

        // Only a state that never had a mapping gets the defaults: action i on controller i + 1.
        if (!state.hasProperty (StateKeys::ccStates (0)))
        {
            ccStates.clearQuick();

            for (int i = 0; i < numCCFunctions; ++i)
            {
                ccStates.add (i + 1);
                state.setProperty (StateKeys::ccStates (i), i + 1, nullptr);
            }
        }

        // A restored state holds text, read as the audio thread reads it.
        for (int i = 0; i < numCCFunctions; ++i)
            mapping.add (StateBlock::readInt (state.getProperty (StateKeys::ccStates (i), 0)));

        channelId = StateBlock::readInt (state.getProperty (StateKeys::channelSelector, 0));
    }

    showMapping (mapping);

    auto& channel = *midiCCComponentInUse().channelComboBox;
    channel.setSelectedId (channelId, juce::dontSendNotification);

    // No channel, or one no item has: listen to every channel, and say so in the state.
    if (channel.getSelectedId() == 0)
    {
        channel.setSelectedId (1, juce::dontSendNotification);

        const juce::ScopedLock lock (processorRef.getStateLock());
        const TorvaneAudioProcessor::StateEditReport::Quiet quiet (report);
        processorRef.parameters.state.setProperty (StateKeys::channelSelector, 1, nullptr);
    }
}

void TorvaneAudioProcessorEditor::showMapping (const juce::Array<int>& mapping)
{
    // A number that is no controller's (a damaged state) shows as no controller at all, rather
    // than as one the processor does not answer to.
    juce::Array<int> shown;

    for (const auto controller : mapping)
        shown.add (juce::isPositiveAndBelow (controller, 128) ? controller : -1);

    shownMapping = shown;
    auto& midiCC = midiCCComponentInUse();
    bool tableChanges = false;

    for (int i = 0; i < shown.size(); ++i)
    {
        if (i < midiCC.ccForAction.size())
        {
            tableChanges = tableChanges || midiCC.ccForAction[i] != shown[i];
            midiCC.ccForAction.set (i, shown[i]);
        }
        else
        {
            tableChanges = true;
            midiCC.ccForAction.add (shown[i]);
        }
    }

    // An edit in the table reports what the table already shows.
    if (tableChanges)
        midiCC.listBox->updateContent();
}
