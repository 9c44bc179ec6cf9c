#include "TorvaneAudioProcessorEditor.h"

#include "ui/lookandfeel/OZIcons.h"

void TorvaneAudioProcessorEditor::filterControlsFunction()
{
    typeOfFilterAttachment = attach (ParameterIds::typeOfFilter, *typeOfFilterButton.slider);
    addAndMakeVisible (typeOfFilterButton);

    filterRangeAttachment = attach (ParameterIds::filterRange, *filterRangeSlider.slider);
    addAndMakeVisible (filterRangeSlider);

    resonanceAttachment = attach (ParameterIds::resonance, *resonanceSlider.slider);
    addAndMakeVisible (resonanceSlider);

    smootherAttachment = attach (ParameterIds::smoother, *smootherSlider.slider);
    addAndMakeVisible (smootherSlider);
}

void TorvaneAudioProcessorEditor::dryWetAndBypassFunction()
{
    bypassButtons.addListener (this);

    dryWetAttachment = attach (ParameterIds::dryWet, *dryWetSlider.slider);
    addAndMakeVisible (dryWetSlider);
    addAndMakeVisible (wetImage);

    byPassButtonAttachment = attach (ParameterIds::byPassButton, *bypassButtons.switchButton);
    addAndMakeVisible (bypassButtons);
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
}
