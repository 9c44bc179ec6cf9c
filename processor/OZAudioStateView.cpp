#include "OZAudioStateView.h"

#include <cmath>
#include <limits>

namespace
{
template <int N>
struct KeyTable
{
    explicit KeyTable (const char* prefix)
    {
        for (int i = 0; i < N; ++i)
            keys[(size_t) i] = juce::Identifier (prefix + juce::String (i));
    }

    /** Index of a key in the table, or -1. Identifiers compare by pointer, so this is cheap. */
    int indexOf (const juce::Identifier& key) const noexcept
    {
        for (int i = 0; i < N; ++i)
            if (keys[(size_t) i] == key)
                return i;

        return -1;
    }

    std::array<juce::Identifier, (size_t) N> keys;
};

const KeyTable<OZAudioStateView::numSteps>& faderKeys()
{
    static const KeyTable<OZAudioStateView::numSteps> table ("fader");
    return table;
}

const KeyTable<OZAudioStateView::numSteps>& lockKeys()
{
    static const KeyTable<OZAudioStateView::numSteps> table ("lock");
    return table;
}

const KeyTable<OZAudioStateView::numSteps>& dotsKeys()
{
    static const KeyTable<OZAudioStateView::numSteps> table ("dots");
    return table;
}

const KeyTable<OZAudioStateView::numActions>& ccKeys()
{
    static const KeyTable<OZAudioStateView::numActions> table ("CCstates");
    return table;
}

bool isStep (int step) noexcept
{
    return juce::isPositiveAndBelow (step, OZAudioStateView::numSteps);
}

/** JUCE's text-to-double reader adds up the exponent's digits in an int; more than nine of them
    (after leading zeros, which it skips) overflow it. */
bool hasReadableExponent (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    while (p.isDigit() || *p == '.')
        ++p;

    if (*p != 'e' && *p != 'E')
        return true;

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    while (*p == '0')
        ++p;

    int digits = 0;

    while (p.isDigit())
    {
        ++p;

        if (++digits > 6)
            return false;
    }

    return true;
}
} // namespace

int OZAudioStateView::readInt (const juce::var& value)
{
    constexpr auto lowest = (juce::int64) std::numeric_limits<int>::min();
    constexpr auto highest = (juce::int64) std::numeric_limits<int>::max();

    if (value.isString())
    {
        // The grammar of String::getIntValue (blanks, an optional "-", digits up to the first
        // other character), but saturating instead of wrapping.
        const auto text = value.toString();
        auto p = text.getCharPointer().findEndOfWhitespace();
        const auto negative = *p == '-';

        if (negative)
            ++p;

        juce::int64 magnitude = 0;

        while (p.isDigit())
            magnitude = juce::jmin (highest + 1, magnitude * 10 + (juce::int64) (p.getAndAdvance() - '0'));

        return (int) juce::jlimit (lowest, highest, negative ? -magnitude : magnitude);
    }

    if (value.isDouble())
    {
        const auto number = (double) value;
        return std::isfinite (number) ? (int) juce::jlimit ((double) lowest, (double) highest, number) : 0;
    }

    if (value.isInt64())
        return (int) juce::jlimit (lowest, highest, (juce::int64) value);

    return (int) value;
}

bool OZAudioStateView::readFlag (const juce::var& value)
{
    if (value.isDouble())
        return isFiniteNumber (value) && (double) value != 0.0;

    if (!value.isString())
        return (bool) value;

    const auto text = value.toString().trim();
    return readInt (value) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}

float OZAudioStateView::readLevel (const juce::var& value)
{
    return isFiniteNumber (value) ? (float) juce::jlimit (0.0, 1.0, (double) value) : 0.0f;
}

bool OZAudioStateView::isFiniteNumber (const juce::var& value)
{
    if (value.isString() && !hasReadableExponent (value.toString()))
        return false;

    return std::isfinite ((double) value);
}

const juce::Identifier OZAudioStateView::channelSelectorKey { "comboChannelChangeSelector" };

const juce::Identifier& OZAudioStateView::faderKey (int step)
{
    return faderKeys().keys[(size_t) step];
}

const juce::Identifier& OZAudioStateView::lockKey (int step)
{
    return lockKeys().keys[(size_t) step];
}

const juce::Identifier& OZAudioStateView::dotsKey (int step)
{
    return dotsKeys().keys[(size_t) step];
}

const juce::Identifier& OZAudioStateView::ccStateKey (int actionIndex)
{
    return ccKeys().keys[(size_t) actionIndex];
}

OZAudioStateView::OZAudioStateView (juce::ValueTree& stateToWatch)
    : state (stateToWatch)
{
    refreshAll();
    state.addListener (this);
}

OZAudioStateView::~OZAudioStateView()
{
    state.removeListener (this);
}

float OZAudioStateView::getFader (int step) const noexcept
{
    return isStep (step) ? faders[(size_t) step].load (std::memory_order_relaxed) : 0.0f;
}

bool OZAudioStateView::getDot (int step) const noexcept
{
    return isStep (step) && dots[(size_t) step].load (std::memory_order_relaxed);
}

int OZAudioStateView::getControllerForAction (int actionIndex) const noexcept
{
    return juce::isPositiveAndBelow (actionIndex, numActions)
               ? controllers[(size_t) actionIndex].load (std::memory_order_relaxed)
               : 0;
}

void OZAudioStateView::refreshAll()
{
    for (int i = 0; i < numSteps; ++i)
    {
        faders[(size_t) i].store (readLevel (state.getProperty (faderKey (i))), std::memory_order_relaxed);
        dots[(size_t) i].store (readFlag (state.getProperty (dotsKey (i))), std::memory_order_relaxed);
    }

    for (int i = 0; i < numActions; ++i)
        controllers[(size_t) i].store (readInt (state.getProperty (ccStateKey (i))),
                                       std::memory_order_relaxed);

    channelSelector.store (readInt (state.getProperty (channelSelectorKey)), std::memory_order_relaxed);
}

void OZAudioStateView::refreshProperty (const juce::Identifier& property)
{
    if (property == channelSelectorKey)
    {
        channelSelector.store (readInt (state.getProperty (property)), std::memory_order_relaxed);
        return;
    }

    if (const auto i = faderKeys().indexOf (property); i >= 0)
        faders[(size_t) i].store (readLevel (state.getProperty (property)), std::memory_order_relaxed);
    else if (const auto d = dotsKeys().indexOf (property); d >= 0)
        dots[(size_t) d].store (readFlag (state.getProperty (property)), std::memory_order_relaxed);
    else if (const auto c = ccKeys().indexOf (property); c >= 0)
        controllers[(size_t) c].store (readInt (state.getProperty (property)), std::memory_order_relaxed);
}

void OZAudioStateView::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Changes inside children (the parameters, the presets) are not ours.
    if (tree == state)
        refreshProperty (property);
}

void OZAudioStateView::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree == state)
        refreshAll();
}
