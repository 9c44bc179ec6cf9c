#include "StateBlock.h"

#include <cmath>
#include <limits>

// Reading the values of a restored tree: numbers, flags, levels and the loop range.

namespace
{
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

/** True when the text is one decimal number and nothing else, blanks around it aside: the
    grammar of JUCE's text-to-double reader, taken in full. */
bool isDecimalNumberText (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    int digits = 0;

    for (; p.isDigit(); ++p)
        ++digits;

    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            ++digits;

    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '-' || *p == '+')
            ++p;

        if (!p.isDigit())
            return false;

        while (p.isDigit())
            ++p;
    }

    return p.findEndOfWhitespace().isEmpty();
}
} // namespace

int StateBlock::readLoopField (const juce::ValueTree& tree, const juce::Identifier& key)
{
    // A damaged block's keys (any int) would overflow the sequencer's arithmetic on the range.
    // Keys written by the editor are never outside 0..64; the tree itself keeps what it says.
    return juce::jlimit (0, StateKeys::numSteps, readInt (tree.getProperty (key)));
}

int StateBlock::readInt (const juce::var& value)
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

bool StateBlock::readFlag (const juce::var& value)
{
    if (value.isDouble())
        return isFiniteNumber (value) && (double) value != 0.0;

    if (!value.isString())
        return (bool) value;

    const auto text = value.toString().trim();
    return readInt (value) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}

float StateBlock::readLevel (const juce::var& value)
{
    return isFiniteNumber (value) ? (float) juce::jlimit (0.0, 1.0, (double) value) : 0.0f;
}

bool StateBlock::isFiniteNumber (const juce::var& value)
{
    if (value.isString() && !hasReadableExponent (value.toString()))
        return false;

    return std::isfinite ((double) value);
}

bool StateBlock::isNumber (const juce::var& value)
{
    if (value.isString() && !isDecimalNumberText (value.toString()))
        return false;

    return isFiniteNumber (value);
}
