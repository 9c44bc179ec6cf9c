#pragma once

#include "TorvaneAudioProcessor.h"

#include <array>

/** The 34 functions that a MIDI controller can drive, in the order of their mapping keys
    ("CCstates" followed by the index) and of the mapping table's rows.

    Each action has the name the mapping table shows, the controller values that trigger it and
    the listener callback it raises with the argument the value gives. The processor matches
    controller messages against this table and the mapping table lists it, so the two cannot
    disagree. */
struct MidiActions
{
    /** Which controller values trigger an action. */
    enum class Trigger
    {
        only127,
        anyValue,
        only127Or0 // 127 raises "on", 0 raises "off", 1..126 raise nothing
    };

    struct Action
    {
        const char* name;
        Trigger trigger;

        /** Calls the action's callback on a listener with the argument the value gives. */
        void (*raise) (TorvaneAudioProcessor::Listener&, int value);

        bool triggersOn (int value) const noexcept
        {
            switch (trigger)
            {
                case Trigger::anyValue:
                    return true;
                case Trigger::only127Or0:
                    return value == 127 || value == 0;
                case Trigger::only127:
                    break;
            }

            return value == 127;
        }
    };

    static constexpr int count = 34;
    static constexpr int randomDice = 0;

    /** Action i, 0 <= i < count. */
    static const Action& get (int index);

    static const std::array<Action, count>& all();
};
