#include "TorvaneAudioProcessorEditor.h"

void TorvaneAudioProcessorEditor::loadFastPresetButtonsFromState() {}

void TorvaneAudioProcessorEditor::loadPresetsFromState() {}
