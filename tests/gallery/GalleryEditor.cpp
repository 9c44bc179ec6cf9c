// The plug-in window as a whole, one pixel per pixel: at both sizes, and with each pop-up panel
// slid fully in over the overlay.

#include "Gallery.h"
#include "editor/TorvaneAudioProcessorEditor.h"

namespace
{
using Editor = TorvaneAudioProcessorEditor;

/** Opens the panel and runs its slide to the end, the way the window's timer would. */
void slideIn (Editor& editor, Editor::Panel panel)
{
    editor.openPanel (panel);

    for (int i = 0; i < 30; ++i)
        editor.resized();
}

bool renderEditor (const juce::File& folder)
{
    TorvaneAudioProcessor processor;
    bool ok = true;

    {
        Editor editor (processor);
        ok &= gallery::saveSnapshot (editor, folder.getChildFile ("editor-1024x768.png"));

        editor.setEditorSize (true);
        ok &= gallery::saveSnapshot (editor, folder.getChildFile ("editor-820x615.png"));
        editor.setEditorSize (false);

        const std::pair<Editor::Panel, const char*> panels[] { { Editor::Panel::info, "about" },
                                                               { Editor::Panel::tempo, "tempo" },
                                                               { Editor::Panel::presets, "presets" },
                                                               { Editor::Panel::settings, "settings" } };

        for (auto [panel, name] : panels)
        {
            slideIn (editor, panel);
            ok &= gallery::saveSnapshot (
                editor, folder.getChildFile (juce::String ("editor-panel-") + name + ".png"));
        }
    }

    return ok;
}

const gallery::Registration page { "editor", &renderEditor };
} // namespace
