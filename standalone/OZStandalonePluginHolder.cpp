#include "OZStandalonePluginHolder.h"

#include "OZSettingsFileFormat.h"
#include "OZStandaloneFilterWindow.h"
#include "processor/TorvaneAudioProcessor.h"

namespace juce
{

namespace
{
/** The processor's widest layout: a stereo pair in, a stereo pair out. */
constexpr int maxChannelsPlayed = 2;

/** The running device as the player is shown it: its first two active outputs, and no more
    active inputs than outputs (two at most, as the processor's buses are mono or stereo, in and
    out alike). The player sizes the processor's buses from a device's active channels: shown a
    card of 8 or 32 channels, it would ask the processor for 8 or 32, which it cannot take, and
    play the inputs beyond the pair through to the outputs beyond it. The player only reads a
    device's rate, block size and active channels; the rest is the running device's own, and a
    view is never opened or started. */
class DeviceAsPlayed final : public AudioIODevice
{
public:
    explicit DeviceAsPlayed (AudioIODevice& deviceToShow)
        : AudioIODevice (deviceToShow.getName(), deviceToShow.getTypeName())
        , device (deviceToShow)
    {
        const auto outputs =
            jmin (maxChannelsPlayed, device.getActiveOutputChannels().countNumberOfSetBits());
        activeOutputs = firstBitsOf (device.getActiveOutputChannels(), outputs);
        activeInputs = firstBitsOf (device.getActiveInputChannels(), outputs);
    }

    StringArray getOutputChannelNames() override { return device.getOutputChannelNames(); }
    StringArray getInputChannelNames() override { return device.getInputChannelNames(); }
    Array<double> getAvailableSampleRates() override { return device.getAvailableSampleRates(); }
    Array<int> getAvailableBufferSizes() override { return device.getAvailableBufferSizes(); }
    int getDefaultBufferSize() override { return device.getDefaultBufferSize(); }
    String open (const BigInteger&, const BigInteger&, double, int) override { return "a view only"; }
    void close() override {}
    bool isOpen() override { return device.isOpen(); }
    void start (AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return device.isPlaying(); }
    String getLastError() override { return device.getLastError(); }
    int getCurrentBufferSizeSamples() override { return device.getCurrentBufferSizeSamples(); }
    double getCurrentSampleRate() override { return device.getCurrentSampleRate(); }
    int getCurrentBitDepth() override { return device.getCurrentBitDepth(); }
    BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return device.getOutputLatencyInSamples(); }
    int getInputLatencyInSamples() override { return device.getInputLatencyInSamples(); }

private:
    static BigInteger firstBitsOf (const BigInteger& channels, int count)
    {
        BigInteger result;

        for (auto bit = channels.findNextSetBit (0); bit >= 0 && result.countNumberOfSetBits() < count;
             bit = channels.findNextSetBit (bit + 1))
            result.setBit (bit);

        return result;
    }

    AudioIODevice& device;
    BigInteger activeOutputs, activeInputs;
};

/** Decodes the saved state's text ("<size>.<base64>", as MemoryBlock writes it). JUCE's own decoder
    first allocates whatever size the text names: a damaged settings file naming a negative or a
    huge size would end the program at its start (std::bad_alloc) or take gigabytes. Only a plain
    size that the characters after the dot can hold is decoded. */
bool decodeSavedState (const String& text, MemoryBlock& data)
{
    const auto dot = text.indexOfChar ('.');

    if (dot <= 0 || dot > 10 || !text.substring (0, dot).containsOnly ("0123456789"))
        return false;

    const auto size = text.substring (0, dot).getLargeIntValue();
    const auto encodedBytes = (int64) (text.length() - dot - 1) * 3 / 4;

    return size > 0 && size <= encodedBytes && data.fromBase64Encoding (text);
}
} // namespace

OZStandalonePluginHolder::OZStandalonePluginHolder (PropertySet* settingsToUse)
    : settings (settingsToUse)
{
    shouldMuteInput.addListener (this);

    createPlugin();
    init (processor->getMainBusNumInputChannels() > 0);
}

OZStandalonePluginHolder::~OZStandalonePluginHolder()
{
    deletePlugin();
    saveAudioDeviceState();

    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (this);
    shouldMuteInput.removeListener (this);
}

void OZStandalonePluginHolder::init (bool enableAudioInput)
{
    deviceManager.addAudioCallback (this);
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    reloadAudioDeviceState (enableAudioInput);
    reloadPluginState();
    startPlaying();
}

//==============================================================================
void OZStandalonePluginHolder::createPlugin()
{
    // The holder makes the processor itself rather than through createPluginFilter, so it has
    // to tell JUCE which wrapper the new processor belongs to.
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Standalone);
    processor = std::make_unique<TorvaneAudioProcessor>();
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Undefined);

    processor->disableNonMainBuses();
    processor->setRateAndBufferSizeDetails (44100, 512);

    processorHasPotentialFeedbackLoop =
        processor->getMainBusNumInputChannels() > 0 && processor->getMainBusNumOutputChannels() > 0;
}

void OZStandalonePluginHolder::deletePlugin()
{
    stopPlaying();
    processor = nullptr;
}

OZStandalonePluginHolder* OZStandalonePluginHolder::getInstance()
{
    if (PluginHostType::getPluginLoadedAs() != AudioProcessor::wrapperType_Standalone)
        return nullptr;

    auto& desktop = Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<OZStandaloneFilterWindow*> (desktop.getComponent (i)))
            return window->getPluginHolder();

    return nullptr;
}

void OZStandalonePluginHolder::startPlaying()
{
    player.setProcessor (processor.get());
}

void OZStandalonePluginHolder::stopPlaying()
{
    player.setProcessor (nullptr);
}

//==============================================================================
void OZStandalonePluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    MemoryBlock data;
    processor->getStateInformation (data);
    settings->setValue (OZSettingsFileFormat::filterState, data.toBase64Encoding());
}

void OZStandalonePluginHolder::reloadPluginState()
{
    storedStateRefused = false;

    if (settings == nullptr || processor == nullptr)
        return;

    const auto text = settings->getValue (OZSettingsFileFormat::filterState);
    MemoryBlock data;

    if (!decodeSavedState (text, data))
    {
        storedStateRefused = text.isNotEmpty();
        return;
    }

    // The processor takes a state by putting the tree it read in place of its own, and leaves
    // its tree alone when it refuses one.
    auto* torvane = dynamic_cast<TorvaneAudioProcessor*> (processor.get());
    const auto treeBefore = torvane != nullptr ? torvane->parameters.state : ValueTree();

    processor->setStateInformation (data.getData(), (int) data.getSize());

    storedStateRefused = torvane != nullptr && torvane->parameters.state == treeBefore;
}

void OZStandalonePluginHolder::saveAudioDeviceState()
{
    if (settings == nullptr)
        return;

    const auto xml = deviceManager.createStateXml();
    settings->setValue (OZSettingsFileFormat::audioSetup, xml.get());
    settings->setValue (OZSettingsFileFormat::shouldMuteInput, (bool) shouldMuteInput.getValue());
}

void OZStandalonePluginHolder::reloadAudioDeviceState (bool enableAudioInput)
{
    std::unique_ptr<XmlElement> savedState;

    if (settings != nullptr)
    {
        savedState = settings->getXmlValue (OZSettingsFileFormat::audioSetup);
        shouldMuteInput.setValue (settings->getBoolValue (OZSettingsFileFormat::shouldMuteInput, true));
        muteInput = (bool) shouldMuteInput.getValue();
    }

    // AudioDeviceManager falls back to the default devices when the saved setup is unusable
    // (another root tag, devices that are gone); with no device at all it simply runs none.
    deviceManager.initialise (enableAudioInput ? processor->getMainBusNumInputChannels() : 0,
                              processor->getMainBusNumOutputChannels(), savedState.get(), true);
}

void OZStandalonePluginHolder::valueChanged (Value& value)
{
    muteInput = (bool) value.getValue();
}

//==============================================================================
void OZStandalonePluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                                 int numInputChannels,
                                                                 float* const* outputChannelData,
                                                                 int numOutputChannels, int numSamples,
                                                                 const AudioIODeviceCallbackContext& context)
{
    // The processor plays on the device's first outputs, as many as the player was prepared for
    // (the stereo pair), and takes the first inputs; the outputs beyond carry silence.
    if (outputsPlayed == 0 || numOutputChannels < outputsPlayed)
    {
        // No output to play into (the player was not started), or fewer outputs than the device
        // announced, past which the player would write.
        for (int c = 0; c < numOutputChannels; ++c)
            FloatVectorOperations::clear (outputChannelData[c], numSamples);

        return;
    }

    for (int c = outputsPlayed; c < numOutputChannels; ++c)
        FloatVectorOperations::clear (outputChannelData[c], numSamples);

    numOutputChannels = outputsPlayed;
    numInputChannels = jmin (numInputChannels, maxChannelsPlayed);

    if (muteInput.load (std::memory_order_relaxed))
    {
        const auto fitsSilence =
            numInputChannels <= emptyBuffer.getNumChannels() && numSamples <= emptyBuffer.getNumSamples();

        if (fitsSilence)
        {
            emptyBuffer.clear();
            inputChannelData = emptyBuffer.getArrayOfReadPointers();
        }
        else
        {
            // The device broke its promise about block size or channel count. Rather than
            // reading past the silent substitute (or allocating here), hand the player no input
            // channels at all: it then gives the processor zeroed inputs, which is the same
            // silence.
            inputChannelData = nullptr;
            numInputChannels = 0;
        }
    }

    player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData,
                                             numOutputChannels, numSamples, context);
}

void OZStandalonePluginHolder::audioDeviceAboutToStart (AudioIODevice* device)
{
    emptyBuffer.setSize (device->getActiveInputChannels().countNumberOfSetBits(),
                         device->getCurrentBufferSizeSamples());
    emptyBuffer.clear();

    DeviceAsPlayed asPlayed (*device);
    outputsPlayed = asPlayed.getActiveOutputChannels().countNumberOfSetBits();

    // A device without outputs (an input chosen, no output) has nothing to play into, and the
    // processor has no layout without outputs to be prepared for: the player is left stopped.
    if (outputsPlayed > 0)
        player.audioDeviceAboutToStart (&asPlayed);

    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void OZStandalonePluginHolder::audioDeviceStopped()
{
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
    outputsPlayed = 0;
}

} // namespace juce
