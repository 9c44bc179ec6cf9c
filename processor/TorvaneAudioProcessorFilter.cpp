#include "TorvaneAudioProcessor.h"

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
