// The presets panel, the fast-preset bar, the MIDI mapping table and the settings panels, each
// at the size the editor gives it, with some content filled in.

#include "Gallery.h"
#include "standalone/AlsaNullSinks.h"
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
    // Without a display there is no running holder: the panel shows the table alone.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        OZSettingsPanel panel;
        panel.setSize (358, 699);
        fillMapping (panel.midiCCComponent);
        return saveOnBackdrop (panel, OZPalette::controlFill,
                               folder.getChildFile ("panels-settings-standalone-no-devices-358x699.png"));
    }

    // With one, the panel finds a running holder as in the program and shows its devices: JUCE's
    // ALSA device type on null sinks, with no device open and with each sink open, at the sizes of
    // the full and the collapsed window (the top of the scrolling area).
    standalone_testing::tolerateXErrors();
    const auto previousType = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    bool ok = true;

    {
        const standalone_testing::ScopedAlsaNullSinks sinks { 2, 8, 32 };
        auto window = std::make_unique<juce::OZStandaloneFilterWindow> ("Torvane", OZPalette::black, nullptr);
        auto& manager = window->getPluginHolder()->deviceManager;

        OZSettingsPanel panel;
        fillMapping (panel.midiCCComponent);

        for (const auto channels : { 0, 2, 8, 32 })
        {
            if (channels == 0)
            {
                manager.closeAudioDevice();
            }
            else
            {
                auto setup = manager.getAudioDeviceSetup();
                setup.outputDeviceName = setup.inputDeviceName =
                    standalone_testing::ScopedAlsaNullSinks::nameFor (channels);
                setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
                manager.setAudioDeviceSetup (setup, true);
            }

            // The selector hears of the change through the message loop.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
            const auto state =
                channels == 0 ? juce::String ("no-device") : juce::String (channels) + "-channels";

            for (const auto size : { juce::Point<int> (358, 699), juce::Point<int> (287, 560) })
            {
                panel.setSize (size.x, size.y);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                ok = saveOnBackdrop (panel, OZPalette::controlFill,
                                     folder.getChildFile ("panels-settings-standalone-" + state + "-" +
                                                          juce::String (size.x) + "x" +
                                                          juce::String (size.y) + ".png")) &&
                     ok;
            }
        }

        // The null sinks keep the audio thread busy: close the device before anything else.
        manager.closeAudioDevice();
    }

    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previousType;
    return ok;
}

const Registration presets { "presets panel", &renderPresetsPanel };
const Registration fastPresets { "fast-preset bar", &renderFastPresetBar };
const Registration plugInSettings { "plug-in settings panel", &renderPlugInSettings };
const Registration standaloneSettings { "standalone settings panel", &renderStandaloneSettings };
} // namespace
