#pragma once

#include <juce_core/juce_core.h>

/** The listener bookkeeping every component shares: a plain juce::Array of pointers it does not
    own, appended to unless null or already there, and walked from the last entry to the first.

    Before each call the index is compared with the array's current size, so a listener may remove
    itself (or others) during its callback: the walk then goes on from the new last entry and
    stops once the array is empty. */
namespace OZListenerWalk
{
template <typename ListenerType>
void add (juce::Array<ListenerType*>& listeners, ListenerType* listener)
{
    if (listener != nullptr && !listeners.contains (listener))
        listeners.add (listener);
}

template <typename ListenerType>
void remove (juce::Array<ListenerType*>& listeners, ListenerType* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

template <typename ListenerType, typename Callback>
void callLastToFirst (const juce::Array<ListenerType*>& listeners, Callback&& callback)
{
    for (int i = listeners.size(); i > 0;)
    {
        --i;

        if (i >= listeners.size())
        {
            i = listeners.size() - 1;

            if (i < 0)
                break;
        }

        callback (*listeners.getUnchecked (i));
    }
}
} // namespace OZListenerWalk
