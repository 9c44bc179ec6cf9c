#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** The built bundle folder, Torvane_64.vst3. */
inline juce::File torvaneBundle()
{
    return juce::File (juce::File (TORVANE_VST3_BUNDLE).getFullPathName());
}

/** What JUCE's VST3 hosting is given: the bundle folder on Linux; on Windows JUCE 7.0.5 opens
    the module file inside the bundle directly, as hosts that scan for single-file modules do. */
inline juce::File torvaneModuleForHosting()
{
#if JUCE_WINDOWS
    return torvaneBundle().getChildFile ("Contents/x86_64-win/Torvane_64.vst3");
#else
    return torvaneBundle();
#endif
}

/** Loads the built Torvane_64.vst3 through JUCE's own VST3 hosting, as a host would. */
inline std::unique_ptr<juce::AudioPluginInstance> loadTorvane (double sampleRate = 44100.0,
                                                               int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, torvaneModuleForHosting().getFullPathName());

    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}
