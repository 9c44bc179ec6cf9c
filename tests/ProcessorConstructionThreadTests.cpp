#include "TestHelpers.h"
#include "processor/ParameterIds.h"
#include "processor/StateKeys.h"
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Hosts make and destroy instances on threads of their own (the validators do), while JUCE's
// message thread runs apart from them and fires the parameter state's timer. Whatever that timer
// does, it must never meet a parameter state that is half built or half torn down.

namespace
{
using testing_helpers::ErrorStreamCapture;
using testing_helpers::juceAssertionsOn;

/** Longer than the parameter state's first timer period (100 ms), so that its timer falls due
    while the thread is held. */
constexpr int holdMs = 250;

/** Runs `work` on a thread of its own, as a host does, while this thread (the message thread)
    runs the message loop; returns when the work is done. */
void runOnHostThread (const std::function<void()>& work)
{
    std::atomic<bool> done { false };
    std::thread host (
        [&]
        {
            work();
            done = true;
        });

    testing_helpers::pumpUntil ([&] { return done.load(); }, 10000);
    host.join();
}

/** A parameter that holds the thread reading its range the first time it is read: the parameter
    state reads it when it adds the parameter, so the construction stops there, with the
    parameters before it added and the ones after it not yet. */
struct HeldParameter : juce::AudioParameterFloat
{
    using juce::AudioParameterFloat::AudioParameterFloat;

    const juce::NormalisableRange<float>& getNormalisableRange() const override
    {
        if (!held.exchange (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (holdMs));

        return range;
    }

    mutable std::atomic<bool> held { false };
};

/** A processor whose parameter state is built the way the plug-in builds its own (JUCE's
    constructor from a layout, the undo manager declared after it, the plug-in's tree type and
    parameter ids), with its construction held at the ninth parameter: nothing in the plug-in's own
    construction can be held from outside. */
class HeldProcessor : public juce::AudioProcessor
{
public:
    HeldProcessor()
        : parameters (*this, &undoManager, StateKeys::treeType, createLayout())
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;

        for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        {
            const juce::ParameterID id { ParameterIds::all[i], 1 };

            if (i == 8)
                layout.add (std::make_unique<HeldParameter> (id, id.getParamID(), 0.0f, 1.0f, 0.25f));
            else
                layout.add (
                    std::make_unique<juce::AudioParameterFloat> (id, id.getParamID(), 0.0f, 1.0f, 0.25f));
        }

        return layout;
    }

    const juce::String getName() const override { return "Held"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;

private:
    juce::UndoManager undoManager;
};

/** Each parameter's child in the state tree, holding the parameter's own value: what a saved
    project keeps of it. A child written before it had a tree is left without its value. */
void expectEveryParameterInTheTree (juce::AudioProcessor& processor,
                                    juce::AudioProcessorValueTreeState& parameters)
{
    EXPECT_EQ (parameters.state.getNumChildren(), processor.getParameters().size());

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        SCOPED_TRACE (ranged->paramID);
        const auto child = parameters.state.getChildWithProperty (StateKeys::parameterId, ranged->paramID);
        ASSERT_TRUE (child.isValid());
        ASSERT_TRUE (child.hasProperty (StateKeys::parameterValue));
        EXPECT_FLOAT_EQ ((float) child[StateKeys::parameterValue],
                         ranged->convertFrom0to1 (ranged->getValue()));
    }
}

/** Holds the thread that releases the last reference to it. */
struct SlowRelease : juce::ReferenceCountedObject
{
    ~SlowRelease() override { std::this_thread::sleep_for (std::chrono::milliseconds (holdMs)); }
};

TEST (ProcessorConstructionThread, ParameterStateHeldAtItsNinthParameterOnAHostThread)
{
    const ErrorStreamCapture errors;
    std::unique_ptr<HeldProcessor> processor;
    runOnHostThread ([&] { processor = std::make_unique<HeldProcessor>(); });
    ASSERT_NE (processor, nullptr);

    expectEveryParameterInTheTree (*processor, processor->parameters);

    if (juceAssertionsOn)
        EXPECT_FALSE (errors.sawAssertion()) << errors.text();

    runOnHostThread ([&] { processor.reset(); });
}

TEST (ProcessorConstructionThread, PlugInReleasedOnAHostThreadRightAfterAParameterMoved)
{
    const ErrorStreamCapture errors;
    std::unique_ptr<TorvaneAudioProcessor> processor;
    runOnHostThread ([&] { processor = std::make_unique<TorvaneAudioProcessor>(); });
    ASSERT_NE (processor, nullptr);

    expectEveryParameterInTheTree (*processor, processor->parameters);
    EXPECT_EQ ((int) processor->parameters.state[StateKeys::loopRangeMin], 0);
    EXPECT_EQ ((int) processor->parameters.state[StateKeys::loopRangeMax], 32);

    // The undo history holds the last reference to an object that holds the thread releasing it:
    // the destruction stops while the undo manager goes, with the parameter state still alive.
    {
        const TorvaneAudioProcessor::StateEditReport::Quiet quiet (processor->getStateEditReport());
        const juce::Identifier heldKey ("heldByTheUndoHistory");
        processor->parameters.state.setProperty (heldKey, juce::var (new SlowRelease()),
                                                 &processor->undoManager);
        processor->parameters.state.removeProperty (heldKey, nullptr);
    }

    // A host that moves a parameter and releases the instance at once: the value still waits for
    // the parameter state's timer to write it into the tree when the destruction starts.
    runOnHostThread (
        [&]
        {
            testing_helpers::setParameter (*processor, ParameterIds::dryWet, 0.5f);
            processor.reset();
        });

    if (juceAssertionsOn)
        EXPECT_FALSE (errors.sawAssertion()) << errors.text();
}
} // namespace
