#include "TorvaneAudioProcessor.h"

#include "StateKeys.h"
#include "TorvaneAudioProcessorPosting.h"

// Step sequencer: the step that plays, from the host's position or the standalone clock, the
// loop range and the random draws of infinity mode.

float TorvaneAudioProcessor::getQuantizeMultiplier (int quantize)
{
    static constexpr float stepsPerQuarter[] = { 0.5f, 0.75f, 1.0f, 1.5f,  2.0f, 3.0f,
                                                 4.0f, 6.0f,  8.0f, 12.0f, 16.0f };
    return stepsPerQuarter[juce::jlimit (1, 11, quantize) - 1];
}

void TorvaneAudioProcessor::clockTicked (float position)
{
    if (!standaloneClock.running)
        return;

    const auto steps = getQuantizeMultiplier ((int) quantizeValue.load()) * position;
    updateStepPosition ((double) steps, true);
}

void TorvaneAudioProcessor::updateStepPosition (double positionInSteps, bool playing)
{
    tick = (int) std::fmod (positionInSteps, 63.0);

    if (playing != wasPlaying)
    {
        const auto first = loopStart.load();
        const auto length = loopEnd.load() - first;

        // An empty range (only a restored state without loop keys makes one) seeds its start.
        nextStep = length == 0 ? first : (int) (std::fmod (positionInSteps, (double) length) + first);
        wasPlaying = playing;
    }

    if (!playing)
        currentStep = -1;

    advanceStep();

    stepPositionToUI (currentStep);

    if (playing)
        checkInfinity (currentStep, loopStart);
}

void TorvaneAudioProcessor::advanceStep()
{
    if (tick == lastTick)
        return;

    const auto mode = directionValue.load();
    const auto first = loopStart.load();
    const auto end = loopEnd.load();

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    if (mode == 0.0f)
    {
        const auto step = nextStep.load();
        currentStep = step;
        nextStep = (step >= end - 1 || step < first) ? first : step + 1;
        pingPongAscending = true;
    }
    else if (mode == 1.0f)
    {
        if (end - first == 1)
        {
            currentStep = first;
        }
        else
        {
            const auto step = nextStep.load();
            currentStep = step;

            if (pingPongAscending)
            {
                nextStep = step + 1;

                if (step >= end - 2)
                    pingPongAscending = false;
                else if (step < first)
                    nextStep = first;
            }
            else
            {
                nextStep = step - 1;

                if (step <= first + 1)
                    pingPongAscending = true;
                else if (step > end)
                    nextStep = end;
            }
        }
    }
    else if (mode == 2.0f)
    {
        const auto step = nextStep.load();
        currentStep = step;
        nextStep = step <= first ? end - 1 : (step > end ? end : step - 1);
        pingPongAscending = false;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    lastTick = tick;
}

void TorvaneAudioProcessor::stepPositionToUI (int step)
{
    if (step == lastStepSentToUI)
        return;

    lastStepSentToUI = step;
    postToListeners ([step] (Listener& l) { l.stepPositionChanged (step); });
}

void TorvaneAudioProcessor::checkInfinity (int step, int loopStartStep)
{
    if ((int) infinityButtonValue.load() == 0 || step == lastInfinityStep)
        return;

    if (step == loopStartStep)
    {
        const auto count = infinityCounter.fetch_add (1);
        const auto passes = juce::jmax (1, (int) numbersBeforeInfinityValue.load());

        if (count % passes == 0)
            generateRandomStepsInfinity();
    }

    lastInfinityStep = step;
}

void TorvaneAudioProcessor::generateRandomStepsInfinity()
{
    // The draw runs on the message thread, where every other writer of the tree and of the
    // undo manager runs, so nothing writes the tree from the audio thread.
    juce::MessageManager::callAsync (
        [self = juce::WeakReference<TorvaneAudioProcessor> (this)]
        {
            if (auto* processor = self.get())
            {
                if (!processor->editorOpen)
                    processor->writeRandomLevels();

                processor->listeners.call ([] (Listener& l) { l.randomStepsGenerated(); });
            }
        });
}

void TorvaneAudioProcessor::writeRandomLevels()
{
    juce::Random random;

    const juce::ScopedLock lock (stateLock);
    undoManager.beginNewTransaction();

    for (int i = 0; i < StateKeys::numSteps; ++i)
        parameters.state.setProperty (StateKeys::fader (i), (double) random.nextFloat(), &undoManager);
}

void TorvaneAudioProcessor::resyncNextStep()
{
    nextStep = currentStep.load();
}

void TorvaneAudioProcessor::setLoopRange (int first, int end)
{
    const juce::ScopedLock lock (stateLock);
    undoManager.beginNewTransaction();
    parameters.state.setProperty (StateKeys::loopRangeMin, first, &undoManager);
    parameters.state.setProperty (StateKeys::loopRangeMax, end, &undoManager);
}

void TorvaneAudioProcessor::setLoopRangeFields (int first, int end)
{
    loopStart = first;
    loopEnd = end;
}
