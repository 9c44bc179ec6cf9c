// The presets panel, the fast-preset bar, the MIDI mapping table and the settings panels, each
// at the size the editor gives it, with some content filled in.

#include "Gallery.h"
#include "ui/components/OZPresetsBottomPanel.h"
#include "ui/components/OZPresetsPanel.h"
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

const Registration presets { "presets panel", &renderPresetsPanel };
const Registration fastPresets { "fast-preset bar", &renderFastPresetBar };
} // namespace
