/*
 * Connects the editor's filter, dry/wet, bypass, infinity and standalone play/tempo controls to
 * the processor. Most controls are bound to a parameter with attach and then made visible. The
 * filter-type buttons and the infinity step buttons set their slider through
 * setSliderAsOneGesture, so each click reaches the host as one begin/end gesture. Bypass, stereo
 * input, the infinity counter and the standalone clock are written straight to processor members,
 * not through parameters.
 */
#include "TorvaneAudioProcessorEditor.h"

#include "ui/lookandfeel/OZIcons.h"

void TorvaneAudioProcessorEditor::filterControlsFunction()
{
    typeOfFilterAttachment = attach (ParameterIds::typeOfFilter, *typeOfFilterButton.slider);
    addAndMakeVisible (typeOfFilterButton);

    // A click on a type is one whole change for the host and for UNDO.
    const std::pair<juce::Button*, double> types[] { { typeOfFilterButton.hpButton.get(), 0.0 },
                                                     { typeOfFilterButton.bpButton.get(), 1.0 },
                                                     { typeOfFilterButton.lpButton.get(), 2.0 } };

    // The init-capture copies each button's value (0, 1 or 2), because a structured binding cannot
    // be captured by name before C++20.
    for (const auto& [button, type] : types)
        button->onClick = [this, value = type]
        { setSliderAsOneGesture (ParameterIds::typeOfFilter, *typeOfFilterButton.slider, value); };

    filterRangeAttachment = attach (ParameterIds::filterRange, *filterRangeSlider.slider);
    addAndMakeVisible (filterRangeSlider);

    resonanceAttachment = attach (ParameterIds::resonance, *resonanceSlider.slider);
    addAndMakeVisible (resonanceSlider);

    smootherAttachment = attach (ParameterIds::smoother, *smootherSlider.slider);
    addAndMakeVisible (smootherSlider);
}

void TorvaneAudioProcessorEditor::dryWetAndBypassFunction()
{
    // Listening before the switch is attached: the attachment's first update reaches the sound.
    bypassButtons.addListener (this);

    dryWetAttachment = attach (ParameterIds::dryWet, *dryWetSlider.slider);
    addAndMakeVisible (dryWetSlider);
    addAndMakeVisible (wetImage);

    byPassButtonAttachment = attach (ParameterIds::byPassButton, *bypassButtons.switchButton);
    addAndMakeVisible (bypassButtons);

    // The attachment tells only when it moves the switch; a window that opens with the switch off
    // shows it off, and the sound agrees with what it shows.
    bypassAcrossChanged (bypassButtons.switchButton->getToggleState());
}

void TorvaneAudioProcessorEditor::infiniteButtonsFunction()
{
    infinityButtonAttachment = attach (ParameterIds::infinityButton, *infiniteButtons.infinityToggle);
    numbersBeforeInfinityAttachment = attach (ParameterIds::numbersBeforeInfinity, *infiniteButtons.slider);
    addAndMakeVisible (infiniteButtons);

    const auto& icons = getIcons();
    decButton.setImages (icons.moveBackNormal.get(), nullptr, icons.moveBackDown.get());
    intButton.setImages (icons.moveNextNormal.get(), nullptr, icons.moveNextDown.get());
    addAndMakeVisible (decButton);
    addAndMakeVisible (intButton);

    decButton.onClick = [this] { stepInfinityNumber (-1); };
    intButton.onClick = [this] { stepInfinityNumber (1); };

    // Every state change while the toggle is on restarts the count, so switching infinity on
    // draws a new sequence at the next loop start.
    auto& toggle = *infiniteButtons.infinityToggle;
    // The toggle is captured by reference, so this handler reads the toggle's current state each
    // time it fires.
    toggle.onStateChange = [this, &toggle]
    {
        if (toggle.getToggleState())
            processorRef.infinityCounter = 0;
    };
}

void TorvaneAudioProcessorEditor::stepInfinityNumber (int delta)
{
    // This keeps the number between 1 and 64. For example, 1 with -1 returns unchanged, 2 with -1
    // becomes 1, and 64 with +1 returns unchanged.
    const auto n = infiniteButtons.number;

    if ((delta < 0 && n < 2) || (delta > 0 && n >= 64))
        return;

    // The number is stored before the slider moves, so the next click steps from the new value
    // even if the parameter is missing and the slider does not move.
    infiniteButtons.number = n + delta;
    setSliderAsOneGesture (ParameterIds::numbersBeforeInfinity, *infiniteButtons.slider,
                           (double) (n + delta));
}

void TorvaneAudioProcessorEditor::setSliderAsOneGesture (const char* parameterId, juce::Slider& slider,
                                                         double value)
{
    auto* parameter = processorRef.parameters.getParameter (parameterId);

    // Clicking the value already shown sends the host no empty gesture.
    if (parameter == nullptr || slider.getValue() == value)
        return;

    parameter->beginChangeGesture();
    // Synchronous notification lets the attachment write the parameter while the gesture is still
    // open. An asynchronous update would arrive after endChangeGesture.
    slider.setValue (value, juce::sendNotificationSync);
    parameter->endChangeGesture();
}

void TorvaneAudioProcessorEditor::playStopAndTempoStandalone()
{
    addAndMakeVisible (playLabel);
    playLabel.setText ("Play", juce::sendNotification);

    const auto& icons = getIcons();
    playStopButton.setImages (icons.play.get(), nullptr, nullptr, nullptr, icons.stop.get());
    playStopButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (playStopButton);
    playStopButton.setClickingTogglesState (true);
    playStopButton.setToggleState (false, juce::dontSendNotification);

    playStopButton.onClick = [this]
    {
        auto& clock = processorRef.standaloneClock;

        // The toggle has already flipped when onClick runs. A click that starts the clock sets the
        // label to "Stop", the action the next click will take.
        if (playStopButton.getToggleState())
        {
            clock.startClock();
            playLabel.setText ("Stop", juce::dontSendNotification);
        }
        else
        {
            clock.stopClock();
            playLabel.setText ("Play", juce::dontSendNotification);
        }
    };

    // Only this handler moves the standalone clock's tempo, and it also refreshes the header's
    // tempo text.
    headerPanel.tempoSlider->onValueChange = [this]
    {
        processorRef.standaloneClock.setTempo ((float) headerPanel.tempoSlider->getValue());
        headerPanel.updateTempoLabel();
    };
}

//==============================================================================
void TorvaneAudioProcessorEditor::bypassAcrossChanged (bool effectOn)
{
    // The bypass state lives in a processor field, not in a parameter, so the switch's attachment
    // alone does not change the sound.
    processorRef.effectEnabled = effectOn;
}

void TorvaneAudioProcessorEditor::stereoModeChanged (bool isStereo)
{
    processorRef.stereoInput = isStereo;
}

void TorvaneAudioProcessorEditor::tempoEntered (float bpm)
{
    // sendNotification runs the tempo slider's onValueChange, which updates both the clock and the
    // tempo label.
    headerPanel.tempoSlider->setValue ((double) bpm, juce::sendNotification);
}
