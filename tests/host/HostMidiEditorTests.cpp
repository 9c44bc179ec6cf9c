#include "HostScreenGrab.h"
#include "HostTestHelpers.h"
#include "TestHelpers.h"
#include "editor/OZEditorLayout.h"
#include "standalone/XErrorTolerance.h"

#include <cmath>
#include <functional>

// Controller messages handed to the hosted plug-in in the MIDI buffer of processBlock, with its
// window open. JUCE's VST3 hosting does not pass a controller message on as a MIDI event: it asks
// the plug-in's IMidiMapping which parameter stands for (channel, controller), and the plug-in's
// wrapper answers with one of its 16 x 130 stand-in parameters "MIDI CC c|n". The host sets that
// parameter to value / 127 and sends the change with the block; the plug-in's wrapper turns it
// back into a controller message (value x 128, cut to a whole number and to 127) at the head of
// the block's MIDI. What the window then does is seen from the host side in the parameters read
// back, in the state block and in the sound.

namespace
{
using testing_helpers::pumpMessages;
using testing_helpers::pumpUntil;

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

/** A playing plug-in with its window on the display, as a host runs it. */
struct HostedWindowAtWork
{
    HostedWindowAtWork()
    {
        if (plugin == nullptr)
            return;

        plugin->prepareToPlay (44100.0, blockSize);
        window = std::make_unique<HostedPluginWindow> (
            *plugin, [this] (juce::Component& w) { contentsKept = host_testing::keepWindowContents (w); });

        // The first window writes the default mapping (action i on controller i + 1) and picks
        // "OMNI" a moment after it opens.
        ready = eventually ([this]
                            { return ownState().own->getIntAttribute ("comboChannelChangeSelector") == 1; });
        pumpMessages (50);
    }

    ~HostedWindowAtWork()
    {
        window.reset();

        if (plugin != nullptr)
            plugin->releaseResources();
    }

    HostedPluginState ownState() { return HostedPluginState (*plugin); }

    /** The window answers a moment later, on a shared machine sometimes much later: waits until
        the answer shows. */
    static bool eventually (const std::function<bool()>& condition) { return pumpUntil (condition, 5000); }

    bool valueBecomes (const char* name, float normalised)
    {
        return eventually ([&] { return std::abs (value (name) - normalised) < 1.0e-4f; });
    }

    bool soundIs (bool wet)
    {
        return eventually ([&] { return wet ? departureFromDry() > 0.1f : departureFromDry() == 0.0f; });
    }

    /** One block carrying these controller messages, then time for the window to answer. */
    void send (std::initializer_list<juce::MidiMessage> messages)
    {
        before = ownState().own;
        juce::MidiBuffer midi;

        for (const auto& m : messages)
            midi.addEvent (m, 0);

        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        plugin->processBlock (buffer, midi);
        pumpMessages (20);
    }

    /** The message of action `action` under the default mapping. */
    void send (int action, int value, int channel = 1)
    {
        send ({ juce::MidiMessage::controllerEvent (channel, action + 1, value) });
    }

    float value (const char* name)
    {
        auto* p = parameterNamed (*plugin, name);
        return p != nullptr ? p->getValue() : -1.0f;
    }

    /** As the host's automation moves a parameter; the plug-in sees it with the next block. */
    void automate (const char* name, float normalised)
    {
        parameterNamed (*plugin, name)->setValueNotifyingHost (normalised);
        playSilence();
        pumpMessages (100); // the window's control follows the parameter
    }

    void playSilence()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer none;
        plugin->processBlock (buffer, none);
    }

    /** How far the plug-in's output departs from a 10 kHz tone; 0 is dry. */
    float departureFromDry() { return testing_helpers::departureFromDry (*plugin, blockSize, phase); }

    /** The window with the plug-in's view inside it, as the X server keeps it: other tests'
        windows may come and go on the same display. */
    juce::Image screenshot() { return host_testing::grabWindowContents (*window->editor); }

    /** Where the window places its controls at its present size. */
    OZEditorLayout layout()
    {
        return OZEditorLayout::compute (window->editor->getWidth(), window->editor->getHeight());
    }

    /** Step dots shown: runs of the accent's warm colours along the dots' centre line. Dots
        outside the loop are dimmer but just as warm. */
    int dotsShown()
    {
        const auto image = screenshot();
        const auto dots = layout().dotsComponent;
        int runs = 0;
        bool inside = false;

        for (int x = dots.getX(); x < dots.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, dots.getCentreY());
            const auto warm =
                c.getRed() > c.getGreen() && c.getGreen() > c.getBlue() && c.getRed() - c.getBlue() > 0x18;
            runs += warm && !inside ? 1 : 0;
            inside = warm;
        }

        return runs;
    }

    /** Accent pixels of the lock-mode key, the left half of the lock and reset buttons. */
    int accentPixelsOfTheKey()
    {
        const auto image = screenshot();
        const auto buttons = layout().lockAndResetButtons;
        const auto keyArea = buttons.withWidth (buttons.getWidth() / 2);
        int n = 0;

        for (int y = keyArea.getY(); y < keyArea.getBottom(); ++y)
            for (int x = keyArea.getX(); x < keyArea.getRight(); ++x)
                n += image.getPixelAt (x, y) == juce::Colour (0xffffbe00) ? 1 : 0;

        return n;
    }

    std::vector<double> levels()
    {
        auto own = ownState().own;
        std::vector<double> result;

        for (int i = 0; i < 64; ++i)
            result.push_back (own->getDoubleAttribute ("fader" + juce::String (i)));

        return result;
    }

    static constexpr int blockSize = 256;
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadTorvane();
    std::unique_ptr<HostedPluginWindow> window;
    /** The plug-in's own state just before the last controller message. */
    std::unique_ptr<juce::XmlElement> before;
    int phase = 0;
    bool ready = false, contentsKept = false;
};

class VST3HostMidiWithWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { standalone_testing::tolerateXErrors(); }

    void SetUp() override
    {
        host = std::make_unique<HostedWindowAtWork>();
        ASSERT_NE (host->plugin, nullptr);
        ASSERT_NE (host->window->editor, nullptr);
        ASSERT_TRUE (host->ready) << "the first window picks a channel";
        ASSERT_EQ (host->ownState().own->getIntAttribute ("CCstates4"), 5) << "the default mapping";
    }

    void TearDown() override { host.reset(); }

    std::unique_ptr<HostedWindowAtWork> host;
};

//==============================================================================
TEST (VST3HostWindow, OpeningTheWindowLeavesEveryParameterAsItWas)
{
    // JUCE's VST3 wrapper on Linux builds the window before it takes the host's thread for its
    // message thread, so the parameter attachments post their first update; the controls' own
    // start values must not reach the parameters meanwhile.
    standalone_testing::tolerateXErrors();
    auto plugin = loadTorvane();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (44100.0, 256);

    // Values other than the defaults, as a project brings them back.
    const std::pair<const char*, float> restored[] { { "Sequence Size", 20.0f / 62.0f },
                                                     { "Quantize", 0.3f },
                                                     { "Dry/Wet", 0.8f },
                                                     { "Smoother", 0.25f },
                                                     { "Direction", 1.0f },
                                                     { "ByPass", 0.0f } };

    for (auto [name, value] : restored)
        parameterNamed (*plugin, name)->setValueNotifyingHost (value);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer none;
    plugin->processBlock (buffer, none);

    std::vector<float> before;

    for (auto* p : plugin->getParameters())
        before.push_back (p->getValue());

    {
        HostedPluginWindow window (*plugin);
        ASSERT_NE (window.editor, nullptr);
        pumpMessages (300);

        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (plugin->getParameters()[i]->getValue(), before[(size_t) i])
                << plugin->getParameters()[i]->getName (100);
    }

    plugin->releaseResources();
}

//==============================================================================
// Each row: what the host does first, one controller message (action, value) and what the host
// then reads back: parameters as normalised values, the state block or the sound.

struct HostMidiCase
{
    const char* name;
    int action;
    int value;
    std::function<void (HostedWindowAtWork&)> check;
    std::function<void (HostedWindowAtWork&)> setup = [] (HostedWindowAtWork&) {};
};

auto expectValue (const char* name, float normalised)
{
    return [=] (HostedWindowAtWork& h)
    { EXPECT_TRUE (h.valueBecomes (name, normalised)) << name << " is " << h.value (name); };
}

auto startAt (const char* name, float normalised)
{
    return [=] (HostedWindowAtWork& h) { h.automate (name, normalised); };
}

/** Sequence Size (2..64) as the host reads it; the stored loop range is not written by it. */
auto expectLength (int length)
{
    return [=] (HostedWindowAtWork& h)
    {
        EXPECT_TRUE (h.valueBecomes ("Sequence Size", (float) (length - 2) / 62.0f));
        auto own = h.ownState().own;
        EXPECT_EQ (own->getStringAttribute ("LoopRangeMax"), h.before->getStringAttribute ("LoopRangeMax"));
        EXPECT_EQ (own->getStringAttribute ("LoopRangeMin"), h.before->getStringAttribute ("LoopRangeMin"));
    };
}

/** "Bypas Across": the sound follows, the switch's parameter stays as it was. */
auto expectAcross (bool effectOn, float switchValue)
{
    return [=] (HostedWindowAtWork& h)
    {
        EXPECT_TRUE (h.soundIs (effectOn));
        EXPECT_EQ (h.value ("ByPass"), switchValue);
    };
}

const std::vector<HostMidiCase> hostMidiCases {
    { "Smoother0", 4, 0, expectValue ("Smoother", 0.0f) },
    { "Smoother64", 4, 64, expectValue ("Smoother", 0.5f), startAt ("Smoother", 0.0f) },
    { "Smoother127", 4, 127, expectValue ("Smoother", 1.0f) },
    { "DirectionBackward", 1, 127, expectValue ("Direction", 1.0f) },
    { "DirectionPingPong", 1, 64, expectValue ("Direction", 0.5f) },
    { "TypeOfFilterHighPass", 3, 0, expectValue ("Type Of Filter", 0.0f) },
    { "FilterRange127", 5, 127, expectValue ("Filter Range", 1.0f) },
    { "Resonance0", 6, 0, expectValue ("Resonance", 0.0f) },
    { "Quantization126", 7, 126, expectValue ("Quantize", 0.9f) },
    { "Quantization127", 7, 127, expectValue ("Quantize", 1.0f) },
    { "SequenceLength0", 8, 0, expectLength (2) },
    { "SequenceLength63", 8, 63, expectLength (33) },
    { "SequenceLength127", 8, 127, expectLength (64) },
    { "DryWet0", 10, 0, expectValue ("Dry/Wet", 0.0f) },
    { "InfinitySwitch", 13, 127, expectValue ("Infinity", 1.0f) },
    { "InfinitySwitch126DoesNothing", 13, 126, expectValue ("Infinity", 0.0f) },
    { "InfinityNumber64", 14, 64, expectValue ("Number Before Infinity", 32.0f / 63.0f) },
    { "BypassAcross0SwitchOn", 12, 0, expectAcross (false, 1.0f) },
    { "BypassAcross127SwitchOn", 12, 127, expectAcross (true, 1.0f) },
    { "BypassAcross127SwitchOff", 12, 127, expectAcross (true, 0.0f), startAt ("ByPass", 0.0f) },
    { "BypassAcross0SwitchOff", 12, 0, expectAcross (false, 0.0f), startAt ("ByPass", 0.0f) },
    { "RandomDice", 0, 127,
      [] (HostedWindowAtWork& h)
      {
          const auto changed = [&]
          {
              const auto now = h.levels();
              int n = 0;

              for (int i = 0; i < 64; ++i)
                  n += now[(size_t) i] != h.before->getDoubleAttribute ("fader" + juce::String (i)) ? 1 : 0;

              return n;
          };

          EXPECT_TRUE (h.eventually ([&] { return changed() >= 60; })) << changed() << " levels drawn anew";
      } },
    { "ResetSequence", 2, 127,
      [] (HostedWindowAtWork& h)
      { EXPECT_TRUE (h.eventually ([&] { return h.levels() == std::vector<double> (64, 0.0); })); },
      [] (HostedWindowAtWork& h) { h.send (0, 127); } },
    { "ResetAll", 15, 127,
      [] (HostedWindowAtWork& h)
      {
          EXPECT_TRUE (h.valueBecomes ("Smoother", 0.5f));
          EXPECT_TRUE (h.valueBecomes ("Dry/Wet", 1.0f));
          EXPECT_TRUE (h.valueBecomes ("Sequence Size", 30.0f / 62.0f));
          EXPECT_TRUE (
              h.eventually ([&] { return h.ownState().own->getIntAttribute ("LoopRangeMax") == 32; }))
              << "the loop 50 ms later";
          EXPECT_EQ (h.ownState().own->getIntAttribute ("LoopRangeMin"), 0);
      },
      [] (HostedWindowAtWork& h)
      {
          h.automate ("Smoother", 0.9f);
          h.automate ("Dry/Wet", 0.2f);
          h.automate ("Sequence Size", 1.0f);
      } },
    { "Preset3OnAnEmptySlot", 20, 127,
      [] (HostedWindowAtWork& h)
      {
          EXPECT_TRUE (
              h.eventually ([&] { return h.ownState().own->getChildByName ("Preset_3") != nullptr; }));
          auto own = h.ownState().own;
          EXPECT_TRUE (own->getBoolAttribute ("fastPresetState2"));
          EXPECT_EQ (own->getIntAttribute ("FastPresetList0"), 2);
      } },
};

class VST3HostMidiActions
    : public VST3HostMidiWithWindow
    , public ::testing::WithParamInterface<HostMidiCase>
{
};

TEST_P (VST3HostMidiActions, MoveTheWindowsControls)
{
    const auto& c = GetParam();
    c.setup (*host);
    host->send (c.action, c.value);
    c.check (*host);
}

INSTANTIATE_TEST_SUITE_P (Host, VST3HostMidiActions, ::testing::ValuesIn (hostMidiCases),
                          [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
TEST_F (VST3HostMidiWithWindow, AControllerReachesThePluginAsItsStandInParameter)
{
    // The host's side of the route: the stand-in parameter of channel 1 (index 0), controller 5.
    auto* standIn = parameterNamed (*host->plugin, "MIDI CC 0|5");
    ASSERT_NE (standIn, nullptr);

    host->send (4, 127);
    EXPECT_EQ (standIn->getValue(), 1.0f);
    EXPECT_TRUE (host->valueBecomes ("Smoother", 1.0f));

    host->send (4, 64);
    EXPECT_FLOAT_EQ (standIn->getValue(), 64.0f / 127.0f);
    EXPECT_TRUE (host->valueBecomes ("Smoother", 0.5f));
}

TEST_F (VST3HostMidiWithWindow, BypassStateTogglesTheSwitchOnEveryMessageOfTheSameValue)
{
    // The stand-in parameter holds 1.0 after the first message; the host sends the change again
    // each time, so each message toggles.
    const auto start = host->value ("ByPass");

    for (int i = 1; i <= 3; ++i)
    {
        host->send (11, 127);
        EXPECT_TRUE (host->valueBecomes ("ByPass", (i % 2 == 1) ? 1.0f - start : start)) << i;
    }
}

TEST_F (VST3HostMidiWithWindow, OfTwoMessagesOnOneControllerInOneBlockOnlyTheLastArrives)
{
    // One parameter change per stand-in and block: the host keeps the last value it was given.
    const auto twice = juce::MidiMessage::controllerEvent (1, 12, 127);
    const auto start = host->value ("ByPass");
    host->send ({ twice, twice });
    EXPECT_TRUE (host->valueBecomes ("ByPass", 1.0f - start));
    pumpMessages (200);
    EXPECT_EQ (host->value ("ByPass"), 1.0f - start) << "toggled once, not twice";

    host->send (
        { juce::MidiMessage::controllerEvent (1, 5, 127), juce::MidiMessage::controllerEvent (1, 5, 0) });
    EXPECT_TRUE (host->valueBecomes ("Smoother", 0.0f));

    // Messages on different controllers in one block all arrive.
    host->send (
        { juce::MidiMessage::controllerEvent (1, 5, 127), juce::MidiMessage::controllerEvent (1, 11, 0) });
    EXPECT_TRUE (host->valueBecomes ("Smoother", 1.0f));
    EXPECT_TRUE (host->valueBecomes ("Dry/Wet", 0.0f));
}

TEST_F (VST3HostMidiWithWindow, BypassAcrossTakesTheSoundDryAndBack)
{
    EXPECT_TRUE (host->soundIs (true));
    host->send (12, 0);
    EXPECT_TRUE (host->soundIs (false)) << "dry while across says off";
    host->send (12, 127);
    EXPECT_TRUE (host->soundIs (true)) << "back when it says on";
    EXPECT_EQ (host->value ("ByPass"), 1.0f);
}

TEST_F (VST3HostMidiWithWindow, UndoBringsBackTheLevelsBeforeTheDice)
{
    const auto allZero = [&] { return host->levels() == std::vector<double> (64, 0.0); };
    host->send (2, 127); // reset sequence: every level 0
    ASSERT_TRUE (host->eventually (allZero));
    host->send (0, 127); // dice
    ASSERT_TRUE (host->eventually ([&] { return !allZero(); }));

    host->send (17, 127);
    EXPECT_TRUE (host->eventually (allZero));
}

TEST_F (VST3HostMidiWithWindow, TheMappingAndChannelInTheStateDecideAndTheChannelSurvivesTheStandIns)
{
    // The host restores a state mapping "Smoother" to controller 7 and listening to channel 2.
    {
        HostedPluginState state (*host->plugin);
        ASSERT_NE (state.own, nullptr);
        state.own->setAttribute ("CCstates4", 7);
        state.own->setAttribute ("comboChannelChangeSelector", 3);
        state.restore();
    }
    pumpMessages (200); // the window reads the restored state 100 ms later

    const auto start = host->value ("Smoother");
    const auto target = start > 0.5f ? 0 : 127;

    host->send ({ juce::MidiMessage::controllerEvent (1, 7, target) });
    pumpMessages (200);
    EXPECT_EQ (host->value ("Smoother"), start) << "channel 1 is not listened to";
    host->send ({ juce::MidiMessage::controllerEvent (2, 5, target) });
    pumpMessages (200);
    EXPECT_EQ (host->value ("Smoother"), start) << "controller 5 no longer moves it";
    host->send ({ juce::MidiMessage::controllerEvent (2, 7, target) });
    EXPECT_TRUE (host->valueBecomes ("Smoother", target == 127 ? 1.0f : 0.0f));
}

TEST_F (VST3HostMidiWithWindow, PresetThreeLoadsOnceItsSlotHoldsAPreset)
{
    const auto hasPreset = [&] { return host->ownState().own->getChildByName ("Preset_3") != nullptr; };
    host->automate ("Smoother", 1.0f);
    host->send (20, 127); // empty slot 3: a fast preset of these settings
    ASSERT_TRUE (host->eventually (hasPreset));
    host->automate ("Smoother", 0.0f);

    host->send (20, 127); // now it loads
    EXPECT_TRUE (host->valueBecomes ("Smoother", 1.0f));

    auto own = host->ownState().own;
    int presets = 0;

    for (auto* child : own->getChildIterator())
        presets += child->hasTagName ("PARAM") ? 0 : 1;

    EXPECT_EQ (presets, 1);
}
TEST_F (VST3HostMidiWithWindow, TheWindowsPixelsShowTheLengthAndTheLockMode)
{
    // The plug-in draws into an X window of its own inside the host's: its pixels come from the X server.
    ASSERT_TRUE (host->contentsKept);
    ASSERT_EQ (host->window->editor->getWidth(), 1024);
    EXPECT_TRUE (host->eventually ([&] { return host->dotsShown() == 32; })) << host->dotsShown();

    for (auto [value, length] : { std::pair { 0, 2 }, { 127, 64 }, { 63, 33 } })
    {
        host->send (8, value);
        EXPECT_TRUE (host->eventually ([&, length = length] { return host->dotsShown() == length; }))
            << value << ": " << host->dotsShown();
    }

    EXPECT_TRUE (host->eventually ([&] { return host->accentPixelsOfTheKey() == 0; }));
    host->send (9, 127);
    EXPECT_TRUE (host->eventually ([&] { return host->accentPixelsOfTheKey() > 50; }))
        << host->accentPixelsOfTheKey();
    host->send (9, 127);
    EXPECT_TRUE (host->eventually ([&] { return host->accentPixelsOfTheKey() == 0; }))
        << host->accentPixelsOfTheKey();
}
} // namespace
