#pragma once

#include <juce_events/juce_events.h>

/** The standalone program's transport: a message-thread timer that advances a musical position
    by a tenth of a beat per tick. The plug-ins own one too, but never start its timer. */
class OZStandaloneClock : public juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void clockTicked (float /*position*/) {}
    };

    OZStandaloneClock() = default;
    ~OZStandaloneClock() override;

    void timerCallback() override;

    /** (Re)starts the timer at one tick per tenth of a beat; does nothing outside the standalone program. */
    void setTempo (float bpm);

    /** The tick interval in whole milliseconds for a tempo: 6000 / bpm, truncated. */
    static int intervalForTempo (float bpm);

    void startClock();
    void stopClock();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    float position = 0.0f; // in beats; grows by 0.1 per tick and is never reset
    bool running = false;  // set by the editor's Play/Stop; only the listener acts on it
    juce::ListenerList<Listener> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZStandaloneClock)
};
