#include "TorvaneAudioProcessor.h"

#include "PresetNameCodec.h"

namespace
{
const juce::Identifier loopRangeMinKey { "LoopRangeMin" };
const juce::Identifier loopRangeMaxKey { "LoopRangeMax" };

std::atomic<float>& rawValue (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* value = state.getRawParameterValue (id);
    jassert (value != nullptr);
    return *value;
}

/** The filter type and the ends of the cutoff range for a value of typeOfFilter. */
struct CutoffRange
{
    juce::dsp::StateVariableFilter::StateVariableFilterType type;
    float a, b, f0;
};

CutoffRange cutoffRangeFor (int typeOfFilter)
{
    using Type = juce::dsp::StateVariableFilter::StateVariableFilterType;

    switch (typeOfFilter)
    {
        case 2:
            return { Type::lowPass, 5000.0f, 1000.0f, 50.0f };
        case 1:
            return { Type::bandPass, 1000.0f, 12000.0f, 500.0f };
        default:
            return { Type::highPass, 1000.0f, 12000.0f, 500.0f };
    }
}

/** Runs a filter over a block through a copy of it on the stack. A filter on the heap keeps its two
    state values in memory, and since the compiler cannot prove that the audio pointers don't
    alias them it stores and reloads them on every sample; a local copy keeps them in registers,
    which makes the filtering almost twice as fast. The filter has no assignment, so the result is
    moved back by re-constructing it in place; nothing is allocated. */
void processInLocalCopy (juce::dsp::StateVariableFilter::Filter<float>& filter,
                         const juce::dsp::ProcessContextNonReplacing<float>& context)
{
    using Filter = juce::dsp::StateVariableFilter::Filter<float>;

    Filter local (std::move (filter));
    local.process (context);
    filter.~Filter();
    new (&filter) Filter (std::move (local));
}
} // namespace

//==============================================================================
TorvaneAudioProcessor::TorvaneAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, &undoManager, "PARAMETERS", createParameterLayout())
    , filterParameters (new juce::dsp::StateVariableFilter::Parameters<float>())
    , typeOfFilterValue (rawValue (parameters, "typeOfFilter"))
    , filterRangeValue (rawValue (parameters, "filterRange"))
    , resonanceValue (rawValue (parameters, "resonance"))
    , smootherValue (rawValue (parameters, "smoother"))
    , quantizeValue (rawValue (parameters, "quantize"))
    , infinityButtonValue (rawValue (parameters, "infinityButton"))
    , numbersBeforeInfinityValue (rawValue (parameters, "numbersBeforeInfinity"))
    , dryWetValue (rawValue (parameters, "dryWet"))
    , directionValue (rawValue (parameters, "direction"))
{
    parameters.state.setProperty (loopRangeMinKey, 0, nullptr);
    parameters.state.setProperty (loopRangeMaxKey, 32, nullptr);

    // Creates the shared weak-reference handle now, on the message thread, so that the audio
    // thread only ever copies it.
    juce::WeakReference<TorvaneAudioProcessor> warmUp (this);
}

TorvaneAudioProcessor::~TorvaneAudioProcessor()
{
    standaloneClock.removeListener (this);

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

    addInt ("typeOfFilter", "Type Of Filter", 0, 2, 2);
    addFloat ("filterRange", "Filter Range", 0.5f);
    addFloat ("resonance", "Resonance", 0.5f);
    addFloat ("smoother", "Smoother", 0.5f);
    addInt ("quantize", "Quantize", 1, 11, 7);
    addInt ("sequenceSize", "Sequence Size", 2, 64, 32);
    addInt ("byPassButton", "ByPass", 0, 1, 1);
    addInt ("infinityButton", "Infinity", 0, 1, 0);
    addInt ("numbersBeforeInfinity", "Number Before Infinity", 1, 64, 1);
    addFloat ("dryWet", "Dry/Wet", 1.0f);
    addInt ("direction", "Direction", 0, 2, 0);
    addInt ("collapse", "Collapse", 0, 1, 0);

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
    return new juce::GenericAudioProcessorEditor (*this);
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
    return {};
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

//==============================================================================
// State tree and state block

namespace
{
const juce::Identifier stateTreeType { "PARAMETERS" };
const juce::Identifier parameterChildType { "PARAM" };
const juce::Identifier parameterValueKey { "value" };
const juce::Identifier parameterIdKey { "id" };

/** Makes the parameter children of a restored tree hold values the parameters can take.

    A value that JUCE cannot turn into a finite number ("nan", or text its reader overflows on)
    would reach the audio thread as a NaN parameter: without the value, the parameter state gives
    the parameter its default. A finite value between the parameter's steps (2.5 for an int
    parameter, say) lands on the nearest step in the parameter, but the tree would keep the text,
    so the next save would disagree with what plays: it is written back as the parameter's value. */
void keepParameterValuesLegal (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        if (!child.hasType (parameterChildType) || !child.hasProperty (parameterValueKey))
            continue;

        const auto value = child.getProperty (parameterValueKey);

        if (!OZAudioStateView::isFiniteNumber (value))
        {
            child.removeProperty (parameterValueKey, nullptr);
            continue;
        }

        if (auto* parameter = parameters.getParameter (child.getProperty (parameterIdKey).toString()))
        {
            const auto stored = (float) (double) value;
            const auto legal = parameter->convertFrom0to1 (parameter->convertTo0to1 (stored));

            if (std::abs (legal - stored) > 1.0e-5f * juce::jmax (1.0f, std::abs (stored)))
                child.setProperty (parameterValueKey, legal, nullptr);
        }
    }
}

/** Puts one parameter child per parameter at the front of a restored tree, before the presets,
    where a tree made by this processor always has them and where the presets' readers expect
    them. A block without some of them would otherwise get them appended after its presets by
    the parameter state; here they are added without a value, which gives the default. */
void putParameterChildrenFirst (juce::ValueTree& tree,
                                const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    int front = 0;

    for (int i = 0; i < tree.getNumChildren(); ++i)
        if (tree.getChild (i).hasType (parameterChildType))
            tree.moveChild (i, front++, nullptr);

    for (auto* parameter : parameters)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        if (withId == nullptr)
            continue;

        const auto& id = withId->paramID;
        const auto child = tree.getChildWithProperty (parameterIdKey, id);

        if (!child.isValid() || !child.hasType (parameterChildType))
        {
            juce::ValueTree missing (parameterChildType);
            missing.setProperty (parameterIdKey, id, nullptr);
            tree.addChild (missing, front++, nullptr);
        }
    }
}

/** True when an element names an attribute twice. Such a document is not well-formed XML, and
    JUCE's reader keeps both: the tree would hold two values under one key, of which saving keeps
    one and reading uses the other. */
bool repeatsAnAttribute (const juce::XmlElement& element)
{
    const auto numAttributes = element.getNumAttributes();

    for (int i = 1; i < numAttributes; ++i)
        for (int j = 0; j < i; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;

    for (const auto* child : element.getChildIterator())
        if (repeatsAnAttribute (*child))
            return true;

    return false;
}

/** The XML of a state block, read as AudioProcessor::getXmlFromBinary reads it (magic number,
    length, then the text up to the length or the end of the block), except that text which is
    not valid UTF-8 is refused: JUCE's string and XML readers run past the end of the data when
    its last character is cut short. Such text never comes from getStateInformation. */
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return {};

    // JUCE's string ends at a zero byte anyway; only what comes before it is checked and read.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto numBytes = (int) strnlen (text, (size_t) juce::jmin (sizeInBytes - 8, length));

    if (numBytes == 0 || !juce::CharPointer_UTF8::isValidString (text, numBytes))
        return {};

    auto xml = juce::parseXML (juce::String::fromUTF8 (text, numBytes));

    if (xml != nullptr && repeatsAnAttribute (*xml))
        return {};

    return xml;
}

/** Calls on the message thread once the hi-res millisecond counter has reached the due time.
    JUCE's timer thread counts a new timer's delay from its own last wake-up, which may lie
    before the timer was started, so one delay can end a little early: whatever is left is
    waited again. */
void callOnMessageThreadAt (double dueMs, std::function<void()> call)
{
    const auto left = dueMs - juce::Time::getMillisecondCounterHiRes();

    if (left <= 0.0)
    {
        call();
        return;
    }

    juce::Timer::callAfterDelay (juce::jmax (1, (int) std::ceil (left)),
                                 [dueMs, call = std::move (call)]() mutable
                                 { callOnMessageThreadAt (dueMs, std::move (call)); });
}
} // namespace

void TorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::unique_ptr<juce::XmlElement> xml;

    {
        const juce::ScopedLock lock (stateLock);
        xml = parameters.copyState().createXml();
    }

    if (xml != nullptr)
        copyXmlToBinary (*xml, destData);
}

void TorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateXml (data, sizeInBytes);

    // Compared with a constant rather than the live tree's type: the tree may be being replaced
    // on another thread right now.
    if (xml == nullptr || !xml->hasTagName (stateTreeType.toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);

    // A root spelt in another letter case is accepted, but the tree keeps its one type, which
    // everything else compares case-sensitively.
    if (restored.getType() != stateTreeType)
    {
        juce::ValueTree renamed (stateTreeType);
        renamed.copyPropertiesAndChildrenFrom (restored, nullptr);
        restored = renamed;
    }

    keepParameterValuesLegal (restored, parameters);
    putParameterChildrenFirst (restored, getParameters());

    // The loop fields are kept to the steps that exist: a damaged block's keys (any int) would
    // overflow the sequencer's arithmetic on the range. Keys written by the editor are never
    // outside 0..64; the tree itself keeps what the block said.
    const auto first = juce::jlimit (0, OZAudioStateView::numSteps,
                                     OZAudioStateView::readInt (restored.getProperty (loopRangeMinKey)));
    const auto end = juce::jlimit (0, OZAudioStateView::numSteps,
                                   OZAudioStateView::readInt (restored.getProperty (loopRangeMaxKey)));

    {
        const juce::ScopedLock lock (stateLock);
        parameters.replaceState (restored);
        loopStart = first;
        loopEnd = end;
    }

    // The listeners hear of the restore no sooner than 100 ms from now; the closure holds a weak
    // reference, so it does nothing once the processor is gone.
    callOnMessageThreadAt (juce::Time::getMillisecondCounterHiRes() + 100.0,
                           [self = juce::WeakReference<TorvaneAudioProcessor> (this)]
                           {
                               if (auto* processor = self.get())
                                   processor->postToListeners ([] (Listener& l) { l.stateRestored(); });
                           });
}

void TorvaneAudioProcessor::addPresetTree (const juce::String& name)
{
    if (name.isEmpty())
        return;

    auto tree = std::make_unique<juce::ValueTree> (PresetNameCodec::encode (name));

    const juce::ScopedLock lock (stateLock);
    parameters.state.appendChild (*tree, nullptr);
    presetTrees.push_back (std::move (tree));
}

//==============================================================================
// Step sequencer

float TorvaneAudioProcessor::getQuantizeMultiplier (int quantize)
{
    static constexpr float stepsPerQuarter[] = { 0.5f, 0.75f, 1.0f, 1.5f,  2.0f, 3.0f,
                                                 4.0f, 6.0f,  8.0f, 12.0f, 16.0f };
    return stepsPerQuarter[juce::jlimit (1, 11, quantize) - 1];
}

void TorvaneAudioProcessor::clockTicked (float position)
{
    if (!standaloneClock.running)
        return;

    const auto steps = getQuantizeMultiplier ((int) quantizeValue.load()) * position;
    updateStepPosition ((double) steps, true);
}

void TorvaneAudioProcessor::updateStepPosition (double positionInSteps, bool playing)
{
    tick = (int) std::fmod (positionInSteps, 63.0);

    if (playing != wasPlaying)
    {
        const auto first = loopStart.load();
        const auto length = loopEnd.load() - first;

        // An empty range (only a restored state without loop keys makes one) seeds its start.
        nextStep = length == 0 ? first : (int) (std::fmod (positionInSteps, (double) length) + first);
        wasPlaying = playing;
    }

    if (!playing)
        currentStep = -1;

    advanceStep();

    stepPositionToUI (currentStep);

    if (playing)
        checkInfinity (currentStep, loopStart);
}

void TorvaneAudioProcessor::advanceStep()
{
    if (tick == lastTick)
        return;

    const auto mode = directionValue.load();
    const auto first = loopStart.load();
    const auto end = loopEnd.load();

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    if (mode == 0.0f)
    {
        const auto step = nextStep.load();
        currentStep = step;
        nextStep = (step >= end - 1 || step < first) ? first : step + 1;
        pingPongAscending = true;
    }
    else if (mode == 1.0f)
    {
        if (end - first == 1)
        {
            currentStep = first;
        }
        else
        {
            const auto step = nextStep.load();
            currentStep = step;

            if (pingPongAscending)
            {
                nextStep = step + 1;

                if (step >= end - 2)
                    pingPongAscending = false;
                else if (step < first)
                    nextStep = first;
            }
            else
            {
                nextStep = step - 1;

                if (step <= first + 1)
                    pingPongAscending = true;
                else if (step > end)
                    nextStep = end;
            }
        }
    }
    else if (mode == 2.0f)
    {
        const auto step = nextStep.load();
        currentStep = step;
        nextStep = step <= first ? end - 1 : (step > end ? end : step - 1);
        pingPongAscending = false;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    lastTick = tick;
}

void TorvaneAudioProcessor::stepPositionToUI (int step)
{
    if (step == lastStepSentToUI)
        return;

    lastStepSentToUI = step;
    postToListeners ([step] (Listener& l) { l.stepPositionChanged (step); });
}

void TorvaneAudioProcessor::checkInfinity (int step, int loopStartStep)
{
    if ((int) infinityButtonValue.load() == 0 || step == lastInfinityStep)
        return;

    if (step == loopStartStep)
    {
        const auto count = infinityCounter.fetch_add (1);
        const auto passes = juce::jmax (1, (int) numbersBeforeInfinityValue.load());

        if (count % passes == 0)
            generateRandomStepsInfinity();
    }

    lastInfinityStep = step;
}

void TorvaneAudioProcessor::generateRandomStepsInfinity()
{
    // The draw runs on the message thread, where every other writer of the tree and of the
    // undo manager runs, so nothing writes the tree from the audio thread.
    juce::MessageManager::callAsync (
        [self = juce::WeakReference<TorvaneAudioProcessor> (this)]
        {
            if (auto* processor = self.get())
            {
                if (!processor->editorOpen)
                    processor->writeRandomLevels();

                processor->listeners.call ([] (Listener& l) { l.randomStepsGenerated(); });
            }
        });
}

void TorvaneAudioProcessor::writeRandomLevels()
{
    juce::Random random;

    const juce::ScopedLock lock (stateLock);
    undoManager.beginNewTransaction();

    for (int i = 0; i < OZAudioStateView::numSteps; ++i)
        parameters.state.setProperty (OZAudioStateView::faderKey (i), (double) random.nextFloat(),
                                      &undoManager);
}

void TorvaneAudioProcessor::resyncNextStep()
{
    nextStep = currentStep.load();
}

void TorvaneAudioProcessor::setLoopRange (int first, int end)
{
    const juce::ScopedLock lock (stateLock);
    undoManager.beginNewTransaction();
    parameters.state.setProperty (loopRangeMinKey, first, &undoManager);
    parameters.state.setProperty (loopRangeMaxKey, end, &undoManager);
}

void TorvaneAudioProcessor::setLoopRangeFields (int first, int end)
{
    loopStart = first;
    loopEnd = end;
}

//==============================================================================
// Filter and dry/wet mix

void TorvaneAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    standaloneClock.addListener (this);

    if (juce::JUCEApplicationBase::isStandaloneApp())
        standaloneClock.startTimer (50);

    sampleRate = (float) newSampleRate;

    for (auto* filter : filters)
        filter->reset();

    updateFilterCoefficients ((int) typeOfFilterValue.load());

    const auto numChannels = juce::jmax (0, getMainBusNumOutputChannels());

    while (filters.size() > numChannels)
        filters.removeLast();

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    while (filters.size() < numChannels)
        filters.add (new juce::dsp::StateVariableFilter::Filter<float> (filterParameters));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    for (auto* filter : filters)
        filter->reset();

    wetBuffer.setSize (getTotalNumOutputChannels(), samplesPerBlock);

    // The first block of a new stream has no previous block to ramp from.
    lastWetGain = -1.0f;
}

void TorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    handleIncomingMidi (midi);

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // The standalone program's audio player hands every block a play head of its own, with no
    // tempo and no musical position; the program's clock moves the sequence there instead.
    auto* head = getPlayHead();

    if (head != nullptr && !juce::JUCEApplicationBase::isStandaloneApp())
    {
        const auto position = head->getPosition();
        const auto tempo = position.hasValue() ? position->getBpm().orFallback (120.0) : 120.0;
        const auto quarterNotes = position.hasValue() ? position->getPpqPosition().orFallback (0.0) : 0.0;
        const auto playing = position.hasValue() && position->getIsPlaying();

        bpm = tempo;
        updateStepPosition ((double) getQuantizeMultiplier ((int) quantizeValue.load()) * quarterNotes,
                            playing);
    }

    processFilterAndMix (buffer, getTotalNumOutputChannels());
}

void TorvaneAudioProcessor::processFilterAndMix (juce::AudioBuffer<float>& buffer, int numOutputChannels)
{
    const auto step = currentStep.load();
    wetGain = (effectEnabled && isStepActive (step)) ? dryWetValue.load() : 0.0f;

    const auto w = wetGain;
    const auto w0 = lastWetGain < 0.0f ? w : lastWetGain;
    const auto n = juce::jmin (wetBuffer.getNumSamples(), buffer.getNumSamples());

    if (!stereoInput && buffer.getNumChannels() > 1 && juce::JUCEApplicationBase::isStandaloneApp())
        buffer.copyFrom (1, 0, buffer, 0, 0, n);

    updateFilterCoefficients (step);

    const auto numFiltered = juce::jmin (wetBuffer.getNumChannels(), buffer.getNumChannels(), filters.size());

    for (int c = 0; c < numFiltered; ++c)
    {
        const float* input = buffer.getReadPointer (c);
        float* output = wetBuffer.getWritePointer (c);
        juce::dsp::AudioBlock<const float> in (&input, 1, (size_t) n);
        juce::dsp::AudioBlock<float> out (&output, 1, (size_t) n);
        processInLocalCopy (*filters.getUnchecked (c),
                            juce::dsp::ProcessContextNonReplacing<float> (in, out));
    }

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        buffer.applyGainRamp (c, 0, n, 1.0f - w0, 1.0f - w);

    for (int c = 0; c < juce::jmin (numOutputChannels, numFiltered); ++c)
        buffer.addFromWithRamp (c, 0, wetBuffer.getReadPointer (c), n, w0, w);

    lastWetGain = w;
}

bool TorvaneAudioProcessor::isStepActive (int step) const
{
    return !audioStateView.getDot (step);
}

void TorvaneAudioProcessor::updateFilterCoefficients (int step)
{
    const auto type = (int) typeOfFilterValue.load();
    const auto q = (int) (resonanceValue.load() * 14.0f + 1.0f);
    const auto range = cutoffRangeFor (type);

    filterParameters->type = range.type;

    const auto m = (range.b - range.a) * filterRangeValue.load() + range.a;
    const auto v = audioStateView.getFader (step);
    const auto target = type == 2 ? m + (range.f0 - m) * v : range.f0 + (m - range.f0) * v;

    smoothedCutoff = smoothedCutoff - (1.0f - 0.9f * smootherValue.load()) * (smoothedCutoff - target);

    // The filter's tan() warping has no meaning at or above Nyquist (a high-pass at 12 kHz
    // under a 22.05 kHz sample rate, say) and would give NaN or a blow-up: the cutoff handed
    // to the filter stays just below it. The smoothed value itself is kept as computed.
    const auto cutoff = juce::jlimit (1.0f, sampleRate * 0.49f, smoothedCutoff);
    const CoefficientInputs inputs { sampleRate, cutoff, (float) q };

    // Once the smoother has settled the inputs repeat from block to block: the tan() and the
    // divisions are only worth doing when one of them moves.
    if (inputs != lastCoefficientInputs)
    {
        filterParameters->setCutOffFrequency ((double) sampleRate, cutoff, (float) q);
        lastCoefficientInputs = inputs;
    }
}

//==============================================================================
// MIDI controller input

void TorvaneAudioProcessor::handleIncomingMidi (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        if (metadata.numBytes <= 0)
            continue;

        // The channel filter works on the status byte: making a juce::MidiMessage of a long
        // system-exclusive event would allocate on the audio thread, and only controller
        // messages can ever act.
        const auto status = metadata.data[0];
        const auto channel = (status & 0xf0) == 0xf0 ? 0 : (status & 0x0f) + 1;
        const auto selector = audioStateView.getChannelSelector();

        // Channel messages report 1..16 and system messages 0, so only selector 1 lets those pass.
        if ((selector == 1 || channel == selector - 1) && (status & 0xf0) == 0xb0)
            CCMessagesToUI (metadata.getMessage());
    }
}

int TorvaneAudioProcessor::ccValueToThreeState (int value)
{
    return value <= 41 ? 0 : (value <= 84 ? 1 : 2);
}

namespace
{
enum class Trigger
{
    only127,
    anyValue,
    endsOnly // 127 and 0
};

Trigger triggerFor (int actionIndex)
{
    switch (actionIndex)
    {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 14:
        case 16:
            return Trigger::anyValue;
        case 12:
            return Trigger::endsOnly;
        default:
            return Trigger::only127;
    }
}

bool triggers (int actionIndex, int value)
{
    switch (triggerFor (actionIndex))
    {
        case Trigger::anyValue:
            return true;
        case Trigger::endsOnly:
            return value == 127 || value == 0; // 1..126 raise nothing
        case Trigger::only127:
            break;
    }

    return value == 127;
}
} // namespace

void TorvaneAudioProcessor::CCMessagesToUI (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();

    if (message.getRawDataSize() < 3 || (data[0] & 0xf0) != 0xb0)
        return;

    const int number = data[1];
    const int value = data[2];

    for (int i = 0; i < OZAudioStateView::numActions; ++i)
    {
        if (audioStateView.getControllerForAction (i) != number || !triggers (i, value))
            continue;

        if (i == 0 && !editorOpen)
            generateRandomStepsInfinity();
        else if (editorOpen)
            raiseAction (i, value);
    }
}

void TorvaneAudioProcessor::raiseAction (int actionIndex, int value)
{
    using Plain = void (Listener::*)();
    using WithValue = void (Listener::*) (int);

    static constexpr Plain presets[] = { &Listener::ccPreset1,  &Listener::ccPreset2,  &Listener::ccPreset3,
                                         &Listener::ccPreset4,  &Listener::ccPreset5,  &Listener::ccPreset6,
                                         &Listener::ccPreset7,  &Listener::ccPreset8,  &Listener::ccPreset9,
                                         &Listener::ccPreset10, &Listener::ccPreset11, &Listener::ccPreset12,
                                         &Listener::ccPreset13, &Listener::ccPreset14, &Listener::ccPreset15,
                                         &Listener::ccPreset16 };

    const auto post = [this] (Plain callback)
    { postToListeners ([callback] (Listener& l) { (l.*callback)(); }); };
    const auto postValue = [this] (WithValue callback, int argument)
    { postToListeners ([callback, argument] (Listener& l) { (l.*callback) (argument); }); };

    switch (actionIndex)
    {
        case 0:
            post (&Listener::ccRandomDice);
            break;
        case 1:
            postValue (&Listener::ccDirection, ccValueToThreeState (value));
            break;
        case 2:
            post (&Listener::ccResetSequence);
            break;
        case 3:
            postValue (&Listener::ccTypeOfFilter, ccValueToThreeState (value));
            break;
        case 4:
            postValue (&Listener::ccSmoother, value);
            break;
        case 5:
            postValue (&Listener::ccFilterRange, value);
            break;
        case 6:
            postValue (&Listener::ccResonance, value);
            break;
        case 7:
            postValue (&Listener::ccQuantization, value);
            break;
        case 8:
            postValue (&Listener::ccSequenceLength, value);
            break;
        case 9:
            post (&Listener::ccLockSwitch);
            break;
        case 10:
            postValue (&Listener::ccDryWet, value);
            break;
        case 11:
            post (&Listener::ccBypassState);
            break;
        case 12:
            postToListeners ([on = value == 127] (Listener& l) { l.ccBypassAcross (on); });
            break;
        case 13:
            post (&Listener::ccInfinitySwitch);
            break;
        case 14:
            postValue (&Listener::ccInfinityNumber, value);
            break;
        case 15:
            post (&Listener::ccResetAll);
            break;
        case 16:
            postValue (&Listener::ccTempo, value);
            break;
        case 17:
            post (&Listener::ccUndo);
            break;
        default:
            if (juce::isPositiveAndBelow (actionIndex - 18, 16))
                post (presets[actionIndex - 18]);
            break;
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TorvaneAudioProcessor();
}
