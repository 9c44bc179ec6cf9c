// Makes and reads the "filterState" text of the standalone settings file for the end-to-end
// test, through the processor itself, so the script never needs to know the state format.
//
//   StandaloneStateTool encode id=value...   prints the state, with those parameters set, as text
//   StandaloneStateTool decode <text> id...  prints "id=value" for each parameter after a restore

#include "processor/TorvaneAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged != nullptr && ranged->paramID == id)
            return ranged;

    std::cerr << "unknown parameter " << id << "\n";
    return nullptr;
}

int encode (const juce::StringArray& assignments)
{
    TorvaneAudioProcessor processor;

    for (const auto& assignment : assignments)
    {
        auto* parameter = findParameter (processor, assignment.upToFirstOccurrenceOf ("=", false, false));

        if (parameter == nullptr)
            return 2;

        const auto value = assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    std::cout << state.toBase64Encoding() << "\n";
    return 0;
}

int decode (const juce::String& text, const juce::StringArray& ids)
{
    juce::MemoryBlock state;

    if (!state.fromBase64Encoding (text) || state.isEmpty())
    {
        std::cerr << "not a state text\n";
        return 1;
    }

    TorvaneAudioProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());

    for (const auto& id : ids)
    {
        auto* parameter = findParameter (processor, id);

        if (parameter == nullptr)
            return 2;

        std::cout << id << "=" << juce::String (parameter->convertFrom0to1 (parameter->getValue()), 2)
                  << "\n";
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceGui;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (args.size() >= 1 && args[0] == "encode")
        return encode ({ args.begin() + 1, args.size() - 1 });

    if (args.size() >= 2 && args[0] == "decode")
        return decode (args[1], { args.begin() + 2, args.size() - 2 });

    std::cerr << "usage: StandaloneStateTool encode id=value... | decode <text> id...\n";
    return 2;
}
