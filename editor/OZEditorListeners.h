#pragma once

#include "processor/TorvaneAudioProcessor.h"
#include "ui/components/HeaderPanel.h"
#include "ui/components/OZBypassButtons.h"
#include "ui/components/OZDotsComponent.h"
#include "ui/components/OZInfoPanel.h"
#include "ui/components/OZMidiCCComponent.h"
#include "ui/components/OZPresetsBottomPanel.h"
#include "ui/components/OZPresetsPanel.h"
#include "ui/components/OZSemiTransparentPanel.h"
#include "ui/components/OZSequenceRangeLoopSlider.h"
#include "ui/components/OZSequencerFadersTable.h"
#include "ui/components/OZSettingsPanel.h"
#include "ui/components/OZSettingsPanelForPlugIn.h"
#include "ui/components/OZSliderNumOfSlidersInSequence.h"
#include "ui/components/OZTempoPanel.h"

/** Every listener interface the plug-in window answers, gathered in one base so that the window
    itself names a single mix-in. It adds nothing of its own. */
class OZEditorListeners
    : public OZInfoPanel::Listener
    , public HeaderPanel::Listener
    , public OZSemiTransparentPanel::Listener
    , public OZTempoPanel::Listener
    , public OZSettingsPanel::Listener
    , public OZSettingsPanelForPlugIn::Listener
    , public OZSequenceRangeLoopSlider::Listener
    , public OZPresetsPanel::Listener
    , public juce::ValueTree::Listener
    , public OZSequencerFadersTable::Listener
    , public TorvaneAudioProcessor::Listener
    , public OZSliderNumOfSlidersInSequence::Listener
    , public OZPresetsBottomPanel::Listener
    , public OZBypassButtons::Listener
    , public OZDotsComponent::Listener
    , public OZMidiCCComponent::Listener
{
};
