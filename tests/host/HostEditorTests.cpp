#include "HostTestHelpers.h"
#include "standalone/XErrorTolerance.h"

#include <atomic>
#include <thread>

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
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

/** The plug-in's view in a host window on the display. */
struct HostWindow
{
    explicit HostWindow (juce::AudioPluginInstance& plugin)
        : editor (plugin.createEditorIfNeeded())
    {
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (20, 20);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
        }
    }

    ~HostWindow()
    {
        // JUCE's host-side embedding on Linux posts calls to itself on every configure event of the
        // plug-in's window without guarding against its own deletion, and those events keep
        // coming while the window is shown. Taking the window off the display first stops them;
        // what is still posted runs before the window goes.
        if (editor != nullptr && editor->isOnDesktop())
        {
            editor->removeFromDesktop();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        }

        if (editor != nullptr)
            if (auto* processor = editor->getAudioProcessor())
                processor->editorBeingDeleted (editor.get());
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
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
    HostWindow window (*plugin);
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
        HostWindow window (*plugin);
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
} // namespace
