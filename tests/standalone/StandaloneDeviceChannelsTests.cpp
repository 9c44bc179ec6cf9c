// The standalone program on JUCE's real ALSA device type with null sinks of 2, 8 and 32
// channels, opened from the settings the way the program opens the devices a user chose: the
// processor stays on its stereo buses, and plays, with no assertion from JUCE, and the input-mute
// bar works as on a stereo card. (What the outputs carry is measured on a card the test drives
// itself, in the holder's tests: a null sink keeps nothing.)

#include "AlsaNullSinks.h"
#include "ProcessorTestFixture.h"
#include "StandaloneTestHelpers.h"
#include "XErrorTolerance.h"
#include "ui/DesktopTestWindow.h"

#include <atomic>
#include <iostream>

using namespace standalone_testing;

namespace
{
using Window = juce::OZStandaloneFilterWindow;
using testing_helpers::pumpUntil;

/** Counts the device's blocks, running after the holder in the device manager's callback. */
struct BlockCounter : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        ++blocks;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    std::atomic<int> blocks { 0 };
};

class StandaloneDeviceChannels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "real windows need a display";

        tolerateXErrors();
    }

    ui_testing::ScopedDisplayLock displayLock;
    ScopedStandaloneWrapperType standalone;
    StandaloneScope standaloneProgram;
    ScopedAlsaNullSinks sinks { 2, 8, 32 };
};
} // namespace

TEST_F (StandaloneDeviceChannels, CardsOfManyChannelsPlayTheStereoProcessorWithoutAnAssertion)
{
    for (const auto channels : { 2, 8, 32 })
    {
        SCOPED_TRACE (juce::String (channels) + " channels");
        const auto sink = ScopedAlsaNullSinks::nameFor (channels);
        TemporarySettings settings;
        auto& properties = settings.open();
        properties.setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"" +
                                               sink + "\" audioInputDeviceName=\"" + sink + "\"/>");

        testing_helpers::ErrorStreamCapture errors;
        BlockCounter counter;

        {
            Window window ("Torvane", juce::Colours::darkgrey, &properties);
            auto& holder = *window.getPluginHolder();
            auto& content = dynamic_cast<Window::MainContentComponent&> (*window.getContentComponent());
            auto* device = holder.deviceManager.getCurrentAudioDevice();
            ASSERT_NE (device, nullptr);
            EXPECT_EQ (device->getName(), sink);
            EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), channels);
            EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), channels);

            EXPECT_EQ (holder.processor->getTotalNumInputChannels(), 2);
            EXPECT_EQ (holder.processor->getTotalNumOutputChannels(), 2);
            EXPECT_EQ (holder.processor->getSampleRate(), device->getCurrentSampleRate());

            holder.deviceManager.addAudioCallback (&counter);
            EXPECT_TRUE (pumpUntil ([&] { return counter.blocks.load() > 20; }, 10000));

            // The bar is up (the input muted) and "UNMUTE INPUT" lets the input through.
            EXPECT_TRUE (content.notification.isVisible());
            EXPECT_TRUE (holder.muteInput.load());
            content.notification.unmuteButton.triggerClick();
            EXPECT_TRUE (
                pumpUntil ([&] { return !content.notification.isVisible() && !holder.muteInput.load(); }));

            const auto before = counter.blocks.load();
            EXPECT_TRUE (pumpUntil ([&] { return counter.blocks.load() > before + 20; }, 10000));

            holder.deviceManager.removeAudioCallback (&counter);
        }

        std::cout << channels << " channels: " << counter.blocks.load() << " blocks, "
                  << assertionLines (errors.text()) << " JUCE assertion lines\n";
        EXPECT_EQ (assertionLines (errors.text()), 0) << errors.text();

        // The chosen card is kept for the next start.
        const auto stored = properties.getXmlValue ("audioSetup");
        ASSERT_NE (stored, nullptr);
        EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), sink);
        EXPECT_EQ (properties.getValue ("shouldMuteInput"), "0");
    }
}
