#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The property of a tree at an index, found in constant time.

    A tree gives its values by name only, each looked up from its first property, which would
    cost the square of an element's properties; a root holds one per row the presets list ever
    had, as many as there were presets. A tree keeps its properties as an array of name and
    value pairs, in order, so the pair at an index lies that many pairs past the first. That is
    checked once per element (the last pair, found by name, lies where counting from the first
    puts it) and at compile time (the property set is nothing but its array); a pair is then
    taken from there when its name is the index's name, and looked up by name otherwise. */
class PropertiesInOrder
{
public:
    using NamedValue = juce::NamedValueSet::NamedValue;

    explicit PropertiesInOrder (const juce::ValueTree& treeToRead);

    /** True when the properties are read where the tree keeps them, not looked up by name. */
    bool readsInPlace() const { return first != nullptr; }

    /** The value of the property at an index, whose name is given. */
    const juce::var& value (int index, const juce::Identifier& name) const
    {
        if (first != nullptr && first[index].name == name)
            return first[index].value;

        return tree.getProperty (name);
    }

private:
    const juce::ValueTree& tree;
    const NamedValue* first = nullptr;
};
