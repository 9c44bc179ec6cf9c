#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Starts a new undo transaction whenever a control attached to one of the watched parameters
    begins a gesture, holding the processor's state lock while it does.

    The undo manager is shared with a host that saves or restores the state on its own thread
    (a save flushes parameter values into the tree through it, a restore clears its history), and
    those threads hold the state lock while they use it. JUCE's parameter attachments would open
    their transactions on the message thread with no lock at all, so the window's attachments are
    given no undo manager and this opens the transaction for them instead: at the same moment,
    just before the first value of the gesture is written, but under the lock (tried, never
    waited for: see parameterGestureChanged). */
class OZGestureTransactions : private juce::AudioProcessorParameter::Listener
{
public:
    OZGestureTransactions (juce::UndoManager& undoManager, juce::CriticalSection& stateLock);
    ~OZGestureTransactions() override;

    void watch (juce::AudioProcessorParameter& parameter);

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::UndoManager& undoManager;
    juce::CriticalSection& stateLock;
    juce::Array<juce::AudioProcessorParameter*> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZGestureTransactions)
};
