#include "OZStandalonePluginHolder.h"

#include "OZStandaloneFilterWindow.h"
#include "processor/TorvaneAudioProcessor.h"

namespace juce
{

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
    settings->setValue ("filterState", data.toBase64Encoding());
}

void OZStandalonePluginHolder::reloadPluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    MemoryBlock data;

    if (data.fromBase64Encoding (settings->getValue ("filterState")) && data.getSize() > 0)
        processor->setStateInformation (data.getData(), (int) data.getSize());
}

void OZStandalonePluginHolder::saveAudioDeviceState()
{
    if (settings == nullptr)
        return;

    const auto xml = deviceManager.createStateXml();
    settings->setValue ("audioSetup", xml.get());
    settings->setValue ("shouldMuteInput", (bool) shouldMuteInput.getValue());
}

void OZStandalonePluginHolder::reloadAudioDeviceState (bool enableAudioInput)
{
    std::unique_ptr<XmlElement> savedState;

    if (settings != nullptr)
    {
        savedState = settings->getXmlValue ("audioSetup");
        shouldMuteInput.setValue (settings->getBoolValue ("shouldMuteInput", true));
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

    player.audioDeviceAboutToStart (device);
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void OZStandalonePluginHolder::audioDeviceStopped()
{
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
}

} // namespace juce
