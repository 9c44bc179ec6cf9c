#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace juce
{
/** Lets GoogleTest show a list of recorded calls as text when a comparison fails. */
inline void PrintTo (const StringArray& strings, std::ostream* os)
{
    *os << "{ " << strings.joinIntoString (", ").toStdString() << " }";
}
} // namespace juce
