#include "TorvaneAudioProcessor.h"

#include "MidiActions.h"
#include "ParameterIds.h"
#include "StateKeys.h"
#include "editor/OZXErrorFilter.h"
#include "editor/TorvaneAudioProcessorEditor.h"

// The processor's definitions are split by concern: this file holds the shell (construction,
// parameters, the small overrides and the listeners); the state block, the sequencer, the filter
// and mix, and the MIDI input each have a source of their own.

namespace
{
std::atomic<float>& rawValue (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* value = state.getRawParameterValue (id);
    jassert (value != nullptr);
    return *value;
}

/** Ends a walk over the listeners once one of them has destroyed the processor (a host that
    releases the instance from inside a call its window makes into it). */
struct ProcessorGone
{
    bool shouldBailOut() const noexcept { return processor == nullptr; }

    juce::WeakReference<TorvaneAudioProcessor> processor;
};
} // namespace

//==============================================================================
TorvaneAudioProcessor::TorvaneAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, &undoManager, StateKeys::treeType, createParameterLayout())
    , filterParameters (new juce::dsp::StateVariableFilter::Parameters<float>())
    , typeOfFilterValue (rawValue (parameters, ParameterIds::typeOfFilter))
    , filterRangeValue (rawValue (parameters, ParameterIds::filterRange))
    , resonanceValue (rawValue (parameters, ParameterIds::resonance))
    , smootherValue (rawValue (parameters, ParameterIds::smoother))
    , quantizeValue (rawValue (parameters, ParameterIds::quantize))
    , infinityButtonValue (rawValue (parameters, ParameterIds::infinityButton))
    , numbersBeforeInfinityValue (rawValue (parameters, ParameterIds::numbersBeforeInfinity))
    , dryWetValue (rawValue (parameters, ParameterIds::dryWet))
    , directionValue (rawValue (parameters, ParameterIds::direction))
{
    // The state a new instance starts with is no edit of a project.
    const StateEditReport::Quiet quiet (stateEditReport);
    parameters.state.setProperty (StateKeys::loopRangeMin, 0, nullptr);
    parameters.state.setProperty (StateKeys::loopRangeMax, 32, nullptr);

    // Creates the shared weak-reference handle now, on the message thread, so that the audio
    // thread only ever copies it.
    juce::WeakReference<TorvaneAudioProcessor> warmUp (this);

    // The wrapper has opened JUCE's X connection already, and its errors must not reach the host
    // while no window is open either.
    OZXErrorFilter::installForNewInstance();
}

TorvaneAudioProcessor::~TorvaneAudioProcessor()
{
    // Nothing reaches the listeners from here on; a delivery under way finishes first.
    notifications.stopDelivering();
    standaloneClock.removeListener (this);

    // The parameter state's timer writes the parameters' changes into the tree, through the undo
    // manager, on the message thread, and a host may destroy its instance on a thread of its own
    // while that timer runs. Every change still waiting for it is written now, under the parameter
    // state's lock (after a write of the timer's under way), so that the timer finds nothing left
    // to write while the undo manager and the tree's listeners go. Copying the state is the one
    // public call that writes them.
    [[maybe_unused]] const auto flushed = parameters.copyState();

    // Queued notifications must find the processor gone from here on.
    masterReference.clear();
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout TorvaneAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> layout;

    const auto addInt =
        [&layout] (const char* id, const char* name, int minimum, int maximum, int defaultValue)
    {
        layout.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name,
                                                                     minimum, maximum, defaultValue));
    };

    // This constructor gives the range an interval of 0.01: values snap to hundredths.
    const auto addFloat = [&layout] (const char* id, const char* name, float defaultValue)
    {
        layout.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                                       0.0f, 1.0f, defaultValue));
    };

    addInt (ParameterIds::typeOfFilter, "Type Of Filter", 0, 2, 2);
    addFloat (ParameterIds::filterRange, "Filter Range", 0.5f);
    addFloat (ParameterIds::resonance, "Resonance", 0.5f);
    addFloat (ParameterIds::smoother, "Smoother", 0.5f);
    addInt (ParameterIds::quantize, "Quantize", 1, 11, 7);
    addInt (ParameterIds::sequenceSize, "Sequence Size", 2, 64, 32);
    addInt (ParameterIds::byPassButton, "ByPass", 0, 1, 1);
    addInt (ParameterIds::infinityButton, "Infinity", 0, 1, 0);
    addInt (ParameterIds::numbersBeforeInfinity, "Number Before Infinity", 1, 64, 1);
    addFloat (ParameterIds::dryWet, "Dry/Wet", 1.0f);
    addInt (ParameterIds::direction, "Direction", 0, 2, 0);
    addInt (ParameterIds::collapse, "Collapse", 0, 1, 0);

    return { layout.begin(), layout.end() };
}

//==============================================================================
const juce::String TorvaneAudioProcessor::getName() const
{
    return "Torvane";
}

void TorvaneAudioProcessor::releaseResources() {}

double TorvaneAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool TorvaneAudioProcessor::acceptsMidi() const
{
    return true;
}

bool TorvaneAudioProcessor::producesMidi() const
{
    return false;
}

bool TorvaneAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* TorvaneAudioProcessor::createEditor()
{
    // Before the window exists: whatever a host does to it, its X errors must not end the host.
    OZXErrorFilter::installForPlugIn();
    return new TorvaneAudioProcessorEditor (*this);
}

bool TorvaneAudioProcessor::hasEditor() const
{
    return true;
}

int TorvaneAudioProcessor::getNumPrograms()
{
    return 1;
}

int TorvaneAudioProcessor::getCurrentProgram()
{
    return 0;
}

void TorvaneAudioProcessor::setCurrentProgram (int) {}

const juce::String TorvaneAudioProcessor::getProgramName (int)
{
    // Hosts list the one program as the plug-in's preset: a nameless one shows as an empty entry
    // (and fails the VST3 SDK's validator).
    return "Default";
}

void TorvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TorvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void TorvaneAudioProcessor::addListener (Listener* listener)
{
    listeners.add (listener);
}

void TorvaneAudioProcessor::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

bool TorvaneAudioProcessor::postNotification (NotificationKind kind, int index, int value) noexcept
{
    return notifications.post ({ (int) kind, index, value });
}

void TorvaneAudioProcessor::deliverNotification (const OZNotificationQueue::Notification& notification)
{
    // The listeners are read now, at delivery: one removed since the posting hears nothing, one
    // added since hears it.
    const ProcessorGone gone { this };

    switch ((NotificationKind) notification.kind)
    {
        case stepPositionNotice:
            listeners.callChecked (gone, [step = notification.value] (Listener& l)
                                   { l.stepPositionChanged (step); });
            break;

        case randomStepsNotice:
            if (!editorOpen)
                writeRandomLevels();

            listeners.callChecked (gone, [] (Listener& l) { l.randomStepsGenerated(); });
            break;

        case stateRestoredNotice:
            listeners.callChecked (gone, [] (Listener& l) { l.stateRestored(); });
            break;

        case midiActionNotice:
            if (juce::isPositiveAndBelow (notification.index, MidiActions::count))
                listeners.callChecked (gone,
                                       [raise = MidiActions::get (notification.index).raise,
                                        value = notification.value] (Listener& l) { raise (l, value); });
            break;
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TorvaneAudioProcessor();
}
