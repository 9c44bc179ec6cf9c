#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** Loads the built Torvane_64.vst3 through JUCE's own VST3 hosting, as a host would. */
inline std::unique_ptr<juce::AudioPluginInstance> loadTorvane (double sampleRate = 44100.0,
                                                               int blockSize = 512)
{
    const juce::File bundle (juce::File (TORVANE_VST3_BUNDLE).getFullPathName());

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}
