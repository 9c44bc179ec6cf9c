// What the host hears when the user changes the project outside the parameters. A host marks its
// project as changed, and asks before closing it, when a parameter changes; everything else the
// plug-in saves (levels, dots, the loop range, presets and fast presets, the MIDI mapping and
// channel) changes without any parameter, and the plug-in has to say so itself. JUCE's VST3
// wrapper says it through the host's IComponentHandler2::setDirty, which JUCE's VST3 hosting
// hands on as audioProcessorChanged with nonParameterStateChanged set. Each gesture, made on the
// screen with the pointer, by a controller message or by the transport, must be one report however
// many properties it writes; what is no edit of the project (opening the window, the host's own
// restore, a new instance and a restore into it, the transport moving the step) must be none.
#include "HostEditorOnScreen.h"
#include "HostEditorPlaces.h"
#include "MovingPlayHead.h"
#include "TestHelpers.h"
#include "standalone/XErrorTolerance.h"

#include <atomic>

namespace
{
using host_places::fastPresetSlot;
using host_places::MappingTable;
using testing_helpers::pumpUntil;

/** Counts the plug-in's reports of a change that is no parameter's, on whatever thread the plug-in
    makes them. */
struct NonParameterChanges : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++reports;
    }

    std::atomic<int> reports { 0 };
};

class VST3HostProjectChanged;

struct Gesture
{
    const char* name;
    /** What the user (or the host) does. */
    std::function<void (VST3HostProjectChanged&)> act;
    /** Reports the host must get for it. */
    int reports;
    /** What comes first, not counted. */
    std::function<void (VST3HostProjectChanged&)> before = {};
    /** Shows that the gesture did what it does. */
    std::function<bool (VST3HostProjectChanged&)> done = {};
};

void PrintTo (const Gesture& gesture, std::ostream* os)
{
    *os << gesture.name;
}

class VST3HostProjectChanged
    : public ::testing::TestWithParam<Gesture>
    , public HostEditorOnScreen
{
public:
    static void SetUpTestSuite() { standalone_testing::tolerateXErrors(); }

    void SetUp() override
    {
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (screen.isOpen());
        plugin->prepareToPlay (44100.0, blockSize);
        playHead.playing = false;
        plugin->setPlayHead (&playHead);
        plugin->addListener (&changes);
        openWindow (*plugin);
        ASSERT_NE (window->editor, nullptr);
    }

    void TearDown() override
    {
        if (newInstance != nullptr)
        {
            newInstance->removeListener (&changes);
            newInstance.reset();
        }

        closeWindow();
        plugin->removeListener (&changes);
        plugin->setPlayHead (nullptr);
        plugin->releaseResources();
    }

    /** The plug-in's own state without its parameters: what only the plug-in can say changed. */
    juce::String savedOutsideParameters()
    {
        auto own = HostedPluginState (*plugin).own;

        if (own == nullptr)
            return {};

        own->deleteAllChildElementsWithTagName ("PARAM");
        return own->toString();
    }

    juce::String ownAttribute (const char* name)
    {
        auto own = HostedPluginState (*plugin).own;
        return own != nullptr ? own->getStringAttribute (name) : juce::String();
    }

    /** Time for whatever the plug-in does a moment later: a posted notification, a part deferred by
        50 ms, the report of either. */
    static void settle() { pump (600); }

    /** One block carrying one controller message of the default mapping (action i on controller
        i + 1, any channel). */
    void sendController (int action, int value = 127)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, action + 1, value), 0);
        process (midi);
    }

    /** The transport plays this many blocks from where it stands, then stops. */
    void play (int blocks)
    {
        playHead.playing = true;

        for (int i = 0; i < blocks; ++i)
            process ({});

        playHead.playing = false;
        process ({});
    }

    void setParameter (const char* name, float normalised)
    {
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (100) == name)
                parameter->setValueNotifyingHost (normalised);

        process ({});
    }

    float parameterValue (const char* name)
    {
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (100) == name)
                return parameter->getValue();

        return -1.0f;
    }

    void clickOn (juce::Rectangle<int> area) { click (area.getCentre()); }

    /** A click on a combo box, then on the item `itemsDown` box heights below the box's centre once
        its list has popped up. */
    void choose (juce::Point<int> box, int boxHeight, int itemsDown)
    {
        const auto item = box + juce::Point<int> (0, itemsDown * boxHeight);
        const auto itemArea = juce::Rectangle<int> (1, 1).withCentre (item).expanded (6, 3);
        const auto beforeThePopUp = grab (itemArea);
        click (box);
        ASSERT_TRUE (waitForPixels (itemArea, [&] (const juce::Image& now)
                                    { return host_testing::countDifferentPixels (now, beforeThePopUp) > 0; }))
            << "the box's list did not pop up";
        pump (100);
        click (item);
    }

    void openSettingsPanel()
    {
        click (headerIconButton (layout, 1).getCentre());
        waitUntilStill();
    }

    /** As a project brings it back, with the window open: its own block as the host keeps it. */
    template <typename Edit>
    void restore (Edit&& edit)
    {
        HostedPluginState state (*plugin);
        ASSERT_NE (state.own, nullptr);
        edit (*state.own);
        state.restore();
    }

    /** As a host opens a project: it makes an instance, heard from like the first, and restores
        the project's block into it (the first instance's, with a few values of its own). */
    void makeAnInstanceAndRestoreIntoIt()
    {
        HostedPluginState project (*plugin);
        ASSERT_NE (project.own, nullptr);
        project.own->setAttribute ("fader3", 0.75);
        project.own->setAttribute ("LoopRangeMax", 16);
        project.own->setAttribute ("comboChannelChangeSelector", 4);

        newInstance = loadTorvane();
        ASSERT_NE (newInstance, nullptr);
        newInstance->addListener (&changes);

        HostedPluginState restored (*newInstance);
        restored.own = std::move (project.own);
        restored.restore();
    }

    static constexpr int blockSize = 256;
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadTorvane();
    NonParameterChanges changes;
    /** A second instance, made by a gesture. */
    std::unique_ptr<juce::AudioPluginInstance> newInstance;
    MovingPlayHead playHead;

private:
    void process (const juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer events (midi);
        plugin->processBlock (buffer, events);
        playHead.samples += blockSize;
    }
};

TEST_P (VST3HostProjectChanged, TheHostHearsOfTheGestureOnce)
{
    const auto& gesture = GetParam();

    if (gesture.before)
    {
        gesture.before (*this);
        settle();
    }

    const auto savedBefore = savedOutsideParameters();
    changes.reports = 0;
    gesture.act (*this);

    if (gesture.done)
        EXPECT_TRUE (pumpUntil ([&] { return gesture.done (*this); }, 5000)) << "the gesture did nothing";

    if (gesture.reports > 0)
    {
        EXPECT_TRUE (pumpUntil ([&] { return savedOutsideParameters() != savedBefore; }, 5000))
            << "the gesture changed nothing the project saves";
        EXPECT_TRUE (pumpUntil ([&] { return changes.reports >= gesture.reports; }, 5000))
            << "the host never heard of it";
    }

    // Another report of the same gesture would come within a pass of the plug-in's loop, or with a
    // part deferred by 50 ms.
    settle();
    EXPECT_EQ (changes.reports.load(), gesture.reports);
}

//==============================================================================
// The gestures.

void drawSteps (VST3HostProjectChanged& t)
{
    const auto faders = t.layout.fadersTable;
    t.drag ({ faders.getX() + faders.getWidth() / 10, faders.getY() + faders.getHeight() / 5 },
            { faders.getX() + faders.getWidth() * 4 / 10, faders.getY() + faders.getHeight() * 4 / 5 });
}

void paintDots (VST3HostProjectChanged& t)
{
    const auto dots = t.layout.dotsComponent;
    t.drag ({ dots.getX() + dots.getWidth() / 50, dots.getCentreY() },
            { dots.getX() + dots.getWidth() * 3 / 10, dots.getCentreY() });
}

/** The loop's end, at the slider's right-hand end, dragged to the middle. */
void dragTheLoopsEnd (VST3HostProjectChanged& t)
{
    const auto loop = t.layout.loopRangeSlider;
    t.drag ({ loop.getRight() - 3, loop.getCentreY() }, { loop.getCentreX(), loop.getCentreY() });
}

void rollTheDice (VST3HostProjectChanged& t)
{
    t.clickOn (t.layout.dice);
}

void clickFastSlotOne (VST3HostProjectChanged& t)
{
    t.clickOn (fastPresetSlot (t.layout, 0));
}

/** The plug-in's levels, as its state holds them. */
juce::String levels (VST3HostProjectChanged& t)
{
    auto own = HostedPluginState (*t.plugin).own;
    juce::String text;

    for (int i = 0; i < 64; ++i)
        text << own->getStringAttribute ("fader" + juce::String (i)) << " ";

    return text;
}

/** The transport plays from the start of the bar, where infinity draws a new sequence (and not
    again within these blocks, half a second before the loop's next start). */
void playWithInfinityOn (VST3HostProjectChanged& t)
{
    t.setParameter ("Infinity", 1.0f);
    t.settle();
    const auto before = levels (t);
    t.playHead.samples = 0;
    t.play (100);
    ASSERT_TRUE (pumpUntil ([&] { return levels (t) != before; }, 5000)) << "infinity drew nothing";
}

const Gesture gestures[] {
    // On the screen, with the pointer.
    { "DrawingStepsWithThePointer", drawSteps, 1 },
    { "PaintingDotsWithThePointer", paintDots, 1 },
    { "DraggingTheLoopRange", dragTheLoopsEnd, 1 },
    { "RollingTheDice", rollTheDice, 1 },
    { "AddingAFastPreset", clickFastSlotOne, 1 },
    { "LoadingAFastPreset", clickFastSlotOne, 1,
      [] (VST3HostProjectChanged& t)
      {
          clickFastSlotOne (t);
          t.settle();
          rollTheDice (t);
      } },
    { "ResettingEverything",
      [] (VST3HostProjectChanged& t) { t.clickOn (host_places::headerResetButton (t.layout)); }, 1,
      [] (VST3HostProjectChanged& t)
      {
          dragTheLoopsEnd (t);
          rollTheDice (t);
      } },
    { "UndoingTheDice",
      [] (VST3HostProjectChanged& t) { t.clickOn (host_places::headerUndoButton (t.layout)); }, 1,
      rollTheDice },
    { "ChoosingAMidiChannel",
      [] (VST3HostProjectChanged& t)
      {
          const MappingTable table (t.whole());
          t.choose (table.channelBox.getCentre(), table.channelBox.getHeight(), 2);
      },
      1, [] (VST3HostProjectChanged& t) { t.openSettingsPanel(); },
      [] (VST3HostProjectChanged& t) { return t.ownAttribute ("comboChannelChangeSelector") != "1"; } },
    { "ChoosingAControllerForAnAction",
      [] (VST3HostProjectChanged& t)
      {
          const MappingTable table (t.whole());
          t.choose (table.controllerBoxOf (3), host_places::fractionOf (0.8f, table.rowHeight), 2);
      },
      1, [] (VST3HostProjectChanged& t) { t.openSettingsPanel(); },
      [] (VST3HostProjectChanged& t) { return t.ownAttribute ("CCstates3") != "4"; } },
    // A parameter: the host hears of it from the parameter itself.
    { "ChoosingAFilterType",
      [] (VST3HostProjectChanged& t)
      {
          const auto types = t.layout.typeOfFilterButton;
          t.click ({ types.getX() + (int) (0.265f * (float) types.getWidth()), types.getCentreY() });
      },
      0,
      {},
      [] (VST3HostProjectChanged& t) { return t.parameterValue ("Type Of Filter") == 0.5f; } },

    // Controller messages, with the window open.
    { "ControllerRollsTheDice", [] (VST3HostProjectChanged& t) { t.sendController (0); }, 1 },
    { "ControllerResetsEverything", [] (VST3HostProjectChanged& t) { t.sendController (15); }, 1,
      [] (VST3HostProjectChanged& t)
      {
          dragTheLoopsEnd (t);
          t.sendController (0);
      } },
    { "ControllerUndoes", [] (VST3HostProjectChanged& t) { t.sendController (17); }, 1,
      [] (VST3HostProjectChanged& t) { t.sendController (0); } },
    { "ControllerMakesAFastPreset", [] (VST3HostProjectChanged& t) { t.sendController (18); }, 1 },
    { "ControllerLoadsAFastPreset", [] (VST3HostProjectChanged& t) { t.sendController (18); }, 1,
      [] (VST3HostProjectChanged& t)
      {
          t.sendController (18);
          t.settle();
          t.sendController (0);
      } },

    // The transport.
    { "InfinityDrawsWithTheWindowOpen", playWithInfinityOn, 1 },
    { "InfinityDrawsWithTheWindowClosed", playWithInfinityOn, 1,
      [] (VST3HostProjectChanged& t) { t.closeWindow(); } },
    { "PlayingMovesTheStepOnly", [] (VST3HostProjectChanged& t) { t.play (300); }, 0 },

    // What is no edit of the project.
    { "TheHostRestoresAProject",
      [] (VST3HostProjectChanged& t)
      {
          t.restore (
              [] (juce::XmlElement& own)
              {
                  own.setAttribute ("fader3", 0.75);
                  own.setAttribute ("dots4", 1);
                  own.setAttribute ("LoopRangeMax", 16);
                  own.setAttribute ("comboChannelChangeSelector", 4);
              });
      },
      0,
      {},
      [] (VST3HostProjectChanged& t) { return t.savedOutsideParameters().contains ("fader3=\"0.75\""); } },
    { "MakingAnInstanceAndRestoringIntoIt",
      [] (VST3HostProjectChanged& t) { t.makeAnInstanceAndRestoreIntoIt(); },
      0,
      {},
      [] (VST3HostProjectChanged& t)
      {
          if (t.newInstance == nullptr)
              return false;

          const HostedPluginState state (*t.newInstance);
          return state.own != nullptr && state.own->getStringAttribute ("fader3") == "0.75";
      } },
    { "OpeningTheWindowOnARestoredProject",
      [] (VST3HostProjectChanged& t)
      {
          t.closeWindow();
          t.openWindow (*t.plugin);
      },
      0,
      [] (VST3HostProjectChanged& t)
      {
          // Everything a project brings back is text, the mapping and channel too.
          t.restore (
              [] (juce::XmlElement& own)
              {
                  for (int i = 0; i < 34; ++i)
                      own.setAttribute ("CCstates" + juce::String (i), 60 + i);

                  own.setAttribute ("comboChannelChangeSelector", 6);
              });
      },
      [] (VST3HostProjectChanged& t) { return t.window != nullptr && t.window->editor != nullptr; } },
    { "OpeningTheWindowOnAProjectWithoutAMapping",
      [] (VST3HostProjectChanged& t) { t.openWindow (*t.plugin); }, 0,
      [] (VST3HostProjectChanged& t)
      {
          // Saved before any window was opened: the window writes the defaults, which every window
          // would write again.
          t.closeWindow();
          t.restore (
              [] (juce::XmlElement& own)
              {
                  for (int i = 0; i < 34; ++i)
                      own.removeAttribute ("CCstates" + juce::String (i));

                  own.removeAttribute ("comboChannelChangeSelector");
              });
      },
      [] (VST3HostProjectChanged& t) { return t.ownAttribute ("CCstates0") == "1"; } },
};

INSTANTIATE_TEST_SUITE_P (Host, VST3HostProjectChanged, ::testing::ValuesIn (gestures),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
