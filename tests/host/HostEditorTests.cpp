#include "HostEditorOnScreen.h"
#include "standalone/XErrorTolerance.h"
#include "ui/DesktopTestWindow.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
void pump (int milliseconds)
{
    HostEditorOnScreen::pump (milliseconds);
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

/** What a host does around an open window: audio blocks on one thread, saves and restores of the
    state on another, for as long as the object lives. */
class BusyHost
{
public:
    explicit BusyHost (juce::AudioPluginInstance& p)
        : plugin (p)
    {
        plugin.prepareToPlay (44100.0, 256);

        audio = std::thread (
            [this]
            {
                juce::AudioBuffer<float> buffer (2, 256);
                juce::MidiBuffer midi;

                while (running)
                {
                    buffer.clear();
                    plugin.processBlock (buffer, midi);
                    ++blocks;
                    std::this_thread::sleep_for (std::chrono::microseconds (500));
                }
            });

        state = std::thread (
            [this]
            {
                while (running)
                {
                    juce::MemoryBlock block;
                    plugin.getStateInformation (block);
                    plugin.setStateInformation (block.getData(), (int) block.getSize());
                    ++restores;
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }

                stateStopped = true;
            });
    }

    ~BusyHost()
    {
        // JUCE's host takes the message manager's lock around every save and restore, so the
        // message loop keeps running until the state thread has seen the stop.
        running = false;

        while (!stateStopped)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        audio.join();
        state.join();
        plugin.releaseResources();
    }

    std::atomic<int> blocks { 0 }, restores { 0 };

private:
    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true }, stateStopped { false };
    std::thread audio, state;
};

class VST3HostEditor : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { standalone_testing::tolerateXErrors(); }

    void SetUp() override
    {
        plugin = loadTorvane();
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->hasEditor());
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (VST3HostEditor, OpensAtItsSizeAndFollowsTheCollapseParameter)
{
    HostedPluginWindow window (*plugin);
    ASSERT_NE (window.editor, nullptr);
    pump (100);
    EXPECT_EQ (window.editor->getWidth(), 1024);
    EXPECT_EQ (window.editor->getHeight(), 768);

    // Host automation of the collapse parameter makes the view ask its frame for the small size.
    auto* collapse = parameterNamed (*plugin, "Collapse");
    ASSERT_NE (collapse, nullptr);
    collapse->setValueNotifyingHost (1.0f);

    const auto until = juce::Time::getMillisecondCounter() + 2000;
    while (window.editor->getWidth() != 820 && juce::Time::getMillisecondCounter() < until)
        pump (10);

    EXPECT_EQ (window.editor->getWidth(), 820);
    EXPECT_EQ (window.editor->getHeight(), 615);
}

TEST_F (VST3HostEditor, OpenAttachResizeCloseTwentyTimesWhileAudioAndStateThreadsRun)
{
    BusyHost host (*plugin);

    const juce::Rectangle<int> sizes[] { { 0, 0, 800, 600 }, { 0, 0, 1280, 960 }, { 0, 0, 640, 480 } };

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        HostedPluginWindow window (*plugin);
        ASSERT_NE (window.editor, nullptr);

        // Some hosts close the window straight away, before it ever got an event.
        if (round % 5 == 4)
            continue;

        pump (20);
        const auto size = sizes[round % 3];
        window.editor->setSize (size.getWidth(), size.getHeight());

        // JUCE's host-side embedding posts calls to itself on X events without guarding against its
        // own deletion, so the host lets those run before it closes the window. Nothing of the kind
        // is asked of the plug-in, which is closed at once in the rounds above.
        pump (60);
        EXPECT_EQ (window.editor->getWidth(), size.getWidth());
    }

    pump (150); // anything the plug-in left posted
    EXPECT_GT (host.blocks.load(), 100);
    EXPECT_GT (host.restores.load(), 10);
}
//==============================================================================
// The plug-in's controls as the host sees them: the host reaches the plug-in's parameters, and
// the screen and the pointer; the plug-in's components live in its own module, out of reach.

/** The host window with the plug-in's view, pixels and pointer in the view's own coordinates. */
class VST3HostEditorOnScreen
    : public VST3HostEditor
    , public HostEditorOnScreen
{
public:
    void SetUp() override
    {
        VST3HostEditor::SetUp();
        ASSERT_TRUE (screen.isOpen());
        openWindow (*plugin);
        ASSERT_NE (window->editor, nullptr);
    }

    void TearDown() override { closeWindow(); }
};

TEST_F (VST3HostEditorOnScreen, HostAutomationOfEachParameterMovesItsControl)
{
    struct Case
    {
        const char* name;
        float value; // normalised, as the host sends it
        std::function<juce::Rectangle<int> (const OZEditorLayout&)> control;
    };

    const Case cases[] = {
        { "Type Of Filter", 0.0f, [] (auto& l) { return l.typeOfFilterButton; } },
        { "Filter Range", 0.9f, [] (auto& l) { return l.filterRangeSlider; } },
        { "Resonance", 0.1f, [] (auto& l) { return l.resonanceSlider; } },
        { "Smoother", 0.95f, [] (auto& l) { return l.smootherSlider; } },
        { "Quantize", 0.2f, [] (auto& l) { return l.quantizeComboBox; } },
        { "Sequence Size", 46.0f / 62.0f, [] (auto& l) { return l.sequenceLengthControl; } },
        { "ByPass", 0.0f, [] (auto& l) { return l.bypassButtons; } },
        { "Infinity", 1.0f, [] (auto& l) { return l.infiniteButtons; } },
        { "Number Before Infinity", 19.0f / 63.0f, [] (auto& l) { return l.infiniteButtons; } },
        { "Dry/Wet", 0.3f, [] (auto& l) { return l.dryWetSlider; } },
        { "Direction", 1.0f, [] (auto& l) { return l.directionButtons; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* parameter = parameterNamed (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);

        const auto area = c.control (layout);
        const auto before = grab (area);
        const auto original = parameter->getValue();
        ASSERT_NE (original, c.value);

        parameter->setValueNotifyingHost (c.value);
        EXPECT_TRUE (waitForPixels (area, [&] (const juce::Image& now)
                                    { return host_testing::countDifferentPixels (now, before) > 0; }))
            << "the control did not move";
        pump (200);
        const auto movedBy = host_testing::countDifferentPixels (grab (area), before);

        // Back where it was, the control looks as it did, but for a few edge pixels that a partial
        // repaint of the window draws over themselves.
        parameter->setValueNotifyingHost (original);
        waitForPixels (area, [&] (const juce::Image& now)
                       { return host_testing::countDifferentPixels (now, before) == 0; });
        const auto backBy = host_testing::countDifferentPixels (grab (area), before);
        EXPECT_LT (backBy, movedBy / 2) << "the control did not come back: moved by " << movedBy
                                        << " pixels, " << backBy << " still differ";
    }

    // The twelfth, the collapse switch, changes the window's size.
    auto* collapse = parameterNamed (*plugin, "Collapse");
    ASSERT_NE (collapse, nullptr);
    collapse->setValueNotifyingHost (1.0f);
    const auto until = juce::Time::getMillisecondCounter() + 2000;

    while (window->editor->getWidth() != 820 && juce::Time::getMillisecondCounter() < until)
        pump (10);

    EXPECT_EQ (window->editor->getWidth(), 820);
}

/** What the host hears from one parameter: gestures and values, in order. */
class GestureRecorder : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }

    ~GestureRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float newValue) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        events.push_back ("value");
        values.push_back (newValue);
    }

    void parameterGestureChanged (int, bool starting) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        events.push_back (starting ? "begin" : "end");
    }

    std::vector<std::string> takeEvents()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return events;
    }

    float lastValue()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return values.empty() ? -1.0f : values.back();
    }

private:
    juce::AudioProcessorParameter& parameter;
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<float> values;
};

TEST_F (VST3HostEditorOnScreen, AControlMovedByTheUserReachesTheHostAsOneGesture)
{
    struct Case
    {
        const char* name;
        const char* parameter;
        std::function<void (VST3HostEditorOnScreen&)> gesture;
        std::function<bool (float)> expected; // the last value the host saw, normalised
    };

    const Case cases[] = {
        { "a click on the bypass switch", "ByPass",
          [] (auto& t)
          {
              // The switch is the left part of the pill, inset by a tenth of its height.
              const auto r = t.layout.bypassButtons;
              t.click ({ r.getX() + (int) (0.3f * (float) r.getWidth()), r.getCentreY() });
          },
          [] (float v) { return v == 0.0f; } },
        { "a click on the infinity toggle", "Infinity",
          [] (auto& t)
          {
              const auto r = t.layout.infiniteButtons;
              t.click ({ r.getX() + (int) (0.34f * (float) r.getWidth()), r.getCentreY() });
          },
          [] (float v) { return v == 1.0f; } },
        { "a click on the increment button", "Number Before Infinity",
          [] (auto& t) { t.click (t.layout.intButton.getCentre()); },
          [] (float v) { return std::abs (v - 1.0f / 63.0f) < 1.0e-4f; } },
        { "a drag along the dry/wet slider", "Dry/Wet",
          [] (auto& t)
          {
              const auto r = t.layout.dryWetSlider;
              t.drag (r.getCentre(), { r.getX() + r.getWidth() / 5, r.getCentreY() });
          },
          [] (float v) { return v > 0.05f && v < 0.4f; } },
        { "a drag along the filter range slider", "Filter Range",
          [] (auto& t)
          {
              const auto r = t.layout.filterRangeSlider;
              t.drag (r.getCentre(), { r.getRight() - r.getWidth() / 10, r.getCentreY() });
          },
          [] (float v) { return v > 0.7f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* parameter = parameterNamed (*plugin, c.parameter);
        ASSERT_NE (parameter, nullptr);
        GestureRecorder recorder (*parameter);

        c.gesture (*this);
        pump (100);

        const auto events = recorder.takeEvents();
        ASSERT_GE (events.size(), 3u) << "the host heard nothing";
        EXPECT_EQ (events.front(), "begin");
        EXPECT_EQ (events.back(), "end");
        EXPECT_EQ (std::count (events.begin(), events.end(), "begin"), 1);
        EXPECT_EQ (std::count (events.begin(), events.end(), "end"), 1);
        EXPECT_GE (std::count (events.begin(), events.end(), "value"), 1);
        EXPECT_TRUE (c.expected (recorder.lastValue())) << "last value " << recorder.lastValue();
        EXPECT_TRUE (c.expected (parameter->getValue())) << "read back " << parameter->getValue();
    }
}
} // namespace
