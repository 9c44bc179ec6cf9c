#pragma once

#include "TestHelpers.h"
#include "standalone/OZSettingsFileOptions.h"
#include "standalone/OZStandaloneFilterWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace standalone_testing
{
/** A sound card that exists only in the test: it announces a channel count and a block size,
    and the test then calls the holder's callbacks itself, with buffers of its own. */
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (int numInputs, int numOutputs, int bufferSize, double rate = 48000.0)
        : AudioIODevice ("Fake", "Fake")
        , inputs (numInputs)
        , outputs (numOutputs)
        , blockSize (bufferSize)
        , sampleRate (rate)
    {
    }

    juce::StringArray getOutputChannelNames() override { return names (outputs); }
    juce::StringArray getInputChannelNames() override { return names (inputs); }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return bits (outputs); }
    juce::BigInteger getActiveInputChannels() const override { return bits (inputs); }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    static juce::StringArray names (int count)
    {
        juce::StringArray result;

        for (int i = 0; i < count; ++i)
            result.add ("Channel " + juce::String (i + 1));

        return result;
    }

    static juce::BigInteger bits (int count)
    {
        juce::BigInteger result;
        result.setRange (0, count, true);
        return result;
    }

    int inputs, outputs, blockSize;
    double sampleRate;
};

/** One device block: input channels filled with a known signal, output channels with rubbish,
    so that a test sees what the processor made of the input. */
struct DeviceBlock
{
    DeviceBlock (int numInputs, int numOutputs, int numSamples)
        : input (numInputs, numSamples)
        , output (numOutputs, numSamples)
    {
        for (int c = 0; c < numInputs; ++c)
            for (int i = 0; i < numSamples; ++i)
                input.setSample (c, i, 0.25f + 0.5f * (float) c + 0.001f * (float) (i % 100));

        for (int c = 0; c < numOutputs; ++c)
            juce::FloatVectorOperations::fill (output.getWritePointer (c), 7.0f, numSamples);
    }

    void runThrough (juce::AudioIODeviceCallback& callback)
    {
        callback.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), input.getNumChannels(),
                                                   output.getArrayOfWritePointers(), output.getNumChannels(),
                                                   output.getNumSamples(), {});
    }

    bool outputIsSilent() const
    {
        for (int c = 0; c < output.getNumChannels(); ++c)
            if (output.getMagnitude (c, 0, output.getNumSamples()) != 0.0f)
                return false;

        return true;
    }

    /** The processor, with a dry/wet of 0, hands back what it was given. */
    bool outputEchoesInput() const
    {
        for (int c = 0; c < output.getNumChannels(); ++c)
            for (int i = 0; i < output.getNumSamples(); ++i)
                if (std::abs (output.getSample (c, i) - input.getSample (c % input.getNumChannels(), i)) >
                    1.0e-6f)
                    return false;

        return true;
    }

    juce::AudioBuffer<float> input, output;
};

/** A settings file in a folder of its own, in the format the program uses. */
class TemporarySettings
{
public:
    TemporarySettings() { folder.createDirectory(); }

    ~TemporarySettings()
    {
        properties = nullptr;
        folder.deleteRecursively();
    }

    juce::File getFile() const { return folder.getChildFile ("Torvane.settings"); }

    /** Opens (or reopens) the file as the program would. */
    juce::PropertiesFile& open()
    {
        properties = nullptr;

        properties =
            std::make_unique<juce::PropertiesFile> (getFile(), OZSettingsFileOptions::get ("Torvane"));
        return *properties;
    }

    juce::PropertiesFile* get() { return properties.get(); }

private:
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("TorvaneSettings", "") };
    std::unique_ptr<juce::PropertiesFile> properties;
};

/** Makes the process look like the standalone program to JUCE's wrapper-type checks, and back. */
class ScopedStandaloneWrapperType
{
public:
    ScopedStandaloneWrapperType()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType =
            juce::AudioProcessor::wrapperType_Standalone;
    }

    ~ScopedStandaloneWrapperType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }

private:
    juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
};

using testing_helpers::setParameter;

inline float getParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged != nullptr && ranged->paramID == id)
            return ranged->convertFrom0to1 (ranged->getValue());

    ADD_FAILURE() << "no parameter " << id;
    return 0.0f;
}

/** Every parameter sits at its default. */
inline bool hasDefaultParameters (juce::AudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
        if (p->getValue() != p->getDefaultValue())
            return false;

    return true;
}

/** How many of JUCE's assertion failures a text (the captured error stream) reports. */
inline int assertionLines (const std::string& text)
{
    int count = 0;

    for (const auto& line : juce::StringArray::fromLines (juce::String (text)))
        count += line.contains ("JUCE Assertion failure") ? 1 : 0;

    return count;
}

/** Real windows need a display; without one the window tests are skipped. */
inline bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace standalone_testing
