#include "TorvaneAudioProcessorEditor.h"

void TorvaneAudioProcessorEditor::settingsPanelFunction()
{
    // The panel in use sits on top of everything, kept out of view by the layout until opened.
    auto& panel = settingsPanelInUse();
    panel.setVisible (true);
    addChildComponent (panel);
    panel.setAlwaysOnTop (true);
}
