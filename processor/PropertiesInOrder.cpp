#include "PropertiesInOrder.h"

#include <cstddef>
#include <type_traits>

// What reading in place relies on, as far as the compiler can see it: the pair's layout is fixed,
// so that the pair of a value can be found from the value, and a tree's properties are nothing but
// one array of pairs, which keeps its elements side by side.
static_assert (std::is_standard_layout_v<PropertiesInOrder::NamedValue>);
static_assert (sizeof (juce::NamedValueSet) == sizeof (juce::Array<PropertiesInOrder::NamedValue>),
               "a tree's properties are expected in one array of name and value pairs");

PropertiesInOrder::PropertiesInOrder (const juce::ValueTree& treeToRead)
    : tree (treeToRead)
{
    const auto numProperties = tree.getNumProperties();

    if (numProperties == 0)
        return;

    const auto* firstValue = tree.getPropertyPointer (tree.getPropertyName (0));
    const auto* lastValue = tree.getPropertyPointer (tree.getPropertyName (numProperties - 1));

    if (firstValue == nullptr || lastValue == nullptr)
        return;

    const auto* firstPair = reinterpret_cast<const NamedValue*> (reinterpret_cast<const char*> (firstValue) -
                                                                 offsetof (NamedValue, value));

    // The last pair, found by name, lies where counting from the first puts it: the properties
    // are one array in this element, so every index between is read in place. Otherwise (or
    // when a name is there twice and the lookup finds an earlier one) each is looked up by name.
    if (&firstPair[numProperties - 1].value == lastValue)
        first = firstPair;
}
