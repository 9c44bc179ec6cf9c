#include "StateBlock.h"

#include <cmath>
#include <limits>
#include <vector>

// The repair of a restored tree: parameter values the parameters can take, and the parameter
// children in front of the presets.

namespace
{
/** Every parameter child says the value its parameter plays, as the float JUCE's parameter
    state reads from it. That state writes the value it plays back into the tree only when a
    restore changes it, so in an instance that already played it any other text would stay, and
    the next save would disagree with what plays (or lack a value another instance's save has):
    - a value that is missing, or that says no finite number (StateBlock::isNumber), is written
      as the parameter's default, which the parameter state then gives it: "nan" and text JUCE's
      reader overflows on would reach the audio thread as a NaN parameter, and text that is no
      number ("abc", "1,5") would play whatever number it begins with, or 0, and stay in the save;
    - any other value is written as the parameter's value nearest to it where it is not that
      already: a value between the parameter's steps (2.5 for an int parameter, 0.330001 for a
      float one in hundredths) lands on a step, one beyond the range of float (-1e39) on an end
      of the range.
    A child of no parameter keeps only a value that says a finite number. */
void keepParameterValuesLegal (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    constexpr auto largestFloat = (double) std::numeric_limits<float>::max();

    for (auto child : tree)
    {
        if (!child.hasType (StateKeys::parameterType))
            continue;

        const auto value = child.getProperty (StateKeys::parameterValue);
        const auto readable = child.hasProperty (StateKeys::parameterValue) && StateBlock::isNumber (value);
        auto* parameter = parameters.getParameter (child.getProperty (StateKeys::parameterId).toString());

        if (parameter == nullptr)
        {
            if (!readable)
                child.removeProperty (StateKeys::parameterValue, nullptr);

            continue;
        }

        if (!readable)
        {
            child.setProperty (StateKeys::parameterValue,
                               parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
            continue;
        }

        // The float the parameter state reads, as it converts it (through double), made only
        // inside the range of float: beyond it the conversion is undefined.
        const auto stored = (double) value;
        const auto asFloat = (float) juce::jlimit (-largestFloat, largestFloat, stored);
        const auto played = parameter->convertFrom0to1 (parameter->convertTo0to1 (asFloat));

        if (std::abs (stored) > largestFloat || asFloat != played)
            child.setProperty (StateKeys::parameterValue, played, nullptr);
    }
}

/** JUCE's parameter state binds a parameter to every child of the root whose "id" names it,
    whatever the child's type, the last one found winning: it then plays that child's value as it
    stands and writes the parameter's value back into it. This processor gives an "id" to its
    parameter children only, so one on any other child (a damaged preset, a misspelt "PARAM") is
    taken off, and each parameter keeps to its own child. */
void keepParameterIdsToParameterChildren (juce::ValueTree& tree,
                                          juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
        if (!child.hasType (StateKeys::parameterType) && child.hasProperty (StateKeys::parameterId) &&
            parameters.getParameter (child.getProperty (StateKeys::parameterId).toString()) != nullptr)
            child.removeProperty (StateKeys::parameterId, nullptr);
}

/** A tree made by this processor always has its parameter children first, and the presets'
    readers expect them there. A block without some of them would otherwise get them appended
    after its presets by the parameter state; here they are added in front, and the values are
    given them afterwards. */
void putParameterChildrenFirst (juce::ValueTree& tree,
                                const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    // Put in order in one pass: moving each to the front would cost the number of children
    // before it, the square of the children for a block that holds them last.
    std::vector<juce::ValueTree> parameterChildren, others;
    bool inOrder = true;

    for (const auto& child : tree)
    {
        if (child.hasType (StateKeys::parameterType))
        {
            inOrder = inOrder && others.empty();
            parameterChildren.push_back (child);
        }
        else
        {
            others.push_back (child);
        }
    }

    if (!inOrder)
    {
        tree.removeAllChildren (nullptr);

        for (const auto* children : { &parameterChildren, &others })
            for (const auto& child : *children)
                tree.appendChild (child, nullptr);
    }

    auto front = (int) parameterChildren.size();

    for (auto* parameter : parameters)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        if (withId == nullptr)
            continue;

        const auto& id = withId->paramID;
        const auto child = tree.getChildWithProperty (StateKeys::parameterId, id);

        if (!child.isValid() || !child.hasType (StateKeys::parameterType))
        {
            juce::ValueTree missing (StateKeys::parameterType);
            missing.setProperty (StateKeys::parameterId, id, nullptr);
            tree.addChild (missing, front++, nullptr);
        }
    }
}
} // namespace

void StateBlock::repair (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    // The parameter children a block lacks are added first, so that they are given values too.
    keepParameterIdsToParameterChildren (tree, parameters);
    putParameterChildrenFirst (tree, parameters.processor.getParameters());
    keepParameterValuesLegal (tree, parameters);
}
