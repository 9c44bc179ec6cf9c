#include "StandaloneTestHelpers.h"
#include "TestHelpers.h"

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
