#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A host transport at a fixed tempo whose position moves with the samples processed: the
    caller adds each block's length to `samples`. */
struct MovingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / sampleRate * bpm / 60.0);
        return info;
    }

    double bpm = 120.0, sampleRate = 44100.0;
    juce::int64 samples = 0;
    bool playing = true;
};
