// The presets panel, the fast-preset bar, the MIDI mapping table and the settings panels, each
// at the size the editor gives it, with some content filled in.

#include "Gallery.h"
#include "standalone/OZStandaloneFilterWindow.h"
#include "standalone/XErrorTolerance.h"
#include "ui/components/OZPresetsBottomPanel.h"
#include "ui/components/OZPresetsPanel.h"
#include "ui/components/OZSettingsPanel.h"
#include "ui/components/OZSettingsPanelForPlugIn.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
using namespace gallery;

/** The component at its own size on the editor's lighter band, as it sits in the window. */
bool saveOnBackdrop (juce::Component& c, juce::Colour backdrop, const juce::File& file)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (backdrop);
    c.paintEntireComponent (g, true);
    return save (image, file);
}

bool renderPresetsPanel (const juce::File& folder)
{
    OZPresetsPanel panel;
    panel.setSize (358, 699);

    const std::pair<const char*, int> rows[] = { { "Bass Walk", -1 }, { "Lead", 2 },       { "Pad Soft", -1 },
                                                 { "Preset_5", 4 },   { "Choppy 16", -1 }, { "Wobble", 15 } };

    for (auto& [name, slot] : rows)
        panel.presetRows.addRow (name, slot);

    panel.presetRows.listBox->selectRow (2);
    panel.nameEditor->setText ("Night Drive");

    return saveOnBackdrop (panel, OZPalette::controlFill, folder.getChildFile ("panels-presets-358x699.png"));
}

bool renderFastPresetBar (const juce::File& folder)
{
    OZPresetsBottomPanel bar;
    bar.setSize (798, 76);

    for (int slot : { 0, 2, 4, 9 })
        bar.showFastPresetSlot (slot, true);

    bar.numberButtons[2]->setToggleState (true, juce::dontSendNotification);

    if (!saveOnBackdrop (bar, OZPalette::controlFill,
                         folder.getChildFile ("panels-fast-preset-bar-798x76.png")))
        return false;

    // Zoomed, to see the rims, the corners and the shadows.
    Sheet sheet (300, 90);
    sheet.g.fillAll (OZPalette::controlFill);
    paintAt (sheet.g, bar, { -5.0f, 5.0f });
    return save (sheet.image, folder.getChildFile ("panels-fast-preset-bar-zoom.png"));
}

/** A mapping that shows chosen and unchosen rows. */
void fillMapping (OZMidiCCComponent& table)
{
    const int controllers[] = { 1, 0, 3, 0, 21, 22, 7, 0, 0, 74, 11, 0, 0, 0, 0, 64, 0, 0, 20, 21 };

    for (int i = 0; i < (int) std::size (controllers); ++i)
        table.ccForAction.set (i, controllers[i]);

    table.channelComboBox->setSelectedId (3, juce::dontSendNotification);
    table.listBox->updateContent();
}

bool renderPlugInSettings (const juce::File& folder)
{
    OZSettingsPanelForPlugIn panel;
    panel.midiCCComponent.standaloneLayout = false;
    panel.setSize (358, 699);
    fillMapping (panel.midiCCComponent);

    return saveOnBackdrop (panel, OZPalette::controlFill,
                           folder.getChildFile ("panels-settings-plugin-358x699.png"));
}

bool renderStandaloneSettings (const juce::File& folder)
{
    // With a display, the panel finds a running holder as in the program and shows its devices.
    std::unique_ptr<juce::OZStandaloneFilterWindow> window;
    const auto previousType = juce::PluginHostType::jucePlugInClientCurrentWrapperType;

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
    {
        standalone_testing::tolerateXErrors();
        juce::PluginHostType::jucePlugInClientCurrentWrapperType =
            juce::AudioProcessor::wrapperType_Standalone;
        window = std::make_unique<juce::OZStandaloneFilterWindow> ("Torvane", OZPalette::black, nullptr);
    }

    bool ok = false;
    {
        OZSettingsPanel panel;
        panel.setSize (358, 699);
        fillMapping (panel.midiCCComponent);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        ok = saveOnBackdrop (panel, OZPalette::controlFill,
                             folder.getChildFile (panel.deviceSelector != nullptr
                                                      ? "panels-settings-standalone-358x699.png"
                                                      : "panels-settings-standalone-no-devices-358x699.png"));
    }

    window = nullptr;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previousType;
    return ok;
}

const Registration presets { "presets panel", &renderPresetsPanel };
const Registration fastPresets { "fast-preset bar", &renderFastPresetBar };
const Registration plugInSettings { "plug-in settings panel", &renderPlugInSettings };
const Registration standaloneSettings { "standalone settings panel", &renderStandaloneSettings };
} // namespace
