// Makes and reads the "filterState" text of the standalone settings file for the end-to-end
// test, through the processor itself, so the script never needs to know the state format.
//
//   StandaloneStateTool encode id=value...   prints the state, with those parameters set, as text
//   StandaloneStateTool full <presets>       prints a state with every key of the tree set and
//                                             that many presets (steps, locks, dots, loop range,
//                                             MIDI mapping, fast slots) as text
//   StandaloneStateTool decode <text> id...  prints "id=value" for each parameter after a restore
//   StandaloneStateTool steps <text> key...   prints "key=value" for each property of the restored
//                                             state tree ("fader5", "dots5", "LoopRangeMax"...)
//   StandaloneStateTool where target...       prints "x y", the editor-relative place of each
//                                             target on the program's window at its first size:
//                                             fader:<step>:<level>, dot:<step>,
//                                             loop:<value>, dice, key, moveNext, moveBack,
//                                             lengthDown, lengthUp, resetSequence, undo, reset,
//                                             tempo (opens the tempo panel), overlay (a place
//                                             the open tempo panel leaves to the overlay), logo
//                                             (opens the About panel)

#include "StateTestData.h"
#include "editor/TorvaneAudioProcessorEditor.h"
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

int full (int numPresets)
{
    TorvaneAudioProcessor processor;
    state_test_data::setEveryKey (processor);

    juce::StringArray names;

    for (int i = 0; i < numPresets; ++i)
        names.add ("Preset " + juce::String (i + 1));

    state_test_data::addPresets (processor, names);
    std::cout << state_test_data::saveState (processor).toBase64Encoding() << "\n";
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
int steps (const juce::String& text, const juce::StringArray& keys)
{
    juce::MemoryBlock state;

    if (!state.fromBase64Encoding (text) || state.isEmpty())
    {
        std::cerr << "not a state text\n";
        return 1;
    }

    TorvaneAudioProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());

    for (const auto& key : keys)
    {
        const auto value = processor.parameters.state.getProperty (juce::Identifier (key));
        // A restored tree holds the saved text: levels are shown with two decimals, flags and ints
        // as they are.
        std::cout << key << "="
                  << (key.startsWith ("fader") ? juce::String ((double) value, 2) : value.toString()) << "\n";
    }

    return 0;
}

/** The centre of a component, or a point in it, in the editor's coordinates. */
juce::Point<int> inEditor (juce::Component& editor, juce::Component& target, juce::Point<int> local)
{
    return editor.getLocalPoint (&target, local);
}

int where (const juce::StringArray& targets)
{
    // The window's editor is the standalone program's: its header has the program's controls.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    int result = 0;
    {
        TorvaneAudioProcessor processor;
        TorvaneAudioProcessorEditor editor (processor);

        for (const auto& target : targets)
        {
            const auto parts = juce::StringArray::fromTokens (target, ":", {});
            const auto name = parts[0];
            const auto centreOf = [&] (juce::Component& c)
            { return inEditor (editor, c, c.getLocalBounds().getCentre()); };

            juce::Point<int> p;

            if (name == "fader" && parts.size() == 3)
            {
                auto& fader =
                    *editor.fadersTable.faders[(size_t) juce::jlimit (0, 63, parts[1].getIntValue())];
                const auto level = juce::jlimit (0.0, 1.0, parts[2].getDoubleValue());
                p = inEditor (editor, fader,
                              { fader.getWidth() / 2, juce::roundToInt ((1.0 - level) * fader.getHeight()) });
            }
            else if (name == "dot" && parts.size() == 2)
                p = centreOf (
                    *editor.dotsComponent.dots[(size_t) juce::jlimit (0, 63, parts[1].getIntValue())]);
            else if (name == "loop" && parts.size() == 2)
            {
                auto& loop = *editor.loopRangeSlider.slider;
                p = inEditor (editor, loop,
                              { juce::roundToInt (loop.getPositionOfValue (parts[1].getDoubleValue())),
                                loop.getHeight() / 2 });
            }
            else if (name == "dice")
                p = centreOf (*editor.dice.diceButton);
            else if (name == "key")
                p = centreOf (*editor.lockAndResetButtons.keyButton);
            else if (name == "moveNext")
                p = centreOf (editor.moveSeqNextButton);
            else if (name == "moveBack")
                p = centreOf (editor.moveSeqBackButton);
            else if (name == "lengthDown")
                p = centreOf (*editor.sequenceLengthControl.decrementButton->button);
            else if (name == "lengthUp")
                p = centreOf (*editor.sequenceLengthControl.incrementButton->button);
            else if (name == "resetSequence")
                p = centreOf (*editor.resetSequenceButton.button);
            else if (name == "undo")
                p = centreOf (*editor.headerPanel.undoButton);
            else if (name == "reset")
                p = centreOf (*editor.headerPanel.resetButton);
            else if (name == "tempo")
                p = centreOf (*editor.headerPanel.tempoLabelButton);
            else if (name == "logo")
                p = centreOf (*editor.headerPanel.logoButton);
            else if (name == "overlay")
                p = { editor.getWidth() / 10, editor.getHeight() * 3 / 4 };
            else
            {
                std::cerr << "unknown target " << target << "\n";
                result = 2;
                break;
            }

            std::cout << p.x << " " << p.y << "\n";
        }
    }
    juce::JUCEApplicationBase::createInstance = nullptr;
    return result;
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

    if (args.size() == 2 && args[0] == "full")
        return full (args[1].getIntValue());

    if (args.size() >= 2 && args[0] == "decode")
        return decode (args[1], { args.begin() + 2, args.size() - 2 });

    if (args.size() >= 2 && args[0] == "steps")
        return steps (args[1], { args.begin() + 2, args.size() - 2 });

    if (args.size() >= 1 && args[0] == "where")
        return where ({ args.begin() + 1, args.size() - 1 });

    std::cerr << "usage: StandaloneStateTool encode id=value... | full <presets> | decode <text> id... | "
                 "steps <text> key... | "
                 "where target...\n";
    return 2;
}
