#pragma once

#include "processor/TorvaneAudioProcessor.h"

#include <functional>
#include <memory>

/*  Processors handled the way a host handles its plug-ins: made, set up and destroyed on the
    message thread, while processBlock, state saves and restores run on the benchmark's own thread,
    as a host's audio and worker threads call them.

    JUCE's parameter state starts a timer on the message thread that walks the parameter table;
    a processor made or destroyed on another thread while the message loop runs its timers can
    have that table built or torn down under the walk (hosts make and destroy plug-ins on their
    message thread, and JUCE's Linux VST3 wrapper destroys them holding the message-manager lock). */

/** Runs a function on the message thread and returns once it has run. */
inline void callOnMessageThread (const std::function<void()>& function)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        function();
        return;
    }

    juce::WaitableEvent done;
    juce::MessageManager::callAsync (
        [&]
        {
            function();
            done.signal();
        });
    done.wait();
}

struct DestroyOnMessageThread
{
    void operator() (TorvaneAudioProcessor* processor) const
    {
        callOnMessageThread ([processor] { delete processor; });
    }
};

using HostedProcessor = std::unique_ptr<TorvaneAudioProcessor, DestroyOnMessageThread>;

/** A new processor, made and given its set-up on the message thread. */
inline HostedProcessor makeHostedProcessor (const std::function<void (TorvaneAudioProcessor&)>& setUp = {})
{
    TorvaneAudioProcessor* made = nullptr;

    callOnMessageThread (
        [&]
        {
            made = new TorvaneAudioProcessor();

            if (setUp)
                setUp (*made);
        });

    return HostedProcessor (made);
}
