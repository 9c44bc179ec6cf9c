/*  Real audio through the built VST3, loaded with JUCE's own VST3 hosting.

    Everything reaches the plug-in as a host would send it: parameters as normalised values
    through the hosted instance (they land at the start of the next block), step levels and dots
    through a state block, the transport through a play head. Nothing here links the processor;
    the expected output comes from the low-pass response of the state-variable filter
    (a bilinear transform pre-warped at the cutoff) and from the stepping rule worked out in
    samples. */

#include "HostTestHelpers.h"
#include "MovingPlayHead.h"

#include <cmath>
#include <functional>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

//==============================================================================
// Parameters, by their index in the host's list, with their plain ranges.

struct ParameterRange
{
    int index;
    float minimum, maximum;
};

constexpr ParameterRange typeOfFilter { 0, 0.0f, 2.0f };
constexpr ParameterRange filterRange { 1, 0.0f, 1.0f };
constexpr ParameterRange resonance { 2, 0.0f, 1.0f };
constexpr ParameterRange smoother { 3, 0.0f, 1.0f };
constexpr ParameterRange quantize { 4, 1.0f, 11.0f };
constexpr ParameterRange dryWet { 9, 0.0f, 1.0f };
constexpr ParameterRange direction { 10, 0.0f, 2.0f };

void setPlain (juce::AudioPluginInstance& plugin, const ParameterRange& range, float value)
{
    auto* parameter = plugin.getParameters()[range.index];
    ASSERT_NE (parameter, nullptr);
    const auto normalised = (value - range.minimum) / (range.maximum - range.minimum);
    parameter->setValueNotifyingHost (normalised);
    EXPECT_NEAR (parameter->getText (normalised, 100).getFloatValue(), value, 1.0e-4)
        << parameter->getName (100);
}

struct FilterSettings
{
    float type = 2.0f; // low-pass
    float range = 0.5f;
    float resonanceValue = 0.0f; // Q 1: flat passband
    float smootherValue = 0.0f;  // the cutoff jumps to each step's target
    float wet = 1.0f;
};

void applySettings (juce::AudioPluginInstance& plugin, const FilterSettings& settings)
{
    setPlain (plugin, typeOfFilter, settings.type);
    setPlain (plugin, filterRange, settings.range);
    setPlain (plugin, resonance, settings.resonanceValue);
    setPlain (plugin, smoother, settings.smootherValue);
    setPlain (plugin, quantize, 7.0f); // "1/16": four steps per quarter note
    setPlain (plugin, dryWet, settings.wet);
    setPlain (plugin, direction, 0.0f);
}

//==============================================================================
// Step levels, dots and the loop range go in through the state, the one way a host has.

struct StepPattern
{
    std::vector<double> levels; // step i gets levels[i % size]
    std::vector<bool> dots;     // likewise; empty: no dots
    int loopEnd = 32;
};

/** Reads the hosted plug-in's state, rewrites the per-step properties inside the plug-in's own
    block and hands the state back. The host's state is an XML element whose "IComponent" child
    holds, in base64, the plug-in's block (magic number, length, one line of XML, a zero byte)
    followed by the wrapper's private data, which is kept as it is. */
void writeSteps (juce::AudioPluginInstance& plugin, const StepPattern& pattern)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);

    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    ASSERT_NE (head, nullptr);
    auto* component = head->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    juce::MemoryBlock componentState;
    ASSERT_TRUE (componentState.fromBase64Encoding (component->getAllSubText()));
    ASSERT_GT (componentState.getSize(), 9u);

    const auto ownSize = (size_t) juce::ByteOrder::littleEndianInt (componentState.begin() + 4) + 9;
    ASSERT_LE (ownSize, componentState.getSize());

    auto own = juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) ownSize);
    ASSERT_NE (own, nullptr);
    ASSERT_TRUE (own->hasTagName ("PARAMETERS"));

    for (int i = 0; i < 64; ++i)
    {
        const auto level = pattern.levels[(size_t) i % pattern.levels.size()];
        const auto dot = !pattern.dots.empty() && pattern.dots[(size_t) i % pattern.dots.size()];
        own->setAttribute ("fader" + juce::String (i), juce::String (level, 10));
        own->setAttribute ("dots" + juce::String (i), dot ? 1 : 0);
    }

    own->setAttribute ("LoopRangeMin", 0);
    own->setAttribute ("LoopRangeMax", pattern.loopEnd);

    juce::MemoryBlock rebuilt;
    juce::AudioProcessor::copyXmlToBinary (*own, rebuilt);
    rebuilt.append (componentState.begin() + ownSize, componentState.getSize() - ownSize);

    component->deleteAllTextElements();
    component->addTextElement (rebuilt.toBase64Encoding());

    juce::MemoryBlock newHostState;
    juce::AudioProcessor::copyXmlToBinary (*head, newHostState);
    plugin.setStateInformation (newHostState.getData(), (int) newHostState.getSize());
}

/** Low-pass level whose cutoff, with filterRange 0.5 (3000 Hz at level 0, 50 Hz at level 1),
    is the given frequency. */
double lowPassLevelFor (double cutoff)
{
    return (3000.0 - cutoff) / (3000.0 - 50.0);
}

/** Gain in dB of the low-pass state-variable filter at a frequency. */
double lowPassGainDb (double frequency, double cutoff, double q, double sampleRate)
{
    const auto omega = std::tan (pi * frequency / sampleRate) / std::tan (pi * cutoff / sampleRate);
    return -10.0 * std::log10 (juce::square (1.0 - omega * omega) + juce::square (omega / q));
}

//==============================================================================
/** A sine test signal with a continuous phase across blocks of any size. */
struct Sine
{
    double frequency, sampleRate, amplitude = 0.5;
    juce::int64 sample = 0;

    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto value =
                (float) (amplitude * std::sin (2.0 * pi * frequency * (double) (sample + i) / sampleRate));

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, value);
        }

        sample += buffer.getNumSamples();
    }

    double rms() const { return amplitude / std::sqrt (2.0); }
};

double rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    double sum = 0.0;

    for (int i = start; i < start + length; ++i)
        sum += juce::square ((double) buffer.getSample (channel, i));

    return length > 0 ? std::sqrt (sum / length) : 0.0;
}

double toDb (double ratio)
{
    return 20.0 * std::log10 (juce::jmax (ratio, 1.0e-12));
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (c, i)))
                return false;

    return true;
}

/** One hosted plug-in with its play head, prepared for a sample rate and block size. */
struct HostedTorvane
{
    HostedTorvane (double rate, int blockSize)
    {
        plugin = loadTorvane (rate, blockSize);

        if (plugin != nullptr)
        {
            plugin->setPlayHead (&playHead);
            prepare (rate, blockSize);
        }
    }

    ~HostedTorvane()
    {
        if (plugin != nullptr)
        {
            plugin->releaseResources();
            plugin->setPlayHead (nullptr);
        }
    }

    /** Prepares again without releasing first, as a host does when the rate changes. */
    void prepare (double rate, int blockSize)
    {
        playHead.sampleRate = rate;
        plugin->prepareToPlay (rate, blockSize);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        playHead.samples += buffer.getNumSamples();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    MovingPlayHead playHead;
};

//==============================================================================
/*  120 BPM at "1/16" is 5512.5 samples per step at 44.1 kHz, so with 512-sample blocks the step
    changes in the first block whose start lies at or past k * 5512.5 samples: blocks 11, 22, 33,
    44, 54, ... Odd steps are dotted (the output is the input, bit for bit, once the crossfade
    block is over); even steps filter a 2 kHz sine with four different cutoffs. The dotted steps
    sit at level 1, so the filter state is tiny whenever an active step starts and every active
    step settles within a block or two. */
TEST (VST3HostAudio, StepsChangeAtTheExpectedBlocksAndTheOutputFollowsTheirLevels)
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 512;
    constexpr int numSteps = 8;
    constexpr double toneHz = 2000.0;
    const double cutoffs[numSteps] = { 1000.0, 50.0, 200.0, 50.0, 50.0, 50.0, 500.0, 50.0 };
    const bool dotted[numSteps] = { false, true, false, true, false, true, false, true };

    HostedTorvane host (rate, blockSize);
    ASSERT_NE (host.plugin, nullptr);

    StepPattern pattern;
    pattern.loopEnd = numSteps;

    for (int i = 0; i < numSteps; ++i)
    {
        pattern.levels.push_back (lowPassLevelFor (cutoffs[i]));
        pattern.dots.push_back (dotted[i]);
    }

    writeSteps (*host.plugin, pattern);
    applySettings (*host.plugin, {});

    const auto stepAtBlock = [] (int block)
    { return (int) std::floor ((double) block * blockSize / rate * 2.0 * 4.0); }; // 2 beats/s, 4 steps/beat

    constexpr int numBlocks = 260; // 24 steps: three passes of the loop
    Sine tone { toneHz, rate };
    juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);

    struct StepRun
    {
        int step = 0;
        double sumOfSquares = 0.0;
        int samples = 0;
    };
    std::vector<StepRun> settledRuns;
    int firstBlockOfStep = 0;

    for (int block = 0; block < numBlocks; ++block)
    {
        tone.fill (input);
        output.makeCopyOf (input);
        host.process (output);
        ASSERT_TRUE (allFinite (output)) << "block " << block;

        const auto position = stepAtBlock (block);
        const auto changed = block > 0 && position != stepAtBlock (block - 1);
        const auto step = position % numSteps;
        SCOPED_TRACE (testing::Message() << "block " << block << ", step " << step);

        if (changed || block == 0)
            firstBlockOfStep = block;

        EXPECT_EQ (output.getSample (0, blockSize / 3), output.getSample (1, blockSize / 3));

        bool equalsInput = true;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                equalsInput = equalsInput && output.getSample (c, i) == input.getSample (c, i);

        if (changed)
        {
            // The crossfade between wet and dry runs over exactly this block.
            EXPECT_FALSE (equalsInput) << "no crossfade in the block where the step changes";
            const auto head = rmsOf (output, 0, 0, blockSize / 4);
            const auto tail = rmsOf (output, 0, blockSize * 3 / 4, blockSize / 4);

            if (dotted[step])
                EXPECT_GT (toDb (tail / head), 6.0) << "the dry signal should fade in";
            else
                EXPECT_GT (toDb (head / tail), 6.0) << "the dry signal should fade out";
        }
        else if (dotted[step])
        {
            EXPECT_TRUE (equalsInput) << "a dotted step passes the input unchanged";
        }
        else
        {
            EXPECT_LT (toDb (rmsOf (output, 0, 0, blockSize) / tone.rms()), -8.0) << "an active step filters";

            // Skip the crossfade block and one more while the new cutoff settles.
            if (block >= firstBlockOfStep + 2)
            {
                if (settledRuns.empty() || settledRuns.back().step != position)
                    settledRuns.push_back ({ position });

                for (int i = 0; i < blockSize; ++i)
                    settledRuns.back().sumOfSquares += juce::square ((double) output.getSample (0, i));

                settledRuns.back().samples += blockSize;
            }
        }
    }

    // Three passes of four active steps, each at the level its cutoff gives the 2 kHz tone.
    ASSERT_GE (settledRuns.size(), 11u);

    for (const auto& run : settledRuns)
    {
        const auto step = run.step % numSteps;
        const auto measured = toDb (std::sqrt (run.sumOfSquares / run.samples) / tone.rms());
        const auto expected = lowPassGainDb (toneHz, cutoffs[step], 1.0, rate);
        EXPECT_NEAR (measured, expected, 0.5) << "step " << step << " (cutoff " << cutoffs[step] << " Hz)";

        if (run.step < numSteps)
            std::cout << "[ figures  ] 2 kHz on step " << step << " (cutoff " << cutoffs[step]
                      << " Hz): " << juce::String (measured, 2) << " dB (filter response "
                      << juce::String (expected, 2) << " dB)" << std::endl;
    }
}

//==============================================================================
/*  The attenuation figures of a level-1 and a level-0 step, at several sample rates in a row in
    one instance, prepared again for each rate without being released. Every step carries the
    same level, so the measurement does not depend on which step plays. */
struct ResponseCase
{
    const char* name;
    double toneHz;
    double level;
    double lowestDb, highestDb;
};

const ResponseCase responseCases[] = {
    { "5 kHz on a level-1 step (cutoff 50 Hz)", 5000.0, 1.0, -1000.0, -40.0 },
    { "500 Hz on a level-0 step (cutoff 3000 Hz)", 500.0, 0.0, -1.0, 1.0 },
    { "2 kHz on a level-1 step (cutoff 50 Hz)", 2000.0, 1.0, -1000.0, -40.0 },
    { "50 Hz on a level-0 step (cutoff 3000 Hz)", 50.0, 0.0, -1.0, 1.0 },
};

TEST (VST3HostAudio, LowPassFiguresHoldAcrossSampleRateChangesWithoutRelease)
{
    constexpr int blockSize = 512;
    const double rates[] = { 44100.0, 96000.0, 48000.0, 22050.0, 44100.0 };

    HostedTorvane host (rates[0], blockSize);
    ASSERT_NE (host.plugin, nullptr);
    applySettings (*host.plugin, {});

    juce::AudioBuffer<float> buffer (2, blockSize);

    for (const auto rate : rates)
    {
        host.prepare (rate, blockSize);

        for (const auto& row : responseCases)
        {
            SCOPED_TRACE (testing::Message() << row.name << " at " << rate << " Hz");
            writeSteps (*host.plugin, { { row.level }, {}, 32 });

            // A quarter of a second for the cutoff to settle (dozens of time constants even at
            // 50 Hz), then a quarter of a second measured.
            const auto settleBlocks = (int) (rate * 0.25) / blockSize;
            const auto measureBlocks = settleBlocks;
            Sine tone { row.toneHz, rate };
            double sumOfSquares = 0.0;
            bool finite = true;

            for (int block = 0; block < settleBlocks + measureBlocks; ++block)
            {
                tone.fill (buffer);
                host.process (buffer);
                finite = finite && allFinite (buffer);

                if (block >= settleBlocks)
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < blockSize; ++i)
                            sumOfSquares += juce::square ((double) buffer.getSample (c, i));
            }

            EXPECT_TRUE (finite);
            const auto measured =
                toDb (std::sqrt (sumOfSquares / (2.0 * measureBlocks * blockSize)) / tone.rms());
            const auto cutoff = row.level > 0.5 ? 50.0 : 3000.0;
            const auto expected = lowPassGainDb (row.toneHz, cutoff, 1.0, rate);

            EXPECT_GE (measured, row.lowestDb);
            EXPECT_LE (measured, row.highestDb);
            EXPECT_NEAR (measured, expected, 0.5);
            std::cout << "[ figures  ] " << row.name << " at " << rate
                      << " Hz: " << juce::String (measured, 2) << " dB (filter response "
                      << juce::String (expected, 2) << " dB)" << std::endl;
        }
    }
}

//==============================================================================
/*  Host blocks of any size from 1 to 8192 samples. Every step is at level 1 (cutoff 50 Hz) and the
    tone is 5 kHz, so every block must come out filtered far below the input.

    A VST3 host announces the largest block in setupProcessing and never sends a larger one;
    JUCE's VST3 wrapper copies each block into scratch space of exactly that size, so a larger
    block would overrun the wrapper's heap before the processor sees it. A host that needs larger
    blocks prepares again first, without releasing, and that is what the later phases do. (A
    block longer than the prepared size reaching the processor directly is covered by the unit
    tests of the filter.) */
struct BlockSizePhase
{
    int preparedSize;
    std::vector<int> blockSizes;
};

TEST (VST3HostAudio, AnyBlockSizeUpTo8192)
{
    constexpr double rate = 44100.0;
    const BlockSizePhase phases[] = {
        { 512, { 1, 2, 3, 7, 64, 511, 512, 100 } },
        { 8192, { 513, 1000, 4096, 8192, 1, 7, 8191 } }, // larger than first prepared
        { 64, { 64, 1, 63, 17 } },                       // and smaller again
        { 8192, { 8192, 3, 8192 } },
    };

    HostedTorvane host (rate, phases[0].preparedSize);
    ASSERT_NE (host.plugin, nullptr);
    writeSteps (*host.plugin, { { 1.0 }, {}, 32 });
    applySettings (*host.plugin, {});

    Sine tone { 5000.0, rate };

    for (const auto& phase : phases)
    {
        host.prepare (rate, phase.preparedSize);

        // Preparing resets the filters: let the 50 Hz low-pass settle on the tone again.
        juce::AudioBuffer<float> settle (2, phase.preparedSize);

        for (int done = 0; done < 16384; done += phase.preparedSize)
        {
            tone.fill (settle);
            host.process (settle);
        }

        for (const auto size : phase.blockSizes)
        {
            SCOPED_TRACE (testing::Message() << "block size " << size << ", prepared " << phase.preparedSize);
            juce::AudioBuffer<float> buffer (2, size);
            const auto repeats = juce::jmax (2, 4096 / size);
            double sumOfSquares = 0.0;
            bool finite = true;

            for (int r = 0; r < repeats; ++r)
            {
                tone.fill (buffer);
                host.process (buffer);
                finite = finite && allFinite (buffer);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < size; ++i)
                        sumOfSquares += juce::square ((double) buffer.getSample (c, i));
            }

            EXPECT_TRUE (finite);
            EXPECT_LT (toDb (std::sqrt (sumOfSquares / (2.0 * repeats * size)) / tone.rms()), -40.0);
        }
    }
}

//==============================================================================
/*  No NaN or infinity out of any filter type at the extremes: full resonance, the far end of the
    range (a 12 kHz high-pass above the Nyquist frequency of 22.05 kHz), levels 0 and 1, a slow
    smoother and a half-wet mix, fed with full-scale noise, a square wave and DC. */
struct ExtremeCase
{
    const char* name;
    float type;
    double rate;
};

const ExtremeCase extremeCases[] = {
    { "high-pass at 22.05 kHz", 0.0f, 22050.0 }, { "band-pass at 22.05 kHz", 1.0f, 22050.0 },
    { "low-pass at 22.05 kHz", 2.0f, 22050.0 },  { "high-pass at 44.1 kHz", 0.0f, 44100.0 },
    { "band-pass at 96 kHz", 1.0f, 96000.0 },    { "low-pass at 192 kHz", 2.0f, 192000.0 },
};

TEST (VST3HostAudio, NoNaNOrInfinityAtTheExtremes)
{
    constexpr int blockSize = 256;

    for (const auto& row : extremeCases)
    {
        SCOPED_TRACE (row.name);
        HostedTorvane host (row.rate, blockSize);
        ASSERT_NE (host.plugin, nullptr);

        for (const auto level : { 0.0, 1.0 })
        {
            writeSteps (*host.plugin, { { level, 1.0 - level }, { false, false, true }, 32 });
            applySettings (*host.plugin, { row.type, 1.0f, 1.0f, 1.0f, 0.5f });

            juce::Random random (42);
            juce::AudioBuffer<float> buffer (2, blockSize);
            float peak = 0.0f;
            bool finite = true;

            for (int block = 0; block < 200; ++block)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto part = block / 50; // noise, square, DC, noise again
                    const auto value = part == 1   ? ((i / 16) % 2 == 0 ? 1.0f : -1.0f)
                                       : part == 2 ? 1.0f
                                                   : random.nextFloat() * 2.0f - 1.0f;
                    buffer.setSample (0, i, value);
                    buffer.setSample (1, i, -value);
                }

                host.process (buffer);
                finite = finite && allFinite (buffer);
                peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
            }

            EXPECT_TRUE (finite) << "level " << level;
            // Q 15 lifts the resonance by about 24 dB; anything far beyond that is a blow-up.
            EXPECT_LT (peak, 100.0f) << "level " << level;
        }
    }
}
} // namespace
