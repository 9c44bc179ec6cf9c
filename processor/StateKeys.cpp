/*
 * Gives the state tree's keys: the fixed ones as named identifiers, and the indexed ones as a
 * prefix followed by the index in decimal, built once per prefix into tables. Each accessor
 * returns a reference into its table, so callers may keep it. The index lookups search those same
 * tables and answer -1 for a key outside them. List rows have no bound, so their keys are built on
 * every call instead.
 */
#include "StateKeys.h"

#include <array>

namespace
{
// N identifiers, "prefix0" through "prefix" followed by N-1, in index order, so a key's position
// is its index.
template <int N>
struct KeyTable
{
    explicit KeyTable (const char* prefix)
    {
        for (int i = 0; i < N; ++i)
            keys[(size_t) i] = juce::Identifier (prefix + juce::String (i));
    }

    const juce::Identifier& operator[] (int index) const
    {
        // An index out of range asserts in debug builds; release builds clamp it, so fader(64)
        // gives "fader63" and fader(-1) gives "fader0".
        jassert (juce::isPositiveAndBelow (index, N));
        return keys[(size_t) juce::jlimit (0, N - 1, index)];
    }

    // A linear search over N keys; a key of another table, or one past the end such as "fader64",
    // gives -1.
    int indexOf (const juce::Identifier& key) const noexcept
    {
        for (int i = 0; i < N; ++i)
            if (keys[(size_t) i] == key)
                return i;

        return -1;
    }

    std::array<juce::Identifier, (size_t) N> keys;
};

using StepKeys = KeyTable<StateKeys::numSteps>;
using ActionKeys = KeyTable<StateKeys::numActions>;
using SlotKeys = KeyTable<StateKeys::numFastPresets>;

const StepKeys& faderKeys()
{
    // Built on the first call only, and the language makes that one construction even when threads
    // call at once.
    static const StepKeys table ("fader");
    return table;
}

const StepKeys& lockKeys()
{
    static const StepKeys table ("lock");
    return table;
}

const StepKeys& dotsKeys()
{
    static const StepKeys table ("dots");
    return table;
}

const ActionKeys& ccKeys()
{
    static const ActionKeys table ("CCstates");
    return table;
}

const SlotKeys& fastStateKeys()
{
    static const SlotKeys table ("fastPresetState");
    return table;
}

const SlotKeys& fastNameKeys()
{
    static const SlotKeys table ("fastPresetNameAssigned");
    return table;
}

const SlotKeys& fastSelectedKeys()
{
    static const SlotKeys table ("fastPresetIsSelected");
    return table;
}
} // namespace

const juce::Identifier StateKeys::treeType { "PARAMETERS" };
const juce::Identifier StateKeys::parameterType { "PARAM" };
const juce::Identifier StateKeys::parameterId { "id" };
const juce::Identifier StateKeys::parameterValue { "value" };

const juce::Identifier StateKeys::loopRangeMin { "LoopRangeMin" };
const juce::Identifier StateKeys::loopRangeMax { "LoopRangeMax" };
const juce::Identifier StateKeys::channelSelector { "comboChannelChangeSelector" };
const juce::Identifier StateKeys::fastPresetCount { "ComboBoxFastArraySize" };

const juce::Identifier StateKeys::Preset::byPass { "byPass" };
const juce::Identifier StateKeys::Preset::infinity { "infinity" };
const juce::Identifier StateKeys::Preset::loopMin { "loopMin" };
const juce::Identifier StateKeys::Preset::loopMax { "loopMax" };

const juce::Identifier& StateKeys::fader (int step)
{
    return faderKeys()[step];
}

const juce::Identifier& StateKeys::lock (int step)
{
    return lockKeys()[step];
}

const juce::Identifier& StateKeys::dots (int step)
{
    return dotsKeys()[step];
}

const juce::Identifier& StateKeys::ccStates (int actionIndex)
{
    return ccKeys()[actionIndex];
}

const juce::Identifier& StateKeys::fastPresetState (int slot)
{
    return fastStateKeys()[slot];
}

const juce::Identifier& StateKeys::fastPresetNameAssigned (int slot)
{
    return fastNameKeys()[slot];
}

const juce::Identifier& StateKeys::fastPresetIsSelected (int slot)
{
    return fastSelectedKeys()[slot];
}

juce::Identifier StateKeys::fastPresetList (int row)
{
    // Returned by value, unlike the table keys: row 3 gives "FastPresetList3", for any row.
    return juce::Identifier ("FastPresetList" + juce::String (row));
}

int StateKeys::faderIndex (const juce::Identifier& key) noexcept
{
    return faderKeys().indexOf (key);
}

int StateKeys::dotsIndex (const juce::Identifier& key) noexcept
{
    return dotsKeys().indexOf (key);
}

int StateKeys::ccStatesIndex (const juce::Identifier& key) noexcept
{
    return ccKeys().indexOf (key);
}
