/*
 * Wires the editor's step-sequencer controls (faders, mute dots, lock key, dice, direction,
 * quantize, length, loop range and move buttons) and keeps them in step with the processor's
 * ValueTree state. Edits go out through saveFadersToState and dotsChanged. These write every
 * step's level, lock and mute under the processor's state lock, and each opens a new undo
 * transaction. State comes back in through the load functions, which stateRestored and the
 * undo/redo listener call. Dot locks are not written to state here: after any change that can move
 * or clear a lock, they are reloaded from each step's fader lock key. The sequence length decides
 * how many faders and dots are shown and bounds the loop range slider.
 */
#include "TorvaneAudioProcessorEditor.h"

#include "processor/StateBlock.h"
#include "processor/StateKeys.h"
#include "ui/lookandfeel/OZIcons.h"

namespace
{
/** What a step carries when the sequence is moved as a whole. */
struct StepValues
{
    // These three values are copied from a fader and its dot, so moveSequence can still read every
    // step's old values while it overwrites them.
    float level = 0.0f;
    bool locked = false;
    bool muted = false;
};
} // namespace

//==============================================================================
void TorvaneAudioProcessorEditor::lockAndResetButtonsFunction()
{
    addAndMakeVisible (lockAndResetButtons);
    // Applies the key button's current toggle before its onClick exists, so the faders start in
    // the mode the button already shows.
    setLockMode (lockAndResetButtons.keyButton->getToggleState());
    // Dots take their locks from the stored fader lock keys, not from the faders in the table.
    loadDotLocksFromState();

    lockAndResetButtons.keyButton->onClick = [this]
    { setLockMode (lockAndResetButtons.keyButton->getToggleState()); };

    lockAndResetButtons.resetLockButton->onClick = [this]
    {
        // Faders and dots are unlocked in the components first. Then levels with their now-false
        // locks, and the mutes, are written as two separate undo transactions. The reload reads
        // those false flags back into the dots.
        fadersTable.unlockAllFaders();

        for (auto& dot : dotsComponent.dots)
            dot->locked = false;

        saveFadersToState();
        dotsChanged();
        loadDotLocksFromState();
    };
}

void TorvaneAudioProcessorEditor::setLockMode (bool on)
{
    // Lock mode is held by the table and by each fader, so both are set together.
    fadersTable.lockMode = on;

    for (auto& fader : fadersTable.faders)
        fader->lockMode = on;
}

void TorvaneAudioProcessorEditor::dotsCompo()
{
    dotsComponent.addListener (this);
    addAndMakeVisible (dotsComponent);

    const auto& icons = getIcons();
    resetDotsButton.setImages (icons.resetDotsNormal.get(), nullptr, icons.resetLockDown.get());
    addAndMakeVisible (resetDotsButton);

    resetDotsButton.onClick = [this]
    {
        // resetAllDots changes the components only. dotsChanged is what writes the mutes into the
        // state as a new undo step.
        dotsComponent.resetAllDots();
        dotsChanged();
    };
}

void TorvaneAudioProcessorEditor::sequencePanelandTiming()
{
    addAndMakeVisible (sequenceTableBackground);
    addAndMakeVisible (resetSequenceButton);

    resetSequenceButton.button->onClick = [this]
    {
        // Only unlocked faders are reset. Saving afterwards makes the state and the undo history
        // follow.
        fadersTable.resetUnlockedFaders();
        saveFadersToState();
    };

    directionAttachment = attach (ParameterIds::direction, *directionButtons.slider);
    addAndMakeVisible (directionButtons);
    // The direction parameter is written through a hidden slider, so presses of these three
    // buttons are bracketed as gestures on that parameter.
    directionGesture.watch (processorRef.parameters.getParameter (ParameterIds::direction),
                            { directionButtons.forwardButton.get(), directionButtons.pingPongButton.get(),
                              directionButtons.backwardButton.get() });

    // Turning to forward or backward repeats the step being played once, so the turn happens on
    // that step instead of one step further on.
    directionButtons.backwardButton->onClick = [this]
    {
        // Only a press that leaves the button selected asks the processor to resync.
        if (directionButtons.backwardButton->getToggleState())
            processorRef.resyncNextStep();
    };
    directionButtons.forwardButton->onClick = [this]
    {
        if (directionButtons.forwardButton->getToggleState())
            processorRef.resyncNextStep();
    };

    quantizeAttachment = attach (ParameterIds::quantize, *quantizeComboBox.comboBox);
    addAndMakeVisible (quantizeComboBox);

    addAndMakeVisible (fadersTable);
    fadersTable.addListener (this);

    sequenceSizeAttachment = attach (ParameterIds::sequenceSize, *sequenceLengthControl.slider);
    addAndMakeVisible (sequenceLengthControl);

    addAndMakeVisible (loopRangeSlider);
    loopRangeSlider.addListener (this);

    // Runs before the listener and callbacks below are set, so visible faders, dots and loop
    // bounds match the attached length parameter from the start.
    updateSequenceSize();

    sequenceLengthControl.addListener (this);

    auto& lengthSlider = *sequenceLengthControl.slider;
    lengthSlider.onValueChange = [this] { updateSequenceSize(); };
    // Each value change re-lays out the steps. The loop range reaches the processor only when the
    // drag ends, after updateSequenceSize may have narrowed the loop slider's range.
    lengthSlider.onDragEnd = [this] { storeLoopRange(); };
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

    moveSeqBackButton.onClick = [this] { moveSequenceBack(); };
    moveSeqNextButton.onClick = [this] { moveSequenceNext(); };
}

void TorvaneAudioProcessorEditor::diceFunction()
{
    addAndMakeVisible (dice);

    dice.diceButton->onClick = [this]
    {
        fadersTable.randomiseUnlockedFaders();
        saveFadersToState();
    };
}

//==============================================================================
void TorvaneAudioProcessorEditor::saveFadersToState()
{
    // Held across the whole loop, so another holder of the state lock never sees a half-written
    // sequence.
    const juce::ScopedLock lock (processorRef.getStateLock());
    auto state = processorRef.parameters.state;
    auto* undo = &processorRef.undoManager;

    // Each save is its own transaction, so one undo restores every level and lock written below.
    undo->beginNewTransaction();

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        const auto& fader = *fadersTable.faders[(size_t) i];
        // Every step is written, including steps hidden by the current length. Levels are stored
        // as doubles and locks as bools.
        state.setProperty (StateKeys::fader (i), (double) fader.value, undo);
        state.setProperty (StateKeys::lock (i), fader.locked, undo);
    }
}

void TorvaneAudioProcessorEditor::dotsChanged()
{
    const juce::ScopedLock lock (processorRef.getStateLock());
    auto state = processorRef.parameters.state;
    auto* undo = &processorRef.undoManager;

    undo->beginNewTransaction();

    // Mutes of all steps are written in a fresh transaction, separate from any fader save.
    for (int i = 0; i < StateKeys::numSteps; ++i)
        state.setProperty (StateKeys::dots (i), dotsComponent.dots[(size_t) i]->muted, undo);
}

void TorvaneAudioProcessorEditor::loadStepsFromState()
{
    const juce::ScopedLock lock (processorRef.getStateLock());
    const auto state = processorRef.parameters.state;

    // An undo reloads the sequence once per property it restores: only what differs repaints.
    // A restored state holds text, read as the audio thread reads it.
    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        auto& fader = *fadersTable.faders[(size_t) i];
        const auto level = StateBlock::readLevel (state.getProperty (StateKeys::fader (i)));
        const auto locked = StateBlock::readFlag (state.getProperty (StateKeys::lock (i)));

        // Comparing before assigning limits repaints to steps whose level or lock actually
        // changed.
        if (fader.value != level || fader.locked != locked)
        {
            fader.value = level;
            fader.locked = locked;
            fader.repaint();
        }

        auto& dot = *dotsComponent.dots[(size_t) i];
        const auto muted = StateBlock::readFlag (state.getProperty (StateKeys::dots (i)));

        if (dot.muted != muted)
        {
            dot.muted = muted;
            dot.repaint();
        }
    }
}

void TorvaneAudioProcessorEditor::loadDotLocksFromState()
{
    const juce::ScopedLock lock (processorRef.getStateLock());
    const auto state = processorRef.parameters.state;

    // A dot is locked exactly when its step's stored fader lock is set, because both read the same
    // key.
    for (int i = 0; i < StateKeys::numSteps; ++i)
        dotsComponent.dots[(size_t) i]->locked =
            StateBlock::readFlag (state.getProperty (StateKeys::lock (i)));
}

void TorvaneAudioProcessorEditor::loadLoopRangeFromState()
{
    int first = 0, end = 0;
    {
        // Both fields are read under the lock, but the slider is set only after the lock is
        // released. The asynchronous notification delivers the slider's listener calls later, on
        // the message thread.
        const juce::ScopedLock lock (processorRef.getStateLock());
        first = StateBlock::readLoopField (processorRef.parameters.state, StateKeys::loopRangeMin);
        end = StateBlock::readLoopField (processorRef.parameters.state, StateKeys::loopRangeMax);
    }

    loopRangeSlider.slider->setMinAndMaxValues (first, end, juce::sendNotificationAsync);
}

void TorvaneAudioProcessorEditor::storeLoopRange()
{
    // Sends the slider's whole range to the processor. It runs at drag end of both the loop slider
    // and the length slider.
    processorRef.setLoopRange ((int) loopRangeSlider.slider->getMinValue(),
                               (int) loopRangeSlider.slider->getMaxValue());
}

//==============================================================================
void TorvaneAudioProcessorEditor::updateSequenceSize()
{
    const auto length = (int) sequenceLengthControl.slider->getValue();

    for (auto& fader : fadersTable.faders)
        fader->setVisible (false);

    // jmin keeps a length larger than the fader count from indexing past the end. For example,
    // length 16 shows faders 0 to 15 and leaves the rest hidden.
    for (int i = 0; i < juce::jmin (length, (int) fadersTable.faders.size()); ++i)
        fadersTable.faders[(size_t) i]->setVisible (true);

    fadersTable.numSteps = length;
    fadersTable.resized();

    for (auto& dot : dotsComponent.dots)
        dot->setVisible (false);

    for (int i = 0; i < juce::jmin (length, (int) dotsComponent.dots.size()); ++i)
        dotsComponent.dots[(size_t) i]->setVisible (true);

    dotsComponent.numSteps = length;
    dotsComponent.resized();

    auto& loop = *loopRangeSlider.slider;
    // The loop slider's upper bound follows the length in whole steps. For example, length 16
    // allows loops from loopRangeSlider.minimum up to 16.
    loop.setRange ((double) loopRangeSlider.minimum, (double) length, 1.0);
    loopRangeSlider.loopSliderValueChanged();
    loop.repaint();

    // The active range is read back from the slider after setRange, so the tables use the values
    // the slider holds now rather than the stored loop range.
    fadersTable.setActiveRange ((int) loop.getMinValue(), (int) loop.getMaxValue());
    dotsComponent.setActiveRange ((int) loop.getMinValue(), (int) loop.getMaxValue());
}

void TorvaneAudioProcessorEditor::sequenceSizeChanged()
{
    updateSequenceSize();
}

void TorvaneAudioProcessorEditor::loopRangeChanged (int min, int max)
{
    fadersTable.setActiveRange (min, max);
    dotsComponent.setActiveRange (min, max);
    // During a drag, only the loop fields are updated on each move. The full setLoopRange call
    // waits for loopRangeDragEnded.
    processorRef.setLoopRangeFields (min, max);
}

void TorvaneAudioProcessorEditor::loopRangeDragEnded()
{
    storeLoopRange();
}

void TorvaneAudioProcessorEditor::fadersChanged()
{
    saveFadersToState();
    // A fader edit may toggle a lock, so dot locks are reloaded from what was just saved.
    loadDotLocksFromState();
}

//==============================================================================
void TorvaneAudioProcessorEditor::stepPositionChanged (int step)
{
    // Only the step that loses the mark and the one that gains it repaint.
    for (int i = 0; i < (int) fadersTable.faders.size(); ++i)
    {
        auto& fader = *fadersTable.faders[(size_t) i];
        // A step that matches no index, such as a negative one, clears the mark from every fader.
        const auto current = i == step;

        if (fader.isCurrentStep != current)
        {
            fader.isCurrentStep = current;
            fader.repaint();
        }
    }
}

void TorvaneAudioProcessorEditor::randomStepsGenerated()
{
    // Same path as the dice button: only unlocked faders change, then the sequence is saved as one
    // undo step.
    fadersTable.randomiseUnlockedFaders();
    saveFadersToState();
}

void TorvaneAudioProcessorEditor::stateRestored()
{
    loadStepsFromState();
    // A restored lock must protect its dot as well as its level.
    loadDotLocksFromState();
    loadLoopRangeFromState();
}

//==============================================================================
void TorvaneAudioProcessorEditor::moveSequence (int offset)
{
    // A rotation of all 64 steps, whatever the length and the loop: nothing falls off the end.
    std::array<StepValues, StateKeys::numSteps> before;

    // The snapshot is needed because the next loop overwrites faders that later indices still read
    // from.
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = { fadersTable.faders[i]->value, fadersTable.faders[i]->locked,
                      dotsComponent.dots[i]->muted };

    for (size_t i = 0; i < before.size(); ++i)
    {
        // Adding numSteps keeps the index non-negative for offset -1 before the size_t cast. With
        // offset 1, step i takes old step i+1 and the last step takes old step 0. With offset -1,
        // step 0 takes the old last step.
        const auto& source = before[(i + (size_t) (offset + StateKeys::numSteps)) % before.size()];
        auto& fader = *fadersTable.faders[i];
        auto& dot = *dotsComponent.dots[i];

        fader.value = source.level;
        // Locks travel with their levels, so a locked value stays locked at its new position.
        fader.locked = source.locked;
        fader.repaint();
        dot.muted = source.muted;
        dot.repaint();
    }

    // Faders and mutes are saved as two transactions. Dot locks are then reloaded so each dot's
    // lock follows its moved fader lock.
    saveFadersToState();
    dotsChanged();
    loadDotLocksFromState();
}

void TorvaneAudioProcessorEditor::moveSequenceBack()
{
    // Each step takes the value of the step after it, so the pattern moves one step toward the
    // start.
    moveSequence (1);
}

void TorvaneAudioProcessorEditor::moveSequenceNext()
{
    // Each step takes the value of the step before it, so the pattern moves one step later.
    moveSequence (-1);
}

//==============================================================================
void TorvaneAudioProcessorEditor::resetAllControls()
{
    // The loop range follows 50 ms later: the host hears of the whole reset once, after it.
    auto held = processorRef.getStateEditReport().hold();

    {
        // A host saving on its own thread flushes parameter values through the same undo manager.
        const juce::ScopedLock lock (processorRef.getStateLock());
        processorRef.undoManager.beginNewTransaction();
    }

    // Unlocking first makes resetUnlockedFaders reset every fader.
    fadersTable.unlockAllFaders();
    fadersTable.resetUnlockedFaders();

    // Each control is set with a notification, so its attachment or callback sees the change as if
    // a user had made it.
    dryWetSlider.slider->setValue (1.0, juce::sendNotificationAsync);
    bypassButtons.switchButton->setToggleState (true, juce::sendNotification);
    infiniteButtons.infinityToggle->setToggleState (false, juce::sendNotification);
    infiniteButtons.slider->setValue (1.0, juce::sendNotification);
    directionButtons.slider->setValue (0.0, juce::sendNotification);
    quantizeComboBox.comboBox->setSelectedId (7, juce::sendNotification);
    sequenceLengthControl.slider->setValue (32.0, juce::sendNotification);
    typeOfFilterButton.slider->setValue (2.0, juce::sendNotification);

    for (auto* slider :
         { smootherSlider.slider.get(), filterRangeSlider.slider.get(), resonanceSlider.slider.get() })
        slider->setValue (0.5, juce::sendNotification);

    lockAndResetButtons.keyButton->setToggleState (false, juce::sendNotification);

    // Runs after every control has been set, so the unlocked, reset faders are written once.
    saveFadersToState();

    for (auto& dot : dotsComponent.dots)
        dot->locked = false;

    // Dot locks and mutes are cleared in the components. dotsChanged then writes the mutes.
    for (auto& dot : dotsComponent.dots)
    {
        dot->muted = false;
        dot->repaint();
    }

    dotsChanged();

    // The hold moves into the lambda and lives as long as the lambda does.
    juce::Timer::callAfterDelay (
        50,
        [safe = juce::Component::SafePointer<TorvaneAudioProcessorEditor> (this), held = std::move (held)]
        {
            // The SafePointer becomes null if the editor is deleted during the delay, so a closed
            // window is never touched.
            if (safe == nullptr)
                return;

            auto& loop = *safe->loopRangeSlider.slider;
            // Each thumb is set without nudging the other one. setLoopRange then stores the range
            // in the processor directly.
            loop.setMinValue (0.0, juce::sendNotificationAsync, false);
            loop.setMaxValue (32.0, juce::sendNotificationAsync, false);
            safe->processorRef.setLoopRange (0, 32);
        });
}

//==============================================================================
void TorvaneAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // Undo and redo are the only writers that leave the window behind the tree, and they run on
    // the message thread. Every other writer is the window itself, or a host's restore, which is
    // announced on its own; a host's thread must not touch a component anyway.
    if (!juce::MessageManager::existsAndIsCurrentThread() || !processorRef.undoManager.isPerformingUndoRedo())
        return;

    // Reloading after every undone property is cheap, because loadStepsFromState repaints only the
    // steps that differ.
    loadStepsFromState();
    loadDotLocksFromState();
    loadLoopRangeFromState();
}
