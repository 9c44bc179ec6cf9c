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

    const juce::ScopedLock lock (stateLock);
    undoManager.beginNewTransaction();
}
