#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <memory>

namespace juce
{

/** The standalone program's audio side: owns the processor, the audio and MIDI devices and the
    player that runs the processor from the device callback. Restores the device setup, the
    input-mute choice and the processor state from the settings and stores them again at quit.

    While the input is muted the processor is handed silence instead of the sound card's input,
    so that a microphone near the speakers cannot feed back. */
class OZStandalonePluginHolder
    : public AudioIODeviceCallback
    , public Value::Listener
{
public:
    /** The settings are not owned and may be null; then nothing is loaded or stored. */
    explicit OZStandalonePluginHolder (PropertySet* settingsToUse);
    ~OZStandalonePluginHolder() override;

    //==============================================================================
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples,
                                           const AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (AudioIODevice* device) override;
    void audioDeviceStopped() override;

    virtual void createPlugin();
    virtual void deletePlugin();

    //==============================================================================
    /** The holder of the program's main window; null outside the standalone program and before
        the main window is on the desktop. */
    static OZStandalonePluginHolder* getInstance();

    void startPlaying();
    void stopPlaying();

    void savePluginState();
    void reloadPluginState();
    void saveAudioDeviceState();
    void reloadAudioDeviceState (bool enableAudioInput);

    void valueChanged (Value& value) override;

    //==============================================================================
    PropertySet* settings = nullptr;
    std::unique_ptr<AudioProcessor> processor;
    AudioDeviceManager deviceManager;
    AudioProcessorPlayer player;
    bool processorHasPotentialFeedbackLoop = true;
    Value shouldMuteInput { var (true) };
    std::atomic<bool> muteInput { true };
    AudioBuffer<float> emptyBuffer;

    /** The settings hold a "filterState" text that did not restore (it does not decode, or the
        processor refused the block): the processor kept its defaults, and the next save would
        write them over that text. */
    bool storedStateRefused = false;

private:
    void init (bool enableAudioInput);

    /** The running device's outputs the player plays on: its first two (one on a mono device). */
    int outputsPlayed = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZStandalonePluginHolder)
};

} // namespace juce
