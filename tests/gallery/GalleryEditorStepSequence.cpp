// The plug-in window with a sequence drawn in it, one pixel per pixel: levels along a wave, a few
// locked steps, a few dotted ones, the loop over steps 4 to 20 of 32 and step 9 playing; once
// with lock mode on.

#include "Gallery.h"
#include "editor/TorvaneAudioProcessorEditor.h"
#include "processor/StateKeys.h"

#include <cmath>

namespace
{
bool renderStepSequence (const juce::File& folder)
{
    TorvaneAudioProcessor processor;

    {
        const juce::ScopedLock lock (processor.getStateLock());
        auto state = processor.parameters.state;

        for (int i = 0; i < StateKeys::numSteps; ++i)
        {
            const auto level = 0.5 + 0.45 * std::sin (juce::MathConstants<double>::twoPi * i / 16.0);
            state.setProperty (StateKeys::fader (i), level, nullptr);
            state.setProperty (StateKeys::lock (i), i == 2 || i == 10 || i == 11 || i == 24, nullptr);
            state.setProperty (StateKeys::dots (i), i == 6 || i == 11 || i == 14 || i == 27, nullptr);
        }

        state.setProperty (StateKeys::loopRangeMin, 4, nullptr);
        state.setProperty (StateKeys::loopRangeMax, 20, nullptr);
    }

    bool ok = true;
    TorvaneAudioProcessorEditor editor (processor);

    // The loop slider reports its values asynchronously; the window is told at once here.
    editor.loopRangeChanged (4, 20);
    editor.stepPositionChanged (9);
    ok &= gallery::saveSnapshot (editor, folder.getChildFile ("editor-step-sequence.png"));

    editor.lockAndResetButtons.keyButton->setToggleState (true, juce::dontSendNotification);
    editor.lockAndResetButtons.keyButton->onClick();
    ok &= gallery::saveSnapshot (editor, folder.getChildFile ("editor-step-sequence-lock-mode.png"));

    return ok;
}

const gallery::Registration page { "editor-step-sequence", &renderStepSequence };
} // namespace
