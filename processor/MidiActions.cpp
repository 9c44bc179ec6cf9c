/*
 * Holds one fixed table of the controller actions, each pairing a display name and a Trigger kind
 * with a callback that calls the matching TorvaneAudioProcessor::Listener method, passing on the
 * controller value when the action needs it. An action's index is its position in the table, so
 * get and all see the same order, and the static_assert keeps the table's size equal to the number
 * of actions the state keys know. The table is built once, at static initialisation, and never
 * changes, so callers may keep the references they get.
 */
#include "MidiActions.h"

#include "StateKeys.h"

namespace
{
using Listener = TorvaneAudioProcessor::Listener;

// Shared by the Direction and Type Of Filter entries, so both turn a raw controller value into the
// same three positions through the processor's own conversion.
int threeState (int value)
{
    return TorvaneAudioProcessor::ccValueToThreeState (value);
}

using T = MidiActions::Trigger;

// clang-format off
const std::array<MidiActions::Action, MidiActions::count> actions { {
    { "Random Dice",     T::only127,    [] (Listener& l, int) { l.ccRandomDice(); } },
    { "Direction",       T::anyValue,   [] (Listener& l, int v) { l.ccDirection (threeState (v)); } },
    { "Reset Sequence",  T::only127,    [] (Listener& l, int) { l.ccResetSequence(); } },
    { "Type Of Filter",  T::anyValue,   [] (Listener& l, int v) { l.ccTypeOfFilter (threeState (v)); } },
    { "Smoother",        T::anyValue,   [] (Listener& l, int v) { l.ccSmoother (v); } },
    { "Filter Range",    T::anyValue,   [] (Listener& l, int v) { l.ccFilterRange (v); } },
    { "Resonance",       T::anyValue,   [] (Listener& l, int v) { l.ccResonance (v); } },
    { "Quantization",    T::anyValue,   [] (Listener& l, int v) { l.ccQuantization (v); } },
    { "Sequence Length", T::anyValue,   [] (Listener& l, int v) { l.ccSequenceLength (v); } },
    { "Lock Switch",     T::only127,    [] (Listener& l, int) { l.ccLockSwitch(); } },
    { "Dry/Wet Slider",  T::anyValue,   [] (Listener& l, int v) { l.ccDryWet (v); } },
    { "Bypass State",    T::only127,    [] (Listener& l, int) { l.ccBypassState(); } },
    { "Bypas Across",    T::only127Or0, [] (Listener& l, int v) { l.ccBypassAcross (v == 127); } },
    { "Infinity Switch", T::only127,    [] (Listener& l, int) { l.ccInfinitySwitch(); } },
    { "Infinity Number", T::anyValue,   [] (Listener& l, int v) { l.ccInfinityNumber (v); } },
    { "Reset All",       T::only127,    [] (Listener& l, int) { l.ccResetAll(); } },
    { "Tempo",           T::anyValue,   [] (Listener& l, int v) { l.ccTempo (v); } },
    { "Undo",            T::only127,    [] (Listener& l, int) { l.ccUndo(); } },
    { "Preset 1",        T::only127,    [] (Listener& l, int) { l.ccPreset1(); } },
    { "Preset 2",        T::only127,    [] (Listener& l, int) { l.ccPreset2(); } },
    { "Preset 3",        T::only127,    [] (Listener& l, int) { l.ccPreset3(); } },
    { "Preset 4",        T::only127,    [] (Listener& l, int) { l.ccPreset4(); } },
    { "Preset 5",        T::only127,    [] (Listener& l, int) { l.ccPreset5(); } },
    { "Preset 6",        T::only127,    [] (Listener& l, int) { l.ccPreset6(); } },
    { "Preset 7",        T::only127,    [] (Listener& l, int) { l.ccPreset7(); } },
    { "Preset 8",        T::only127,    [] (Listener& l, int) { l.ccPreset8(); } },
    { "Preset 9",        T::only127,    [] (Listener& l, int) { l.ccPreset9(); } },
    { "Preset 10",       T::only127,    [] (Listener& l, int) { l.ccPreset10(); } },
    { "Preset 11",       T::only127,    [] (Listener& l, int) { l.ccPreset11(); } },
    { "Preset 12",       T::only127,    [] (Listener& l, int) { l.ccPreset12(); } },
    { "Preset 13",       T::only127,    [] (Listener& l, int) { l.ccPreset13(); } },
    { "Preset 14",       T::only127,    [] (Listener& l, int) { l.ccPreset14(); } },
    { "Preset 15",       T::only127,    [] (Listener& l, int) { l.ccPreset15(); } },
    { "Preset 16",       T::only127,    [] (Listener& l, int) { l.ccPreset16(); } },
} };
// clang-format on

static_assert (MidiActions::count == StateKeys::numActions);
} // namespace

// Returns the action at a table position, by reference into the static table.
const MidiActions::Action& MidiActions::get (int index)
{
    // Debug builds stop on an index outside 0 to count - 1.
    jassert (juce::isPositiveAndBelow (index, count));
    // Release builds clamp instead of reading past the array: index -1 gives the first action
    // ("Random Dice"), and index count gives the last one.
    return actions[(size_t) juce::jlimit (0, count - 1, index)];
}

// The whole table in index order, the same entries get returns one at a time.
const std::array<MidiActions::Action, MidiActions::count>& MidiActions::all()
{
    return actions;
}
