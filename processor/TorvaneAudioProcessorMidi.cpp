#include "TorvaneAudioProcessor.h"

#include "MidiActions.h"

// MIDI controller input: the channel filter and the controller actions.

void TorvaneAudioProcessor::handleIncomingMidi (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        if (metadata.numBytes <= 0)
            continue;

        // The channel filter works on the status byte: making a juce::MidiMessage of a long
        // system-exclusive event would allocate on the audio thread, and only controller
        // messages can ever act.
        const auto status = metadata.data[0];
        const auto channel = (status & 0xf0) == 0xf0 ? 0 : (status & 0x0f) + 1;
        const auto selector = audioStateView.getChannelSelector();

        // Channel messages report 1..16 and system messages 0, so only selector 1 lets those pass.
        // The selector comes from a state as it was saved (any int): the sum is taken on the channel.
        if ((selector == 1 || selector == channel + 1) && (status & 0xf0) == 0xb0)
            CCMessagesToUI (metadata.getMessage());
    }
}

int TorvaneAudioProcessor::ccValueToThreeState (int value)
{
    return value <= 41 ? 0 : (value <= 84 ? 1 : 2);
}

void TorvaneAudioProcessor::CCMessagesToUI (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();

    if (message.getRawDataSize() < 3 || (data[0] & 0xf0) != 0xb0)
        return;

    const int number = data[1];
    const int value = data[2];

    for (int i = 0; i < MidiActions::count; ++i)
    {
        if (audioStateView.getControllerForAction (i) != number || !MidiActions::get (i).triggersOn (value))
            continue;

        if (i == MidiActions::randomDice && !editorOpen)
            generateRandomStepsInfinity();
        else if (editorOpen)
            raiseAction (i, value);
    }
}

void TorvaneAudioProcessor::raiseAction (int actionIndex, int value)
{
    postNotification (midiActionNotice, actionIndex, value);
}
