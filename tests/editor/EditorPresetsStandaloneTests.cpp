/*
 * Checks that presets and fast slots saved in the standalone program come back from the settings
 * file in a new run. HolderWindow builds the holder on a properties file, opens the editor on its
 * processor and drains the deferred calls so that the preset list is read. Its destructor closes
 * the editor first and then drains the calls again. The test saves a named preset and a fast one,
 * stores the state, reopens the file and compares the rows and the slot buttons.
 */
#include "EditorPresetsTestFixture.h"
#include "standalone/StandaloneTestHelpers.h"

using namespace standalone_testing;

namespace
{
/** The program's holder with the window open on its processor. */
struct HolderWindow
{
    explicit HolderWindow (juce::PropertiesFile& properties)
        : holder (&properties)
        , editor (std::make_unique<TorvaneAudioProcessorEditor> (
              dynamic_cast<TorvaneAudioProcessor&> (*holder.processor)))
    {
        PresetsWindow::runDeferredCalls();
    }

    ~HolderWindow()
    {
        // Closing the editor here lets its pending deferred calls run before the holder and its
        // processor are destroyed.
        editor.reset();
        PresetsWindow::runDeferredCalls();
    }

    std::vector<std::string> rows()
    {
        std::vector<std::string> result;

        for (const auto& n : editor->presetsPanel.presetRows.names)
            result.push_back (n.toStdString());

        return result;
    }

    juce::OZStandalonePluginHolder holder;
    std::unique_ptr<TorvaneAudioProcessorEditor> editor;
};

TEST (EditorPresetsStandalone, PresetsAndSlotsComeBackFromTheSettingsFileAfterARestart)
{
    TemporarySettings settings;
    std::vector<std::string> rows;
    {
        HolderWindow first (settings.open());
        first.editor->fadersTable.faders[4]->value = 0.33f;
        first.editor->presetsPanel.nameEditor->setText ("my bass", false);
        first.editor->presetsPanel.saveButton->triggerClick();
        testing_helpers::pumpMessages (30);
        first.editor->presetsBottomPanel.plusButtons[8]->triggerClick();
        testing_helpers::pumpMessages (30);
        rows = first.rows();
        first.holder.savePluginState();
    }

    // A new run reads the file from disk.
    settings.get()->saveIfNeeded();
    HolderWindow second (settings.open());
    EXPECT_EQ (second.rows(), rows);
    // Plus button 8 makes "Preset_9", one above its index.
    EXPECT_EQ (rows, (std::vector<std::string> { "my bass", "Preset_9" }));
    EXPECT_TRUE (second.editor->presetsBottomPanel.numberButtons[8]->isVisible());
    EXPECT_FALSE (second.editor->presetsBottomPanel.plusButtons[8]->isVisible());

    second.editor->fadersTable.faders[4]->value = 0.0f;
    second.editor->doubleClickOnRowLoadPreset ("my bass", -1);
    EXPECT_FLOAT_EQ (second.editor->fadersTable.faders[4]->value, 0.33f);
    PresetsWindow::runDeferredCalls(); // the load's second half
}
} // namespace
