// The plug-in window with saved presets: the list in the presets panel, the fast-preset bar with
// filled and empty slots, and the mapping table after a row was changed.

#include "Gallery.h"
#include "editor/TorvaneAudioProcessorEditor.h"

namespace
{
using Editor = TorvaneAudioProcessorEditor;

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void save (Editor& editor, const juce::String& name)
{
    editor.presetsPanel.nameEditor->setText (name, false);
    editor.presetsPanel.saveButton->triggerClick();
    pump (30);
}

bool renderEditorPresets (const juce::File& folder)
{
    TorvaneAudioProcessor processor;
    Editor editor (processor);
    pump (80);

    save (editor, "Bass");
    save (editor, "my pad");
    editor.presetsBottomPanel.plusButtons[2]->triggerClick();
    editor.presetsBottomPanel.plusButtons[6]->triggerClick();
    pump (30);
    editor.presetsPanel.presetRows.assignFastSlot (0, 10);

    bool ok = gallery::saveSnapshot (editor, folder.getChildFile ("editor-presets-bar.png"));

    editor.openPanel (Editor::Panel::presets);

    for (int i = 0; i < 30; ++i)
        editor.resized();

    ok &= gallery::saveSnapshot (editor, folder.getChildFile ("editor-presets-list.png"));
    return ok;
}

const gallery::Registration page { "editor-presets", &renderEditorPresets };
} // namespace
