#include "TorvaneAudioProcessorEditor.h"

#include "ui/lookandfeel/OZIcons.h"

//==============================================================================
void TorvaneAudioProcessorEditor::lockAndResetButtonsFunction()
{
    addAndMakeVisible (lockAndResetButtons);
}

void TorvaneAudioProcessorEditor::dotsCompo()
{
    dotsComponent.addListener (this);
    addAndMakeVisible (dotsComponent);

    const auto& icons = getIcons();
    resetDotsButton.setImages (icons.resetDotsNormal.get(), nullptr, icons.resetLockDown.get());
    addAndMakeVisible (resetDotsButton);
}

void TorvaneAudioProcessorEditor::sequencePanelandTiming()
{
    addAndMakeVisible (sequenceTableBackground);
    addAndMakeVisible (resetSequenceButton);

    directionAttachment = attach (ParameterIds::direction, *directionButtons.slider);
    addAndMakeVisible (directionButtons);

    quantizeAttachment = attach (ParameterIds::quantize, *quantizeComboBox.comboBox);
    addAndMakeVisible (quantizeComboBox);

    addAndMakeVisible (fadersTable);
    fadersTable.addListener (this);

    sequenceSizeAttachment = attach (ParameterIds::sequenceSize, *sequenceLengthControl.slider);
    addAndMakeVisible (sequenceLengthControl);

    addAndMakeVisible (loopRangeSlider);
    loopRangeSlider.addListener (this);

    sequenceLengthControl.addListener (this);
}

void TorvaneAudioProcessorEditor::moveSeqBackNext()
{
    addAndMakeVisible (moveBackBackground);
    addAndMakeVisible (moveNextBackground);

    const auto& icons = getIcons();
    moveSeqBackButton.setImages (icons.moveBackNormal.get(), nullptr, icons.moveBackDown.get());
    moveSeqBackButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (moveSeqBackButton);

    moveSeqNextButton.setImages (icons.moveNextNormal.get(), nullptr, icons.moveNextDown.get());
    moveSeqNextButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (moveSeqNextButton);
}

void TorvaneAudioProcessorEditor::diceFunction()
{
    addAndMakeVisible (dice);
}

//==============================================================================
void TorvaneAudioProcessorEditor::loadStepsFromState() {}

void TorvaneAudioProcessorEditor::loadLoopRangeFromState() {}

void TorvaneAudioProcessorEditor::resetAllControls() {}

//==============================================================================
void TorvaneAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handleTreeChangeOnMessageThread();
        return;
    }

    // A host's save or restore on its own thread: the window may be in the middle of anything, so
    // the change is only noted here and looked at on the message thread. The reload takes no
    // arguments, so one pass serves any number of changes.
    if (!treeChangePending.exchange (true))
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<TorvaneAudioProcessorEditor> (this)]
            {
                if (safe != nullptr)
                {
                    safe->treeChangePending = false;
                    safe->handleTreeChangeOnMessageThread();
                }
            });
}

void TorvaneAudioProcessorEditor::handleTreeChangeOnMessageThread() {}
