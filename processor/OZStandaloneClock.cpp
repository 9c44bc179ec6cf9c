/*
 * A message-thread timer that adds 0.1 to position on each tick and passes the new position to
 * every listener. Only setTempo starts it, and startClock and stopClock only set the flag.
 */
#include "OZStandaloneClock.h"

OZStandaloneClock::~OZStandaloneClock()
{
    stopTimer();
}

void OZStandaloneClock::timerCallback()
{
    position = position + 0.1f;
    const auto now = position;
    listeners.call ([now] (Listener& l) { l.clockTicked (now); });
}

int OZStandaloneClock::intervalForTempo (float bpm)
{
    // At 120 bpm, 6000 / 120 gives 50 ms per tick, so ten ticks of 0.1 take 500 ms, which is one
    // beat.
    return (int) (6000.0f / bpm);
}

void OZStandaloneClock::setTempo (float bpm)
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
        startTimer (intervalForTempo (bpm));
}

void OZStandaloneClock::startClock()
{
    running = true;
}

void OZStandaloneClock::stopClock()
{
    running = false;
}

void OZStandaloneClock::addListener (Listener* listener)
{
    listeners.add (listener);
}

void OZStandaloneClock::removeListener (Listener* listener)
{
    listeners.remove (listener);
}
