#include "PropertiesInOrder.h"

#include <cstddef>
#include <type_traits>

static_assert (std::is_standard_layout_v<PropertiesInOrder::NamedValue>);

PropertiesInOrder::PropertiesInOrder (const juce::ValueTree& treeToRead)
    : tree (treeToRead)
{
    if (tree.getNumProperties() > 0)
        if (const auto* firstValue = tree.getPropertyPointer (tree.getPropertyName (0)))
            first = reinterpret_cast<const NamedValue*> (reinterpret_cast<const char*> (firstValue) -
                                                         offsetof (NamedValue, value));
}
