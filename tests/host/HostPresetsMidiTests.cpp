/*
 * Loads the plug-in with its window on the display and plays controller messages into it one audio
 * block at a time, checking that the default mapping moves parameters and that a fast preset made
 * by a controller is saved and then loaded rather than made again. PlayingWithWindow loads,
 * optionally restores a state block, prepares, shows the editor and pumps the message loop; its
 * destructor hides the window, tells the plug-in the editor is going, deletes it and releases
 * resources, in that order. Each controller call processes one block, then pumps, so the parameter
 * read that follows sees what the window did with the message.
 */
#include "HostTestHelpers.h"
#include "standalone/XErrorTolerance.h"

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A loaded plug-in with its window shown on the display and a block of audio at hand for
    controller messages, as a host plays them in. */
struct PlayingWithWindow
{
    // The state goes in before prepareToPlay and before the editor exists, so the window opens on
    // the restored presets.
    explicit PlayingWithWindow (const juce::MemoryBlock* state = nullptr)
        : plugin (loadTorvane())
    {
        // A failed load leaves both pointers null; tests check editor before using plugin.
        if (plugin == nullptr)
            return;

        if (state != nullptr)
            plugin->setStateInformation (state->getData(), (int) state->getSize());

        plugin->prepareToPlay (44100.0, 256);
        editor.reset (plugin->createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->setTopLeftPosition (20, 20);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
        }

        pump (150); // the window reads its presets and writes its first mapping meanwhile
    }

    ~PlayingWithWindow()
    {
        // The pump after leaving the desktop lets the window's teardown run before
        // editorBeingDeleted and the reset.
        if (editor != nullptr && editor->isOnDesktop())
        {
            editor->removeFromDesktop();
            pump (30);
        }

        if (editor != nullptr)
            plugin->editorBeingDeleted (editor.get());

        editor.reset();

        if (plugin != nullptr)
            plugin->releaseResources();
    }

    void controller (int number, int value)
    {
        juce::MidiBuffer midi;
        // Channel 1 at sample offset 0, the start of the block.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        plugin->processBlock (buffer, midi);
        pump (80);
    }

    float parameter (const juce::String& name)
    {
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == name)
                return p->getValue();

        // A missing name fails the test, and -1 lies outside every normalised value, so the
        // caller's EXPECT_NEAR fails too.
        ADD_FAILURE() << name;
        return -1.0f;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class VST3HostPresetsAndMidi : public ::testing::Test
{
protected:
    // Set once for the whole suite, before any window opens.
    static void SetUpTestSuite() { standalone_testing::tolerateXErrors(); }
};

// Controller numbers of the first window's mapping: action i on controller i + 1.
constexpr int smootherController = 5, sequenceLengthController = 9, preset3Controller = 21;

TEST_F (VST3HostPresetsAndMidi, ControllerMessagesFromTheHostMoveTheWindowsControls)
{
    PlayingWithWindow host;
    ASSERT_NE (host.editor, nullptr);

    // Normalised values: Smoother is 0..1, Sequence Size 2..64.
    host.controller (smootherController, 127);
    EXPECT_NEAR (host.parameter ("Smoother"), 1.0f, 1.0e-4f);
    host.controller (smootherController, 64);
    EXPECT_NEAR (host.parameter ("Smoother"), 0.5f, 1.0e-4f);
    host.controller (sequenceLengthController, 0);
    EXPECT_NEAR (host.parameter ("Sequence Size"), 0.0f, 1.0e-4f);
    host.controller (sequenceLengthController, 127);
    EXPECT_NEAR (host.parameter ("Sequence Size"), 1.0f, 1.0e-4f);
}

TEST_F (VST3HostPresetsAndMidi, AFastPresetSurvivesTheStateBlockIntoAFreshInstance)
{
    juce::MemoryBlock block;
    {
        PlayingWithWindow host;
        ASSERT_NE (host.editor, nullptr);
        host.controller (smootherController, 127);
        host.controller (preset3Controller, 127); // empty slot 3: a fast preset of these settings
        // Smoother goes back to 0 after the preset holds 1, so loading the preset later shows as a
        // move back to 1.
        host.controller (smootherController, 0);
        EXPECT_NEAR (host.parameter ("Smoother"), 0.0f, 1.0e-4f);
        host.plugin->getStateInformation (block);
    }

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr) << "the block reads back";
    EXPECT_NE (xml->getChildByName ("Preset_3"), nullptr);
    EXPECT_TRUE (xml->getBoolAttribute ("fastPresetState2"));

    PlayingWithWindow fresh (&block);
    ASSERT_NE (fresh.editor, nullptr);
    EXPECT_NEAR (fresh.parameter ("Smoother"), 0.0f, 1.0e-4f);

    // Slot 3 now holds the preset, so the same controller loads it instead of making another.
    fresh.controller (preset3Controller, 127);
    EXPECT_NEAR (fresh.parameter ("Smoother"), 1.0f, 1.0e-4f);

    juce::MemoryBlock after;
    fresh.plugin->getStateInformation (after);
    const auto xmlAfter = juce::AudioProcessor::getXmlFromBinary (after.getData(), (int) after.getSize());
    ASSERT_NE (xmlAfter, nullptr);
    int presets = 0;

    // Every child other than a PARAM element counts as a preset: exactly one shows the second
    // message on controller 21 loaded slot 3 instead of adding another.
    for (auto* child : xmlAfter->getChildIterator())
        presets += child->hasTagName ("PARAM") ? 0 : 1;

    EXPECT_EQ (presets, 1);
    EXPECT_EQ (xmlAfter->getIntAttribute ("ComboBoxFastArraySize"), 1);
    EXPECT_EQ (xmlAfter->getIntAttribute ("FastPresetList0"), 2);
}
} // namespace
