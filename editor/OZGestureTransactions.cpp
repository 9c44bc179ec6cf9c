#include "OZGestureTransactions.h"

OZGestureTransactions::OZGestureTransactions (juce::UndoManager& um, juce::CriticalSection& lock)
    : undoManager (um)
    , stateLock (lock)
{
}

OZGestureTransactions::~OZGestureTransactions()
{
    for (auto* parameter : watched)
        parameter->removeListener (this);
}

void OZGestureTransactions::watch (juce::AudioProcessorParameter& parameter)
{
    if (watched.addIfNotAlreadyThere (&parameter))
        parameter.addListener (this);
}

void OZGestureTransactions::parameterGestureChanged (int, bool gestureIsStarting)
{
    // Only the window's own controls begin gestures on the message thread; a gesture announced on
    // any other thread is none of the window's business.
    if (!gestureIsStarting || !juce::MessageManager::existsAndIsCurrentThread())
        return;

    // JUCE announces the gesture while it holds the parameter's listener lock, and a host's
    // restore takes that same lock while it holds the state lock, so waiting here for the state
    // lock could deadlock the two threads. The lock is only tried: when a host is saving or
    // restoring at this very moment, the gesture joins the previous undo step instead.
    const juce::ScopedTryLock lock (stateLock);

    if (lock.isLocked())
        undoManager.beginNewTransaction();
}
