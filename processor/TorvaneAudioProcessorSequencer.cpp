#include "TorvaneAudioProcessor.h"

#include "StateKeys.h"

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

namespace
{
/** The remainder of a division rounded towards minus infinity: always in 0 <= r < divisor. A
    position before 0 (a count-in, a pre-roll) then continues the sequence the way positions
    after 0 do, instead of giving negative ticks and steps. For positions from 0 on this is the
    plain remainder. */
double wrapPosition (double position, double divisor)
{
    const auto remainder = std::fmod (position, divisor);
    return remainder < 0.0 ? remainder + divisor : remainder;
}

/** No tick has this value, so the next update always advances. */
constexpr int noTick = -1;
} // namespace

void TorvaneAudioProcessor::updateStepPosition (double positionInSteps, bool playing)
{
    tick = (int) wrapPosition (positionInSteps, 63.0);

    if (playing != wasPlaying)
    {
        const auto first = loopStart.load (std::memory_order_relaxed);
        const auto length = loopEnd.load (std::memory_order_relaxed) - first;

        // An empty range (only a restored state without loop keys makes one) seeds its start.
        const auto seed = length <= 0 ? juce::jlimit (0, StateKeys::numSteps - 1, first)
                                      : (int) wrapPosition (positionInSteps, (double) length) + first;
        nextStep.store (seed, std::memory_order_relaxed);
        wasPlaying = playing;

        // The step of the position where the transport starts plays at once. Hosts process
        // blocks while stopped, and the stopped blocks have already used up the tick of the start
        // position: without this the first playing tick would keep the stopped transport's -1
        // and every step would sound one step late.
        if (playing)
            lastTick = noTick;
    }

    if (!playing)
        currentStep.store (-1, std::memory_order_relaxed);

    advanceStep();

    stepPositionToUI (currentStep.load (std::memory_order_relaxed));

    if (playing)
        checkInfinity (currentStep.load (std::memory_order_relaxed),
                       loopStart.load (std::memory_order_relaxed));
}

void TorvaneAudioProcessor::advanceStep()
{
    if (tick == lastTick)
        return;

    // Only this thread writes the step fields here; the editor may write nextStep, loopStart and
    // loopEnd meanwhile, each a word of its own with no order between them.
    constexpr auto relaxed = std::memory_order_relaxed;
    const auto mode = directionValue.load (relaxed);
    const auto first = loopStart.load (relaxed);
    const auto end = loopEnd.load (relaxed);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    if (mode == 0.0f)
    {
        const auto step = nextStep.load (relaxed);
        currentStep.store (step, relaxed);
        nextStep.store ((step >= end - 1 || step < first) ? first : step + 1, relaxed);
        pingPongAscending = true;
    }
    else if (mode == 1.0f)
    {
        if (end - first == 1)
        {
            currentStep.store (first, relaxed);
        }
        else
        {
            const auto step = nextStep.load (relaxed);
            currentStep.store (step, relaxed);

            // A turn that falls on an end of the range (a start seeded at the last step while
            // ascending, a restart at the first step while descending, a change of direction
            // there) turns back into the range instead of stepping past its end.
            if (pingPongAscending)
            {
                nextStep.store (step == end - 1 ? step - 1 : step + 1, relaxed);

                if (step >= end - 2)
                    pingPongAscending = false;
                else if (step < first)
                    nextStep.store (first, relaxed);
            }
            else
            {
                nextStep.store (step == first ? step + 1 : step - 1, relaxed);

                if (step <= first + 1)
                    pingPongAscending = true;
                else if (step > end)
                    nextStep.store (end, relaxed);
            }
        }
    }
    else if (mode == 2.0f)
    {
        const auto step = nextStep.load (relaxed);
        currentStep.store (step, relaxed);
        nextStep.store (step <= first ? end - 1 : (step > end ? end : step - 1), relaxed);
        pingPongAscending = false;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    lastTick = tick;
}

void TorvaneAudioProcessor::stepPositionToUI (int step)
{
    if (step == lastStepSentToUI)
        return;

    // Only the latest step matters to the listeners: a step not yet delivered is replaced, so the
    // steps never crowd the queue however long the message thread stalls.
    notifications.postLatest (step);
    lastStepSentToUI = step;
}

void TorvaneAudioProcessor::checkInfinity (int step, int loopStartStep)
{
    if ((int) infinityButtonValue.load() == 0 || step == lastInfinityStep)
        return;

    if (step == loopStartStep)
    {
        const auto count = infinityCounter.fetch_add (1, std::memory_order_relaxed);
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
    postNotification (randomStepsNotice);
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
