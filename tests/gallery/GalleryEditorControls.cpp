// The plug-in window after its filter, mix and infinity controls have been moved away from their
// defaults, one pixel per pixel; and the standalone program's window with its transport playing.

#include "Gallery.h"
#include "editor/TorvaneAudioProcessorEditor.h"

namespace
{
void set (TorvaneAudioProcessor& processor, const char* id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

bool renderEditorControls (const juce::File& folder)
{
    bool ok = true;
    TorvaneAudioProcessor processor;

    // High-pass, a wide range, little resonance, much smoothing, a light mix, the effect off,
    // and infinity on after twelve passes.
    set (processor, ParameterIds::typeOfFilter, 0.0f);
    set (processor, ParameterIds::filterRange, 0.8f);
    set (processor, ParameterIds::resonance, 0.2f);
    set (processor, ParameterIds::smoother, 0.9f);
    set (processor, ParameterIds::dryWet, 0.4f);
    set (processor, ParameterIds::byPassButton, 0.0f);
    set (processor, ParameterIds::infinityButton, 1.0f);
    set (processor, ParameterIds::numbersBeforeInfinity, 12.0f);

    {
        TorvaneAudioProcessorEditor editor (processor);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30); // what the window posts to itself
        ok &= gallery::saveSnapshot (editor, folder.getChildFile ("editor-controls-moved.png"));
    }

    {
        // The standalone program is recognised by its application factory.
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
        TorvaneAudioProcessor standaloneProcessor;
        {
            TorvaneAudioProcessorEditor editor (standaloneProcessor);
            editor.playStopButton.setToggleState (true, juce::sendNotificationSync);
            editor.tempoEntered (140.0f);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
            ok &= gallery::saveSnapshot (editor, folder.getChildFile ("editor-standalone-playing-140.png"));
        }
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

    return ok;
}

const gallery::Registration page { "editor-controls", &renderEditorControls };
} // namespace
