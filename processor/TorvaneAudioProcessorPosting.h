#pragma once

#include "TorvaneAudioProcessor.h"

// The definition of TorvaneAudioProcessor::postToListeners, shared by the processor's sources
// that post notifications. Only those sources include it.

template <typename Callback>
void TorvaneAudioProcessor::postToListeners (Callback&& callback)
{
    juce::MessageManager::callAsync (
        [self = juce::WeakReference<TorvaneAudioProcessor> (this), call = std::forward<Callback> (callback)]
        {
            if (auto* processor = self.get())
                processor->listeners.call (call);
        });
}
