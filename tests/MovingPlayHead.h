#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A host transport at a fixed tempo whose position moves with the samples processed: the
    caller adds each block's length to `samples`. With `moving` off it holds `startPpq`. */
struct MovingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setTimeInSamples (samples);
        info.setPpqPosition (startPpq + (moving ? (double) samples / sampleRate * bpm / 60.0 : 0.0));
        return info;
    }

    double bpm = 120.0, sampleRate = 44100.0, startPpq = 0.0;
    juce::int64 samples = 0;
    bool playing = true, moving = true;
};
