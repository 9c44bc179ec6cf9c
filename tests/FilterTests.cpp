/*
 * Tests for a step-driven filter processor. Parameters and step levels are set through the
 * fixture, then sine blocks are fed through processBlock or updateFilterCoefficients is called
 * directly. The results are checked for cutoff, Q, smoothing, dry/wet mix, crossfades,
 * block-length handling and finite output. MixTest runs its own state-variable filters on the
 * processor's shared parameters, which gives the exact wet signal to compare against. The
 * empty-block tests build a fresh processor twice and compare the two outputs sample for sample.
 */
#include "MovingPlayHead.h"
#include "ProcessorTestFixture.h"
#include "processor/StateKeys.h"

#include <cmath>
#include <limits>

namespace
{
using FilterType = juce::dsp::StateVariableFilter::StateVariableFilterType;

class FilterTest : public ProcessorFixture
{
protected:
    // The smoother is set to 0 before preparing, so each coefficient update lands exactly on its
    // target cutoff (see the last check of TheSmootherMovesPartOfTheWayPerCall). Every test in
    // this fixture starts prepared at 48 kHz with 256-sample blocks.
    void SetUp() override
    {
        setParameter ("smoother", 0.0f);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Fills both channels with a sine of the given frequency, continuing from earlier blocks. */
    void fillSine (juce::AudioBuffer<float>& buffer, float frequency)
    {
        // phase is a member and keeps counting across calls, so consecutive blocks join without a
        // jump. Every channel gets the same sample, at amplitude 0.5.
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++phase)
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i,
                                  0.5f * std::sin (juce::MathConstants<float>::twoPi * frequency *
                                                   (float) phase / (float) sampleRate));
    }

    /** Processes a block of sine and returns the input it was given. */
    juce::AudioBuffer<float> processSine (juce::AudioBuffer<float>& buffer, float frequency = 1000.0f)
    {
        fillSine (buffer, frequency);
        // The copy is taken before processBlock because processBlock overwrites the buffer in
        // place.
        juce::AudioBuffer<float> input (buffer);
        processor.processBlock (buffer, midi);
        return input;
    }

    /** The wet signal of the last block: the shared filter run on the same input from the same state. */
    static float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                                int start, int end)
    {
        // Returns the largest absolute sample difference over all of a's channels in [start, end).
        // It gives 0 only when that range matches exactly, and b needs at least as many channels
        // as a.
        float result = 0.0f;

        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = start; i < end; ++i)
                result = juce::jmax (result, std::abs (a.getSample (c, i) - b.getSample (c, i)));

        return result;
    }

    // Also used to compute the expected g and as the divisor in fillSine's phase.
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    juce::MidiBuffer midi;
    juce::int64 phase = 0;
};

// One row of the cutoff table: the typeOfFilter and filterRange values, the fader level put on
// step 5, the expected cutoff in Hz and the JUCE filter type expected for it.
struct CutoffCase
{
    const char* name;
    int type;
    float range;
    double level;
    float cutoff;
    FilterType juceType;
};

class CutoffMapping
    : public FilterTest
    , public ::testing::WithParamInterface<CutoffCase>
{
};

TEST_P (CutoffMapping, PlacesTheLevelInsideTheRange)
{
    const auto& c = GetParam();
    setParameter ("typeOfFilter", (float) c.type);
    setParameter ("filterRange", c.range);
    setStep (5, c.level);

    // Step 5 is the step whose level was set. With the smoother at 0, one call moves
    // smoothedCutoff all the way to the target.
    processor.updateFilterCoefficients (5);
    EXPECT_NEAR (processor.smoothedCutoff, c.cutoff, c.cutoff * 1.0e-5f);
    EXPECT_EQ (processor.filterParameters->type, c.juceType);

    // g is the bilinear prewarped gain. For example, 3000 Hz at 48 kHz gives tan(pi * 0.0625),
    // about 0.199.
    const auto g = std::tan (juce::MathConstants<double>::pi * c.cutoff / sampleRate);
    EXPECT_NEAR (processor.filterParameters->g, g, g * 1.0e-5);
}

// With range 0.5, the high-pass half-level case (3500 Hz) lies midway between its level-0 (500 Hz)
// and level-1 (6500 Hz) ends. The low-pass rows show a higher level giving a lower cutoff, and the
// other types a higher one.
INSTANTIATE_TEST_SUITE_P (
    Filter, CutoffMapping,
    ::testing::Values (CutoffCase { "LowPassLevel1", 2, 0.5f, 1.0, 50.0f, FilterType::lowPass },
                       CutoffCase { "LowPassLevel0", 2, 0.5f, 0.0, 3000.0f, FilterType::lowPass },
                       CutoffCase { "LowPassRange0Level0", 2, 0.0f, 0.0, 5000.0f, FilterType::lowPass },
                       CutoffCase { "LowPassRange1Level0", 2, 1.0f, 0.0, 1000.0f, FilterType::lowPass },
                       CutoffCase { "BandPassLevel0", 1, 0.5f, 0.0, 500.0f, FilterType::bandPass },
                       CutoffCase { "BandPassLevel1", 1, 0.5f, 1.0, 6500.0f, FilterType::bandPass },
                       CutoffCase { "HighPassLevel0", 0, 0.5f, 0.0, 500.0f, FilterType::highPass },
                       CutoffCase { "HighPassLevel1", 0, 0.5f, 1.0, 6500.0f, FilterType::highPass },
                       CutoffCase { "HighPassRange1Level1", 0, 1.0f, 1.0, 12000.0f, FilterType::highPass },
                       CutoffCase { "HighPassHalfLevel", 0, 0.5f, 0.5, 3500.0f, FilterType::highPass }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct ResonanceCase
{
    // The resonance parameter value and the Q the filter is expected to use.
    float resonance;
    float q;
};

class Resonance
    : public FilterTest
    , public ::testing::WithParamInterface<ResonanceCase>
{
};

TEST_P (Resonance, GivesAWholeNumberQ)
{
    setParameter ("resonance", GetParam().resonance);
    processor.updateFilterCoefficients (0);
    // R2 is 1/Q. For example, resonance 0.5 gives Q 8 and R2 0.125. The 0.07 and 0.08 rows sit on
    // either side of the step from Q 1 to Q 2.
    EXPECT_FLOAT_EQ (processor.filterParameters->R2, 1.0f / GetParam().q);
}

INSTANTIATE_TEST_SUITE_P (Filter, Resonance,
                          ::testing::Values (ResonanceCase { 0.0f, 1.0f }, ResonanceCase { 0.5f, 8.0f },
                                             ResonanceCase { 1.0f, 15.0f }, ResonanceCase { 0.07f, 1.0f },
                                             ResonanceCase { 0.08f, 2.0f }),
                          [] (const auto& testCase) {
                              // Test names come out as "Resonance7Percent" and so on. lround keeps
                              // 0.07 * 100 from truncating to 6 if the float product falls just
                              // below 7.
                              return "Resonance" +
                                     std::to_string ((int) std::lround (testCase.param.resonance * 100.0f)) +
                                     "Percent";
                          });

TEST_F (FilterTest, TheSmootherMovesPartOfTheWayPerCall)
{
    setParameter ("typeOfFilter", 2.0f);
    // Step 0 at level 0 makes 3000 Hz the target for the low-pass type.
    setStep (0, 0.0); // target 3000 Hz

    processor.smoothedCutoff = 1000.0f;
    setParameter ("smoother", 1.0f);
    processor.updateFilterCoefficients (0);
    // Starting from 1000 Hz, the gap is 2000 Hz. Smoother 1 closes 10% of it, giving 1200 Hz.
    EXPECT_NEAR (processor.smoothedCutoff, 1200.0f, 1.0e-2f);

    setParameter ("smoother", 0.5f);
    processor.updateFilterCoefficients (0);
    // Smoother 0.5 closes 55% of the remaining 1800 Hz, giving 2190 Hz. A lower smoother value
    // moves further per call.
    EXPECT_NEAR (processor.smoothedCutoff, 1200.0f + 0.55f * 1800.0f, 1.0e-2f);

    setParameter ("smoother", 0.0f);
    processor.updateFilterCoefficients (0);
    // Smoother 0 jumps straight to the target.
    EXPECT_FLOAT_EQ (processor.smoothedCutoff, 3000.0f);
}

TEST_F (FilterTest, DryWetZeroPassesTheInputUnchanged)
{
    setParameter ("dryWet", 0.0f);
    juce::AudioBuffer<float> buffer (2, blockSize);

    // Several blocks are run so that any filter state carried between blocks would show up in the
    // output.
    for (int block = 0; block < 4; ++block)
    {
        const auto input = processSine (buffer);
        EXPECT_EQ (maxDifference (buffer, input, 0, blockSize), 0.0f);
    }
}

/** Runs a private copy of the filter beside the processor to know what its wet signal is. */
class MixTest : public FilterTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the processor is prepared and filterParameters exists. Each
        // reference filter holds the same parameter object, so every coefficient change the
        // processor makes reaches them as well. The warning suppression is needed because JUCE
        // marks this filter class deprecated.
        FilterTest::SetUp();
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        for (int c = 0; c < 2; ++c)
            reference.add (new juce::dsp::StateVariableFilter::Filter<float> (processor.filterParameters));
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    /** Processes one block; returns {input, wet}. */
    std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>> step (juce::AudioBuffer<float>& buffer)
    {
        // Both the processor and the reference filters get the same input from the same state.
        // step has to run for every block, or the reference filters fall behind the processor's
        // filter state.
        auto input = processSine (buffer);
        juce::AudioBuffer<float> wet (input);

        for (int c = 0; c < 2; ++c)
        {
            float* channel = wet.getWritePointer (c);
            // Wraps the single channel as a one-channel AudioBlock so each reference filter
            // processes only its own channel.
            juce::dsp::AudioBlock<float> block (&channel, 1, (size_t) wet.getNumSamples());
            reference[c]->process (juce::dsp::ProcessContextReplacing<float> (block));
        }

        return { input, wet };
    }

    juce::OwnedArray<juce::dsp::StateVariableFilter::Filter<float>> reference;
};

TEST_F (MixTest, FullyWetOutputIsTheFilterOutput)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int block = 0; block < 3; ++block)
    {
        const auto [input, wet] = step (buffer);
        // With the default mix, the output must match the reference filters.
        EXPECT_LT (maxDifference (buffer, wet, 0, blockSize), 1.0e-6f);
        // The output must also differ clearly from the input at 1 kHz, so a bypass cannot pass the
        // check above.
        EXPECT_GT (maxDifference (buffer, input, 0, blockSize), 0.01f);
    }
}

// Fully wet and steady, the output is the filters' own output, bit for bit, for every type, while
// the cutoff moves from block to block.
TEST_F (MixTest, FullyWetOutputIsTheFiltersOutputBitForBit)
{
    // A smoother of 0.5 makes the cutoff glide rather than jump. The step levels cycle through 0,
    // 0.25, 0.5, 0.75, 1, so every block has a new target.
    setParameter ("smoother", 0.5f);

    for (int i = 0; i < 64; ++i)
        setStep (i, (i % 5) / 4.0);

    juce::AudioBuffer<float> buffer (2, blockSize);

    // The cutoff glide is run for each filter type: low-pass, band-pass and high-pass.
    for (const auto type : { 2.0f, 1.0f, 0.0f })
    {
        setParameter ("typeOfFilter", type);

        for (int block = 0; block < 12; ++block)
        {
            // Setting currentStep by hand picks the step level for each block without needing a
            // host playhead.
            processor.currentStep = block;
            const auto [input, wet] = step (buffer);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (buffer.getSample (c, i), wet.getSample (c, i))
                        << type << " " << block << " " << c << " " << i;
        }
    }
}

TEST_F (MixTest, SwitchingTheEffectOffCrossfadesOverOneBlock)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    // A first block warms up both filter sets, so the fade happens with the filters already
    // running.
    step (buffer);

    processor.effectEnabled = false;
    const auto [input, wet] = step (buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            const auto g = 1.0f - (float) i / (float) blockSize; // JUCE's ramp: from 1 towards 0
            // At i = 0 the output is pure wet. At the last sample it is input * 1/256 + wet *
            // 255/256.
            const auto expected = input.getSample (c, i) * (1.0f - g) + wet.getSample (c, i) * g;
            ASSERT_NEAR (buffer.getSample (c, i), expected, 1.0e-5f) << c << " " << i;
        }

    // Later blocks pass the input, while the filter keeps running.
    const auto [laterInput, laterWet] = step (buffer);
    // After the fade, the output is the input exactly. Calling step still runs the reference
    // filters, so they stay in step with the processor's filter.
    EXPECT_EQ (maxDifference (buffer, laterInput, 0, blockSize), 0.0f);

    // And switching it back on fades the wet signal in again.
    processor.effectEnabled = true;
    const auto [onInput, onWet] = step (buffer);
    // On switching back on, the ramp runs the other way: the first sample is pure input and the
    // last is input/256 + wet * 255/256.
    EXPECT_LT (std::abs (buffer.getSample (0, 0) - onInput.getSample (0, 0)), 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (0, blockSize - 1),
                 onInput.getSample (0, blockSize - 1) / blockSize +
                     onWet.getSample (0, blockSize - 1) * (blockSize - 1) / blockSize,
                 1.0e-5f);
}

TEST_F (MixTest, ADottedStepFadesTheWetSignalOut)
{
    // The third argument marks step 3 as dotted. One block on step 2 comes first, so the move to
    // step 3 happens between blocks.
    setStep (3, 0.0, true);
    processor.currentStep = 2;
    juce::AudioBuffer<float> buffer (2, blockSize);
    step (buffer);

    processor.currentStep = 3;
    auto [input, wet] = step (buffer);
    // The dotted block starts fully wet and ends within 0.01 of the input, on channel 1.
    EXPECT_LT (std::abs (buffer.getSample (1, 0) - wet.getSample (1, 0)), 1.0e-6f);
    EXPECT_LT (std::abs (buffer.getSample (1, blockSize - 1) - input.getSample (1, blockSize - 1)), 0.01f);

    auto [dottedInput, dottedWet] = step (buffer);
    // The block after the dotted fade passes the input exactly.
    EXPECT_EQ (maxDifference (buffer, dottedInput, 0, blockSize), 0.0f);
}

TEST_F (FilterTest, AStoppedHostKeepsFilteringWithTheLevelZeroCutoff)
{
    struct StoppedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            // A stopped position with a known tempo and beat position. This lets the test tell
            // tempo tracking apart from stepping.
            info.setBpm (133.0);
            info.setPpqPosition (4.0);
            info.setIsPlaying (false);
            return info;
        }
    } playHead;

    setParameter ("typeOfFilter", 2.0f);
    // All steps are at level 1. A filter that kept stepping would head toward the level-1 cutoff
    // rather than 3000 Hz.
    for (int i = 0; i < 64; ++i)
        setStep (i, 1.0);

    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, blockSize);
    processSine (buffer); // the first tick differs from "none yet", so this block still steps once
    processSine (buffer);
    processor.setPlayHead (nullptr);

    // Once stopped, currentStep goes to -1 while the filter keeps running at 3000 Hz, the tempo is
    // still read from the host, and the wet gain stays full.
    EXPECT_EQ (processor.currentStep.load(), -1);
    EXPECT_NEAR (processor.smoothedCutoff, 3000.0f, 0.01f);
    EXPECT_DOUBLE_EQ (processor.bpm.load(), 133.0);
    EXPECT_FLOAT_EQ (processor.wetGain, 1.0f);
    testing_helpers::pumpMessages (20);
}

TEST_F (FilterTest, ABlockLongerThanPreparedKeepsTheDryInputBeyondThePreparedLength)
{
    setParameter ("dryWet", 1.0f);
    // A block three times the prepared length.
    juce::AudioBuffer<float> buffer (2, blockSize * 3);
    const auto input = processSine (buffer);

    // The first 256 samples are filtered. The 512 after them must be left exactly as they came in.
    EXPECT_GT (maxDifference (buffer, input, 0, blockSize), 0.01f);
    EXPECT_EQ (maxDifference (buffer, input, blockSize, blockSize * 3), 0.0f);
}

TEST_F (FilterTest, EmptyBlocksAndLowSampleRatesStayFinite)
{
    juce::AudioBuffer<float> empty (2, 0);
    // An empty block is processed before any settings change. The test only requires that the
    // sample checks that follow still pass.
    processor.processBlock (empty, midi);

    // A high-pass at 12 kHz under an 8 kHz sample rate must not blow up.
    setParameter ("typeOfFilter", 0.0f);
    setParameter ("filterRange", 1.0f);
    setParameter ("resonance", 1.0f);
    for (int i = 0; i < 64; ++i)
        setStep (i, 1.0);
    processor.currentStep = 4;

    // Each rate is prepared again with 64-sample blocks. At 8000 Hz, the 12 kHz cutoff is above
    // Nyquist (4 kHz).
    for (const auto rate : { 8000.0, 22050.0, 192000.0 })
    {
        processor.prepareToPlay (rate, 64);
        juce::AudioBuffer<float> buffer (2, 64);

        for (int block = 0; block < 50; ++block)
        {
            processSine (buffer, 3000.0f);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 64; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << rate;
        }
    }
}

// A host hands on whatever the plug-in before this one made: one bad sample must cost no more
// than the block it arrives in.
TEST_F (FilterTest, ABlockWithANonFiniteSampleLeavesTheNextBlocksFinite)
{
    // NaN, positive infinity and negative infinity are each tried with every filter type.
    const float poisons[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };

    for (const auto type : { 0.0f, 1.0f, 2.0f })
    {
        for (const auto poison : poisons)
        {
            setParameter ("typeOfFilter", type);
            // Preparing again for each case makes it start from fresh filter state.
            processor.prepareToPlay (sampleRate, blockSize);
            juce::AudioBuffer<float> buffer (2, blockSize);

            fillSine (buffer, 1000.0f);
            // The bad sample goes mid-block on channel 0 and at the very last sample on channel 1.
            // The last-sample case is the one that carries straight into the next block's state.
            buffer.setSample (0, blockSize / 2, poison);
            buffer.setSample (1, blockSize - 1, poison);
            processor.processBlock (buffer, midi);

            // The block that held the bad sample is not checked. Only the three blocks after it
            // must be finite.
            for (int block = 0; block < 3; ++block)
            {
                processSine (buffer);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)))
                            << "type " << type << ", poison " << poison << ", block " << block;
            }
        }
    }
}

TEST_F (FilterTest, PrepareFollowsTheOutputLayout)
{
    // In the fixture's default stereo layout there is one filter per output channel, and the wet
    // buffer matches the prepared size.
    EXPECT_EQ (processor.filters.size(), 2);
    EXPECT_EQ (processor.wetBuffer.getNumChannels(), 2);
    EXPECT_EQ (processor.wetBuffer.getNumSamples(), blockSize);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    // After switching to mono and preparing again, the filter count and wet buffer follow the new
    // layout and block size.
    processor.prepareToPlay (44100.0, 32);

    EXPECT_EQ (processor.filters.size(), 1);
    EXPECT_EQ (processor.wetBuffer.getNumChannels(), 1);
    EXPECT_EQ (processor.wetBuffer.getNumSamples(), 32);

    juce::AudioBuffer<float> buffer (1, 32);
    processSine (buffer);
    EXPECT_TRUE (std::isfinite (buffer.getSample (0, 31)));
}

TEST_F (FilterTest, MonoInputCopiesTheFirstChannelInTheStandaloneProgram)
{
    // dryWet 0 makes the output equal the input, so any change on channel 1 comes from the channel
    // copy.
    setParameter ("dryWet", 0.0f);
    processor.stereoInput = false;
    juce::AudioBuffer<float> buffer (2, blockSize);
    fillSine (buffer, 440.0f);
    buffer.clear (1, 0, blockSize);

    juce::AudioBuffer<float> pluginBuffer (buffer);
    processor.processBlock (pluginBuffer, midi);
    EXPECT_EQ (pluginBuffer.getMagnitude (1, 0, blockSize), 0.0f); // plug-ins never copy

    {
        const StandaloneScope standalone;
        // Within the scope the processor acts as the standalone program. There, the silent right
        // channel must become a copy of the left.
        processor.processBlock (buffer, midi);
    }

    // The standalone output differs from the plug-in output, which shows the copy actually
    // happened.
    EXPECT_EQ (maxDifference (buffer, pluginBuffer, 0, blockSize) > 0.0f, true);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
}
} // namespace

namespace
{
// The capture itself: without this, "no assertion" below could mean that none would be seen. Where
// the build compiles JUCE's assertions out (Release), it sees none, and "no assertion" says
// nothing there.
TEST (EmptyBlocks, TheErrorCaptureSeesAJuceAssertion)
{
    const testing_helpers::ErrorStreamCapture errors;
    jassert (false);
    // The expected result is juceAssertionsOn rather than true, so the test also passes in builds
    // without assertions.
    EXPECT_EQ (errors.sawAssertion(), testing_helpers::juceAssertionsOn) << errors.text();
}

/** Hosts send blocks of no samples (to flush parameters, or just because). Such a block must trip
    no assertion and leave no trace: a run with empty blocks between the real ones gives the same
    output, sample for sample, as the run without them, across a step change, a moving smoother
    and the effect switched off just before an empty block. */
TEST (EmptyBlocks, TripNoAssertionAndChangeNothingThatFollows)
{
    // A 512-sample block at 44100 Hz is shorter than the 5512.5-sample step length. So steps
    // change partway through the 24 blocks.
    constexpr int blockSize = 512, numBlocks = 24;

    // Each run builds its own processor and playhead, so both runs start from identical state.
    const auto run = [] (bool withEmptyBlocks)
    {
        TorvaneAudioProcessor processor;
        const auto set = [&processor] (const char* id, float value)
        {
            auto* parameter = processor.parameters.getParameter (id);
            // The plain value is converted to the parameter's 0-to-1 range before it is set, as
            // the host interface expects.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        };
        set ("smoother", 0.8f);

        for (int i = 0; i < StateKeys::numSteps; ++i)
            processor.parameters.state.setProperty (StateKeys::fader (i), (i % 4) / 3.0, nullptr);

        MovingPlayHead playHead; // 120 BPM at "1/16": a new step every 5512.5 samples
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (44100.0, blockSize);

        juce::AudioBuffer<float> output (2, blockSize * numBlocks);
        juce::AudioBuffer<float> block (2, blockSize), empty (2, 0);
        juce::MidiBuffer midi;
        bool assertion = false;

        for (int b = 0; b < numBlocks; ++b)
        {
            // Block 15 is also a multiple of 5, so the empty blocks come right after the effect is
            // switched off.
            if (b == 15)
                processor.effectEnabled = false;

            // Two empty blocks go in before real blocks 0, 5, 10, 15 and 20. Any assertion raised
            // while they run is recorded.
            if (withEmptyBlocks && b % 5 == 0)
            {
                const testing_helpers::ErrorStreamCapture errors;
                processor.processBlock (empty, midi);
                processor.processBlock (empty, midi);
                assertion = assertion || errors.sawAssertion();
            }

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, std::sin (0.07f * (float) (b * blockSize + i) + (float) c));

            processor.processBlock (block, midi);
            // Only real blocks advance the playhead. Empty blocks must not change the position or
            // the step timing.
            playHead.samples += blockSize;

            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, b * blockSize, block, c, 0, blockSize);
        }

        processor.setPlayHead (nullptr);
        testing_helpers::pumpMessages (20);
        return std::make_pair (output, assertion);
    };

    const auto [plain, plainAssertion] = run (false);
    const auto [interrupted, assertion] = run (true);
    EXPECT_FALSE (assertion) << "an empty block tripped an assertion";

    // The outputs must match exactly, not within a tolerance, since an empty block should leave no
    // trace at all.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < plain.getNumSamples(); ++i)
            ASSERT_EQ (plain.getSample (c, i), interrupted.getSample (c, i)) << c << " " << i;
}
} // namespace
