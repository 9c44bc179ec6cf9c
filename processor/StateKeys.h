#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The names under which the state tree keeps everything it saves.

    The tree's root holds one "PARAM" child per parameter, then one child per preset, and as
    properties the per-step data, the loop range, the MIDI mapping and channel, and the
    fast-preset bookkeeping. A key made of a prefix and an index is the prefix followed by the
    index in decimal ("fader" 0 is "fader0"). Saved states from every earlier version use these
    exact spellings, so none of them may change. */
struct StateKeys
{
    static constexpr int numSteps = 64;
    static constexpr int numActions = 34;
    static constexpr int numFastPresets = 16;

    /** The keys the root holds at most besides the "FastPresetList" entries (one per row of the
        presets list): a level, a lock and a dot per step, the loop range, the controller of each
        action, the channel, the fast-preset count, and three keys per fast-preset slot. */
    static constexpr int numRootKeys = 3 * numSteps + 2 + numActions + 2 + 3 * numFastPresets;

    /** The keys a preset holds at most: a level, a lock and a dot per step, the controller of each
        action, the channel, and 13 controls (nine parameter values, byPass, infinity, loopMin and
        loopMax). */
    static constexpr int numPresetKeys = 3 * numSteps + numActions + 1 + 13;

    // The tree and its parameter children (written by JUCE's parameter state).
    static const juce::Identifier treeType;       // "PARAMETERS", also the saved XML's root tag
    static const juce::Identifier parameterType;  // "PARAM"
    static const juce::Identifier parameterId;    // "id"
    static const juce::Identifier parameterValue; // "value"

    // Root properties.
    static const juce::Identifier loopRangeMin;    // int, first step of the loop
    static const juce::Identifier loopRangeMax;    // int, end of the loop, exclusive
    static const juce::Identifier channelSelector; // int, 1 any channel, 2..17 channels 1..16
    static const juce::Identifier fastPresetCount; // int, number of "FastPresetList" entries that count

    /** Per step, 0..63: level (double 0..1), lock and dot (bool). */
    static const juce::Identifier& fader (int step);
    static const juce::Identifier& lock (int step);
    static const juce::Identifier& dots (int step);

    /** Controller number (int 0..127) mapped to MIDI action 0..33. */
    static const juce::Identifier& ccStates (int actionIndex);

    /** Fast-preset bookkeeping: per slot 0..15, and per row of the presets list (any row). */
    static const juce::Identifier& fastPresetState (int slot);
    static const juce::Identifier& fastPresetNameAssigned (int slot);
    static const juce::Identifier& fastPresetIsSelected (int slot);
    static juce::Identifier fastPresetList (int row);

    /** Which step or action a per-step or mapping key names, or -1 when it names none. Identifiers
        compare by pointer, so these are cheap enough for a tree listener. */
    static int faderIndex (const juce::Identifier& key) noexcept;
    static int dotsIndex (const juce::Identifier& key) noexcept;
    static int ccStatesIndex (const juce::Identifier& key) noexcept;

    /** Keys of a preset child that are no parameter ids (the others are, see ParameterIds). */
    struct Preset
    {
        static const juce::Identifier byPass;   // bool
        static const juce::Identifier infinity; // bool
        static const juce::Identifier loopMin;  // double
        static const juce::Identifier loopMax;  // double
    };
};
