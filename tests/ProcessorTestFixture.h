#pragma once

#include "TestHelpers.h"
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

/** Makes the process look like the standalone program for a while: that program is recognised
    by its application factory. */
struct StandaloneScope
{
    StandaloneScope()
    {
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    }
    ~StandaloneScope() { juce::JUCEApplicationBase::createInstance = nullptr; }
};

/** A processor with helpers to set parameters and step data the way the host and editor do. */
class ProcessorFixture : public ::testing::Test
{
protected:
    void setParameter (const char* id, float value)
    {
        ASSERT_TRUE (testing_helpers::setParameter (processor, id, value)) << id;
    }

    void setStep (int step, double level, bool dot = false)
    {
        processor.parameters.state.setProperty (StateKeys::fader (step), level, nullptr);
        processor.parameters.state.setProperty (StateKeys::dots (step), dot, nullptr);
    }

    void setLoop (int first, int end) { processor.setLoopRangeFields (first, end); }

    TorvaneAudioProcessor processor;
};
