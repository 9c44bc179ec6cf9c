#include "TorvaneAudioProcessor.h"

#include "ParameterIds.h"

#include <cmath>

// Block processing: the filter of each channel and the dry/wet mix.

namespace
{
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

using SvfFilter = juce::dsp::StateVariableFilter::Filter<float>;

/** Puts a filter that ran as a local copy back in place. The filter has no assignment, so it is
    re-constructed there; nothing is allocated. */
void putBack (SvfFilter& filter, SvfFilter& local)
{
#if JUCE_DSP_ENABLE_SNAP_TO_ZERO
    local.snapToZero();
#endif

    filter.~SvfFilter();
    new (&filter) SvfFilter (std::move (local));
}

/** Both channels in one sample loop, each through a copy of its filter on the stack.

    A filter on the heap keeps its two state values in memory, and since the compiler cannot prove
    that the audio pointers don't alias them it stores and reloads them on every sample; a local
    copy keeps them in registers. And each sample of a channel waits for the one before (the
    filter's state is a chain through every sample), so two independent chains side by side keep
    the processor busy where one alone leaves it waiting: almost twice the speed of one channel
    after the other. The arithmetic per sample is JUCE's own, so the output is the same bit for
    bit. */
void filterPair (SvfFilter& left, SvfFilter& right, const float* inLeft, const float* inRight, float* outLeft,
                 float* outRight, int n)
{
    SvfFilter l (std::move (left)), r (std::move (right));

    for (int i = 0; i < n; ++i)
    {
        outLeft[i] = l.processSample (inLeft[i]);
        outRight[i] = r.processSample (inRight[i]);
    }

    putBack (left, l);
    putBack (right, r);
}

void filterOne (SvfFilter& filter, const float* input, float* output, int n)
{
    SvfFilter local (std::move (filter));

    for (int i = 0; i < n; ++i)
        output[i] = local.processSample (input[i]);

    putBack (filter, local);
}
} // namespace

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

    // Hosts send blocks of no samples (to flush parameters, for instance). Such a block has no
    // place in time: it moves neither the sequence, the smoothed cutoff nor the wet-gain ramp, so
    // the next block does exactly what it would have done without it (and JUCE's filter code
    // refuses empty blocks anyway).
    if (buffer.getNumSamples() == 0)
        return;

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

        bpm.store (tempo, std::memory_order_relaxed);
        updateStepPosition ((double) getQuantizeMultiplier ((int) quantizeValue.load()) * quarterNotes,
                            playing);
    }

    processFilterAndMix (buffer, getTotalNumOutputChannels());
}

TorvaneAudioProcessor::BypassSwitchFollower::BypassSwitchFollower (TorvaneAudioProcessor& p)
    : owner (p)
    , parameter (p.parameters.getParameter (ParameterIds::byPassButton))
{
    if (parameter != nullptr)
        parameter->addListener (this);
}

TorvaneAudioProcessor::BypassSwitchFollower::~BypassSwitchFollower()
{
    if (parameter != nullptr)
        parameter->removeListener (this);
}

void TorvaneAudioProcessor::BypassSwitchFollower::parameterValueChanged (int, float newValue)
{
    // Hosts may send an unchanged value again (automation read back every block); only a move
    // of the switch ends a held inversion.
    const auto on = newValue >= 0.5f;

    if (switchOn.exchange (on, std::memory_order_relaxed) != on)
        owner.effectEnabled.store (on, std::memory_order_relaxed);
}

void TorvaneAudioProcessor::processFilterAndMix (juce::AudioBuffer<float>& buffer, int numOutputChannels)
{
    const auto step = currentStep.load (std::memory_order_relaxed);
    wetGain =
        (effectEnabled.load (std::memory_order_relaxed) && isStepActive (step)) ? dryWetValue.load() : 0.0f;

    const auto w = wetGain;
    const auto w0 = lastWetGain < 0.0f ? w : lastWetGain;
    const auto n = juce::jmin (wetBuffer.getNumSamples(), buffer.getNumSamples());

    if (!stereoInput && buffer.getNumChannels() > 1 && juce::JUCEApplicationBase::isStandaloneApp())
        buffer.copyFrom (1, 0, buffer, 0, 0, n);

    updateFilterCoefficients (step);

    const auto numFiltered = juce::jmin (wetBuffer.getNumChannels(), buffer.getNumChannels(), filters.size());

    int paired = 0;

    for (; paired + 1 < numFiltered; paired += 2)
        filterPair (*filters.getUnchecked (paired), *filters.getUnchecked (paired + 1),
                    buffer.getReadPointer (paired), buffer.getReadPointer (paired + 1),
                    wetBuffer.getWritePointer (paired), wetBuffer.getWritePointer (paired + 1), n);

    if (paired < numFiltered)
        filterOne (*filters.getUnchecked (paired), buffer.getReadPointer (paired),
                   wetBuffer.getWritePointer (paired), n);

    // A NaN or an infinity in the input (from a plug-in before this one, say) would stay in a
    // filter's state for good and make every later block NaN. A non-finite state shows in the
    // block's last output sample; such a filter starts again from rest.
    for (int c = 0; c < numFiltered; ++c)
        if (n > 0 && !std::isfinite (wetBuffer.getReadPointer (c)[n - 1]))
            filters.getUnchecked (c)->reset();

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
