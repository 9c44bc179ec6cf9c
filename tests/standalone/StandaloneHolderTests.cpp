#include "ProcessorTestFixture.h"
#include "StandaloneTestHelpers.h"
#include "TestHelpers.h"
#include "processor/TorvaneAudioProcessor.h"

#include <optional>

using namespace standalone_testing;

namespace
{
/** A holder whose real sound card (if the machine has one) is closed, so that only the test's
    fake device drives it. The processor hands back its input unchanged (dry/wet 0). */
struct HolderWithFakeDevice
{
    explicit HolderWithFakeDevice (juce::PropertySet* settings = nullptr)
        : holder (settings)
    {
        holder.deviceManager.closeAudioDevice();
        setParameter (*holder.processor, "dryWet", 0.0f);
    }

    ~HolderWithFakeDevice() { holder.audioDeviceStopped(); }

    void start (FakeAudioDevice& device) { holder.audioDeviceAboutToStart (&device); }

    /** What the bar's "UNMUTE INPUT" button does, followed by the message-loop turn that carries
        the change to the holder. */
    void unmuteAndDeliver()
    {
        holder.shouldMuteInput.setValue (false);
        ASSERT_TRUE (testing_helpers::pumpUntil ([this] { return !holder.muteInput.load(); }));
    }

    juce::OZStandalonePluginHolder holder;
};
} // namespace

TEST (StandaloneHolder, MutedInputReachesTheProcessorAsSilence)
{
    HolderWithFakeDevice fixture;
    FakeAudioDevice device (2, 2, 256);
    fixture.start (device);

    ASSERT_TRUE (fixture.holder.muteInput.load());

    DeviceBlock block (2, 2, 256);
    block.runThrough (fixture.holder);
    EXPECT_TRUE (block.outputIsSilent());
}

TEST (StandaloneHolder, RealInputFollowsOnceTheUnmuteHasReachedTheHolder)
{
    HolderWithFakeDevice fixture;
    FakeAudioDevice device (2, 2, 256);
    fixture.start (device);

    // The click changes the Value at once, but the holder hears of it on the message loop: until
    // then the audio thread keeps handing the processor silence.
    fixture.holder.shouldMuteInput.setValue (false);
    DeviceBlock beforeDelivery (2, 2, 256);
    beforeDelivery.runThrough (fixture.holder);
    EXPECT_TRUE (beforeDelivery.outputIsSilent());

    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return !fixture.holder.muteInput.load(); }));

    DeviceBlock afterDelivery (2, 2, 256);
    afterDelivery.runThrough (fixture.holder);
    EXPECT_TRUE (afterDelivery.outputEchoesInput());
}

namespace
{
struct CallbackShape
{
    const char* name;
    int announcedInputs, announcedSamples;
    int deliveredInputs, deliveredSamples;
};

// Devices that deliver more than they announced when they started, and one that delivers less.
const CallbackShape callbackShapes[] = {
    { "more samples", 2, 256, 2, 4096 },   { "more input channels", 1, 256, 2, 256 },
    { "more of both", 1, 64, 2, 4096 },    { "inputs where none were announced", 0, 256, 2, 256 },
    { "a shorter block", 2, 256, 2, 100 },
};
} // namespace

TEST (StandaloneHolder, CallbacksLargerThanAnnouncedStaySilentWhileMuted)
{
    for (const auto& shape : callbackShapes)
    {
        SCOPED_TRACE (shape.name);
        HolderWithFakeDevice fixture;
        FakeAudioDevice device (shape.announcedInputs, 2, shape.announcedSamples);
        fixture.start (device);

        DeviceBlock block (shape.deliveredInputs, 2, shape.deliveredSamples);
        block.runThrough (fixture.holder);
        EXPECT_TRUE (block.outputIsSilent());
    }
}

TEST (StandaloneHolder, CallbacksLargerThanAnnouncedPassTheInputOnceUnmuted)
{
    for (const auto& shape : callbackShapes)
    {
        SCOPED_TRACE (shape.name);
        HolderWithFakeDevice fixture;
        FakeAudioDevice device (shape.announcedInputs, 2, shape.announcedSamples);
        fixture.start (device);
        fixture.unmuteAndDeliver();

        DeviceBlock block (shape.deliveredInputs, 2, shape.deliveredSamples);
        block.runThrough (fixture.holder);
        EXPECT_TRUE (block.outputEchoesInput());
    }
}

TEST (StandaloneHolder, DeviceWithoutInputsGivesTheProcessorNoInput)
{
    HolderWithFakeDevice fixture;
    FakeAudioDevice device (0, 2, 256);
    fixture.start (device);

    EXPECT_EQ (fixture.holder.emptyBuffer.getNumChannels(), 0);

    for (const bool muted : { true, false })
    {
        SCOPED_TRACE (muted ? "muted" : "unmuted");

        if (!muted)
            fixture.unmuteAndDeliver();

        DeviceBlock block (0, 2, 256);
        block.runThrough (fixture.holder);
        EXPECT_TRUE (block.outputIsSilent());
    }
}

TEST (StandaloneHolder, SilentSubstituteFollowsTheRunningDevice)
{
    HolderWithFakeDevice fixture;
    FakeAudioDevice device (2, 2, 480);
    fixture.start (device);

    EXPECT_EQ (fixture.holder.emptyBuffer.getNumChannels(), 2);
    EXPECT_EQ (fixture.holder.emptyBuffer.getNumSamples(), 480);

    fixture.holder.audioDeviceStopped();
    EXPECT_EQ (fixture.holder.emptyBuffer.getNumChannels(), 0);
    EXPECT_EQ (fixture.holder.emptyBuffer.getNumSamples(), 0);
}

TEST (StandaloneHolder, RunsWithoutAnyAudioDevice)
{
    TemporarySettings settings;
    auto& properties = settings.open();

    {
        juce::OZStandalonePluginHolder holder (&properties);
        holder.deviceManager.closeAudioDevice();
        ASSERT_EQ (holder.deviceManager.getCurrentAudioDevice(), nullptr);
        ASSERT_NE (holder.processor, nullptr);
        EXPECT_TRUE (holder.processorHasPotentialFeedbackLoop);

        // The editor opens and closes, and the state can be saved, with no sound card at all.
        std::unique_ptr<juce::AudioProcessorEditor> editor (holder.processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        holder.processor->editorBeingDeleted (editor.get());
        editor = nullptr;

        holder.savePluginState();
        EXPECT_TRUE (properties.containsKey ("filterState"));
    }

    EXPECT_TRUE (properties.containsKey ("shouldMuteInput"));
    EXPECT_TRUE (properties.containsKey ("audioSetup"));
}

TEST (StandaloneHolder, GetInstanceIsNullWithoutTheMainWindow)
{
    juce::OZStandalonePluginHolder holder (nullptr);
    EXPECT_EQ (juce::OZStandalonePluginHolder::getInstance(), nullptr);

    ScopedStandaloneWrapperType standalone;
    EXPECT_EQ (juce::OZStandalonePluginHolder::getInstance(), nullptr);
}

//==============================================================================
// Sound cards of more channels than the processor's stereo pair.
namespace
{
/** Blocks of a 10 kHz tone on the first input (0.5) and the second (0.25), and a loud 0.9 on
    every further input, so that an output shows which input it carries. */
struct ToneBlock : DeviceBlock
{
    ToneBlock (int numInputs, int numOutputs, int numSamples, int& phase)
        : DeviceBlock (numInputs, numOutputs, numSamples)
    {
        for (int i = 0; i < numSamples; ++i, ++phase)
        {
            const auto tone =
                std::sin (2.0f * juce::MathConstants<float>::pi * 10000.0f * (float) phase / 48000.0f);

            for (int c = 0; c < numInputs; ++c)
                input.setSample (c, i, c == 0 ? 0.5f * tone : c == 1 ? 0.25f * tone : 0.9f);
        }
    }

    float largestDifference (int outputChannel, const juce::AudioBuffer<float>& other, int otherChannel) const
    {
        float largest = 0.0f;

        for (int i = 0; i < output.getNumSamples(); ++i)
            largest = std::max (
                largest, std::abs (output.getSample (outputChannel, i) - other.getSample (otherChannel, i)));

        return largest;
    }
};

/** What a player makes of the tone on a plain stereo card: the reference for outputs 1 and 2. */
struct StereoReference
{
    StereoReference()
    {
        player.setProcessor (&processor);
        player.audioDeviceAboutToStart (&device);
    }

    ~StereoReference()
    {
        player.audioDeviceStopped();
        player.setProcessor (nullptr);
    }

    TorvaneAudioProcessor processor;
    juce::AudioProcessorPlayer player;
    FakeAudioDevice device { 2, 2, 256 };
};
} // namespace

TEST (StandaloneHolder, ManyChannelCardsPlayTheStereoPairOnTheirFirstTwoOutputs)
{
    // The STEREO/MONO choice is the standalone program's.
    StandaloneScope standaloneProgram;

    for (const auto channels : { 2, 8, 32 })
    {
        for (const bool stereoInput : { true, false })
        {
            SCOPED_TRACE (juce::String (channels) + " channels, " + (stereoInput ? "STEREO" : "MONO"));
            HolderWithFakeDevice fixture;
            auto& holder = fixture.holder;
            auto& processor = dynamic_cast<TorvaneAudioProcessor&> (*holder.processor);
            setParameter (processor, "dryWet", 0.5f);
            processor.stereoInput = stereoInput;

            // The same processor on a plain stereo card, given the first two inputs.
            StereoReference reference;
            setParameter (reference.processor, "dryWet", 0.5f);
            reference.processor.stereoInput = stereoInput;

            testing_helpers::ErrorStreamCapture errors;
            FakeAudioDevice device (channels, channels, 256);
            holder.audioDeviceAboutToStart (&device);

            // Muted (the first run's default): silence on every output, as on a stereo card given
            // silence.
            int phase = 0, referencePhase = 0;
            ToneBlock muted (channels, channels, 256, phase);
            muted.runThrough (holder);
            ToneBlock silence (2, 2, 256, referencePhase);
            silence.input.clear();
            silence.runThrough (reference.player);

            for (int c = 0; c < channels; ++c)
                EXPECT_EQ (muted.output.getMagnitude (c, 0, 256), 0.0f) << "muted, output " << c + 1;

            fixture.unmuteAndDeliver();

            std::optional<ToneBlock> card, stereo;

            for (int b = 0; b < 4; ++b)
            {
                card.emplace (channels, channels, 256, phase);
                card->runThrough (holder);
                stereo.emplace (2, 2, 256, referencePhase);
                stereo->runThrough (reference.player);
            }

            holder.audioDeviceStopped();

            EXPECT_EQ (errors.text(), "");
            EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
            EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

            // Outputs 1 and 2 carry what a stereo card plays, filtered; MONO plays the first input
            // on both.
            for (int c = 0; c < 2; ++c)
            {
                EXPECT_LT (card->largestDifference (c, stereo->output, c), 1.0e-6f) << "output " << c + 1;
                EXPECT_GT (card->largestDifference (c, card->input, stereoInput ? c : 0), 0.05f)
                    << "output " << c + 1;
                EXPECT_GT (card->output.getMagnitude (c, 0, 256), 0.01f) << "output " << c + 1;
            }

            EXPECT_EQ (card->largestDifference (0, card->output, 1) < 1.0e-6f, !stereoInput);

            float beyond = 0.0f;

            for (int c = 2; c < channels; ++c)
                beyond = std::max (beyond, card->output.getMagnitude (c, 0, 256));

            EXPECT_EQ (beyond, 0.0f);

            std::cout << channels << " channels, " << (stereoInput ? "STEREO" : "MONO")
                      << ": peaks of outputs 1 and 2: " << card->output.getMagnitude (0, 0, 256) << ", "
                      << card->output.getMagnitude (1, 0, 256)
                      << " (a stereo card: " << stereo->output.getMagnitude (0, 0, 256) << ", "
                      << stereo->output.getMagnitude (1, 0, 256)
                      << "; inputs 0.5, 0.25); outputs 3 and up: " << beyond
                      << "; JUCE assertion lines: " << assertionLines (errors.text()) << "\n";
        }
    }
}
