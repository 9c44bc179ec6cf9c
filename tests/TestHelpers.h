#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace testing_helpers
{
/** Counts the clicks a button carries out, whoever handles them. */
struct ClickCounter : juce::Button::Listener
{
    explicit ClickCounter (juce::Button& b)
        : button (b)
    {
        button.addListener (this);
    }
    ~ClickCounter() override { button.removeListener (this); }
    void buttonClicked (juce::Button*) override { ++clicks; }
    juce::Button& button;
    int clicks = 0;
};

/** Runs the message loop for a while, so that posted notifications are delivered. */
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until a condition holds or the time is up; returns the condition. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (!condition() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (5);

    return condition();
}

/** Runs the message loop until every message posted so far has been handled, or `timeoutMs` is
    up; true when they were. Messages are handled in the order they were posted: a sentinel posted
    now runs after all of them. */
inline bool runPostedMessages (int timeoutMs = 10000)
{
    auto ran = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([ran] { *ran = true; });
    return pumpUntil ([&] { return *ran; }, timeoutMs);
}

/** Runs the message loop until every call deferred with juce::Timer::callAfterDelay by at most
    `longestDelayMs` has run, and the messages those calls posted (a control's asynchronous
    notification) have been handled, or `timeoutMs` is up; true when they have. A sentinel
    deferred a little longer runs after all of them (JUCE's timers run in the order they fall
    due). A test that checks what a deferred call did (or did not do) waits for it this way rather
    than for a fixed time a busy machine may overrun; one that ends with such a call still pending
    leaves its timer behind. */
inline bool runDeferredCalls (int longestDelayMs = 50, int timeoutMs = 10000)
{
    auto ran = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (longestDelayMs + 10, [ran] { *ran = true; });
    return pumpUntil ([&] { return *ran; }, timeoutMs) && runPostedMessages (timeoutMs);
}

/** Whether a failed jassert is reported in this build: JUCE's debug builds report it (unless
    JUCE_DISABLE_ASSERTIONS), and any build with JUCE_LOG_ASSERTIONS. A Release build compiles
    jassert out: a capture there sees no assertion, whatever the code does. */
constexpr bool juceAssertionsOn =
#if (JUCE_DEBUG && !JUCE_DISABLE_ASSERTIONS) || JUCE_LOG_ASSERTIONS
    true;
#else
    false;
#endif

/** Collects what is written to std::cerr while it lives. A Debug build of JUCE reports every failed
    assertion there ("JUCE Assertion failure in ..."), also from inside a loaded plug-in module,
    which shares the C++ runtime's streams with the host. */
class ErrorStreamCapture
{
public:
    ErrorStreamCapture()
        : previous (std::cerr.rdbuf (captured.rdbuf()))
    {
    }

    ~ErrorStreamCapture() { std::cerr.rdbuf (previous); }

    std::string text() const { return captured.str(); }
    bool sawAssertion() const { return text().find ("JUCE Assertion failure") != std::string::npos; }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

/** Largest difference between a 10 kHz tone (44.1 kHz, stereo) and what the processor makes of
    it, over the last of three blocks (the first may still ramp from an earlier wet gain); 0 is
    dry. `phase` carries the tone on from call to call. */
inline float departureFromDry (juce::AudioProcessor& processor, int blockSize, int& phase)
{
    float largest = 0.0f;

    for (int block = 0; block < 3; ++block)
    {
        juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);

        for (int i = 0; i < blockSize; ++i, ++phase)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i,
                                  0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 10000.0f *
                                                   (float) phase / 44100.0f));

        input.makeCopyOf (buffer);
        juce::MidiBuffer none;
        processor.processBlock (buffer, none);
        largest = 0.0f;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                largest = std::max (largest, std::abs (buffer.getSample (c, i) - input.getSample (c, i)));
    }

    return largest;
}

/** Sets a parameter the way a control or a host does, given a value in the parameter's own
    range. Works on any processor whose parameters have ids; false when none has this id. */
inline bool setParameter (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->paramID == id)
        {
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
            return true;
        }
    }

    return false;
}

/** A plug-in state block as getStateInformation lays it out (magic number, length, text, a zero
    byte) around any bytes, which need not be UTF-8 or XML: what a damaged project hands over. */
inline juce::MemoryBlock stateBlockOf (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}
} // namespace testing_helpers
