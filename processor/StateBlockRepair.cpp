#include "StateBlock.h"

#include <cmath>
#include <vector>

// The repair of a restored tree: parameter values the parameters can take, and the parameter
// children in front of the presets.

namespace
{
/** A value that JUCE cannot turn into a finite number ("nan", or text its reader overflows on)
    would reach the audio thread as a NaN parameter: without the value, the parameter state gives
    the parameter its default. A finite value between the parameter's steps (2.5 for an int
    parameter, say) lands on the nearest step in the parameter, but the tree would keep the text,
    so the next save would disagree with what plays: it is written back as the parameter's value. */
void keepParameterValuesLegal (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        if (!child.hasType (StateKeys::parameterType) || !child.hasProperty (StateKeys::parameterValue))
            continue;

        const auto value = child.getProperty (StateKeys::parameterValue);

        if (!StateBlock::isFiniteNumber (value))
        {
            child.removeProperty (StateKeys::parameterValue, nullptr);
            continue;
        }

        if (auto* parameter = parameters.getParameter (child.getProperty (StateKeys::parameterId).toString()))
        {
            const auto stored = (float) (double) value;
            const auto legal = parameter->convertFrom0to1 (parameter->convertTo0to1 (stored));

            if (std::abs (legal - stored) > 1.0e-5f * juce::jmax (1.0f, std::abs (stored)))
                child.setProperty (StateKeys::parameterValue, legal, nullptr);
        }
    }
}

/** A tree made by this processor always has its parameter children first, and the presets'
    readers expect them there. A block without some of them would otherwise get them appended
    after its presets by the parameter state; here they are added without a value, which gives
    the default. */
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
    keepParameterValuesLegal (tree, parameters);
    putParameterChildrenFirst (tree, parameters.processor.getParameters());
}
