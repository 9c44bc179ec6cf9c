#include "TorvaneAudioProcessorEditor.h"

#include "ui/lookandfeel/OZPalette.h"

namespace
{
bool isStandalone()
{
    return juce::JUCEApplicationBase::isStandaloneApp();
}

/** A window that is not on the screen (a host that has not shown it yet) cannot take the focus. */
void grabFocusIfShown (juce::Component& component)
{
    if (component.isShowing())
        component.grabKeyboardFocus();
}
} // namespace

TorvaneAudioProcessorEditor::TorvaneAudioProcessorEditor (TorvaneAudioProcessor& p)
    : AudioProcessorEditor (&p)
    , processorRef (p)
{
    setBufferedToImage (true);

    // The standalone program's settings panel carries the device selector of the running holder,
    // so it is made only there; the plug-ins use the panel without it.
    if (isStandalone())
    {
        settingsPanel = std::make_unique<OZSettingsPanel>();
        settingsPanel->addListener (this);
        settingsPanel->midiCCComponent.addListener (this);
    }
    else
    {
        settingsPanelForPlugIn.addListener (this);
        settingsPanelForPlugIn.midiCCComponent.addListener (this);
    }

    setResizable (true, true);
    setResizeLimits (256, 144, 4096, 2304);
    getConstrainer()->setFixedAspectRatio (4.0 / 3.0);

    // The first children, hence the rearmost: they only give paint two edges to shadow.
    addAndMakeVisible (shadowStripRight);
    addAndMakeVisible (shadowStripBottom);

    setEditorSize (headerPanel.collapseButton->getToggleState());
    startTimer (10);

    processorRef.addListener (this);
    {
        // A host may replace the tree on its own thread; it does so holding this lock.
        const juce::ScopedLock lock (processorRef.getStateLock());
        processorRef.parameters.state.addListener (this);
    }
    presetsBottomPanel.addListener (this);

    if (isStandalone())
        playStopAndTempoStandalone();

    loadStepsFromState();
    headerPanelFunction();
    settingsPanelFunction();
    filterControlsFunction();
    lockAndResetButtonsFunction();
    dryWetAndBypassFunction();
    dotsCompo();
    infiniteButtonsFunction();
    sequencePanelandTiming();
    moveSeqBackNext();
    presetsBottomPanelFunction();
    loadLoopRangeFromState();
    diceFunction();
    loadFastPresetButtonsFromState();

    while (fastPresetNames.size() < 16)
        fastPresetNames.add ({});

    fastPresetNames.removeRange (16, fastPresetNames.size() - 16);

    processorRef.editorOpen = true;

    // The list is read afresh rather than added to: a preset saved (or a controller's fast preset
    // made) in the first 50 ms is in the state already and would otherwise be listed twice.
    juce::Timer::callAfterDelay (50,
                                 [safe = juce::Component::SafePointer<TorvaneAudioProcessorEditor> (this)]
                                 {
                                     if (safe != nullptr)
                                         safe->reloadPresetsFromState();
                                 });
}

TorvaneAudioProcessorEditor::~TorvaneAudioProcessorEditor()
{
    stopTimer();

    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        processorRef.parameters.state.removeListener (this);
    }
    processorRef.removeListener (this);

    presetsBottomPanel.removeListener (this);
    bypassButtons.removeListener (this);
    dotsComponent.removeListener (this);
    tempoPanel.removeListener (this);
    infoPanel.removeListener (this);
    presetsPanel.removeListener (this);

    processorRef.editorOpen = false;

    // A press of the across button that this window never saw end holds nothing once the window
    // is gone: the switch decides the sound again.
    if (auto* bypassSwitch = processorRef.parameters.getRawParameterValue (ParameterIds::byPassButton))
        processorRef.effectEnabled = bypassSwitch->load() >= 0.5f;

    settingsPanel.reset();
}

//==============================================================================
void TorvaneAudioProcessorEditor::headerPanelFunction()
{
    addAndMakeVisible (headerPanel);
    headerPanel.setAlwaysOnTop (true);
    headerPanel.addListener (this);

    addAndMakeVisible (semiTransparentPanel);
    semiTransparentPanel.setVisible (false);
    semiTransparentPanel.addListener (this);
    semiTransparentPanel.setAlwaysOnTop (true);

    addAndMakeVisible (infoPanel);
    infoPanel.setAlwaysOnTop (true);
    infoPanel.addListener (this);

    addAndMakeVisible (tempoPanel);
    tempoPanel.addListener (this);

    addAndMakeVisible (presetsPanel);
    presetsPanel.setAlwaysOnTop (true);
    presetsPanel.addListener (this);

    headerPanel.logoButton->onClick = [this] { openPanel (Panel::info); };
    headerPanel.resetButton->onClick = [this] { resetAllControls(); };
    headerPanel.tempoLabelButton->onClick = [this] { openPanel (Panel::tempo); };

    collapseAttachment = attach (ParameterIds::collapse, *headerPanel.collapseButton);
    setEditorSize (headerPanel.collapseButton->getToggleState());

    headerPanel.collapseButton->onClick = [this]
    { setEditorSize (headerPanel.collapseButton->getToggleState()); };
    headerPanel.undoButton->onClick = [this]
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        processorRef.undoManager.undo();
    };
    headerPanel.presetsButton->onClick = [this] { openPanel (Panel::presets); };
    headerPanel.settingsButton->onClick = [this] { openPanel (Panel::settings); };
}

void TorvaneAudioProcessorEditor::presetsBottomPanelFunction()
{
    addAndMakeVisible (presetsBottomPanel);
    addAndMakeVisible (presetsLabel);
    presetsLabel.setText ("PRESETS", juce::dontSendNotification);
    presetsLabel.setColour (juce::Label::textColourId, OZPalette::dimText);
}

//==============================================================================
void TorvaneAudioProcessorEditor::setEditorSize (bool collapsed)
{
    if (collapsed)
        setBounds (getX(), getY(), 820, 615);
    else
        setBounds (getX(), getY(), 1024, 768);

    // The plug-in wrapper asks the host for the new size. A host may refuse, or take it and then put
    // its own back; the window then fills what the host holds (see followHostSize).
    if (!isStandalone() && getParentComponent() != nullptr)
        sizeRequestedAt = juce::jmax (1u, juce::Time::getMillisecondCounter());
}

void TorvaneAudioProcessorEditor::followHostSize()
{
    auto* host = getParentComponent();

    if (host == nullptr)
    {
        sizeRequestedAt = 0;
        return;
    }

    const auto held = getLocalArea (host, host->getLocalBounds()).withPosition (0, 0);

    if (held == getLocalBounds())
    {
        sizeRequestedAt = 0;
        return;
    }

    // Hosts answer a request at once or within a few passes of their loop; one that has not taken
    // the size by then has refused it, and the window must not leave part of the host's unpainted.
    if (juce::Time::getMillisecondCounter() - sizeRequestedAt < 250)
        return;

    sizeRequestedAt = 0;
    setBounds (held.withPosition (getPosition()));
}

void TorvaneAudioProcessorEditor::timerCallback()
{
    if (sizeRequestedAt != 0)
        followHostSize();

    if (infoPanelAnimation.active || tempoPanelAnimation.active || presetsPanelAnimation.active ||
        settingsPanelAnimation.active)
        resized();

    // In the plug-ins the tempo is the host's; the standalone program's is the header slider itself.
    if (!isStandalone())
    {
        headerPanel.tempoSlider->setValue (processorRef.bpm.load(), juce::dontSendNotification);
        headerPanel.updateTempoLabel();
    }
}

//==============================================================================
OZPanelAnimation& TorvaneAudioProcessorEditor::animationOf (Panel panel) noexcept
{
    switch (panel)
    {
        case Panel::info:
            return infoPanelAnimation;
        case Panel::tempo:
            return tempoPanelAnimation;
        case Panel::presets:
            return presetsPanelAnimation;
        case Panel::settings:
            break;
    }

    return settingsPanelAnimation;
}

juce::Component& TorvaneAudioProcessorEditor::settingsPanelInUse() noexcept
{
    if (settingsPanel != nullptr)
        return *settingsPanel;

    return settingsPanelForPlugIn;
}

void TorvaneAudioProcessorEditor::openPanel (Panel panel)
{
    if (panel != Panel::info)
        closeInfoPanel();
    if (panel != Panel::tempo)
        closeTempoPanel();
    if (panel != Panel::presets)
        closePresetsPanel();
    if (panel != Panel::settings)
        closeSettingsPanel();

    switch (panel)
    {
        case Panel::info:
            headerPanel.toFront (true);
            break;
        case Panel::tempo:
            tempoPanel.setAlwaysOnTop (true);
            headerPanel.toFront (true);
            break;
        case Panel::presets:
            presetsPanel.setAlwaysOnTop (true);
            break;
        case Panel::settings:
            if (settingsPanel != nullptr)
                settingsPanel->setAlwaysOnTop (true);
            break;
    }

    animationOf (panel).startOpening();
    semiTransparentPanel.setVisible (true);

    if (panel == Panel::tempo)
    {
        // Typing replaces the shown tempo at once.
        auto& field = *tempoPanel.tempoEditor;
        field.setText (juce::String ((int) headerPanel.tempoSlider->getValue()), true);
        field.toFront (false);
        grabFocusIfShown (field);
        field.selectAll();
    }
    else if (panel == Panel::presets)
    {
        auto& field = *presetsPanel.nameEditor;
        field.setText ({}, true);
        field.toFront (false);
        grabFocusIfShown (field);
    }
}

void TorvaneAudioProcessorEditor::closePanel (Panel panel)
{
    semiTransparentPanel.setVisible (false);
    animationOf (panel).startClosing();
}

void TorvaneAudioProcessorEditor::closeInfoPanel()
{
    closePanel (Panel::info);
}

void TorvaneAudioProcessorEditor::closeTempoPanel()
{
    closePanel (Panel::tempo);
}

void TorvaneAudioProcessorEditor::closePresetsPanel()
{
    closePanel (Panel::presets);
}

void TorvaneAudioProcessorEditor::closeSettingsPanel()
{
    closePanel (Panel::settings);
}

void TorvaneAudioProcessorEditor::semiTransparentPanelClicked()
{
    closeInfoPanel();
    closeTempoPanel();
    closePresetsPanel();
    closeSettingsPanel();
    semiTransparentPanel.setVisible (false);
}

//==============================================================================
juce::RangedAudioParameter* TorvaneAudioProcessorEditor::watchedParameter (const char* parameterId)
{
    auto* parameter = processorRef.parameters.getParameter (parameterId);

    if (parameter != nullptr)
        gestureTransactions.watch (*parameter);

    return parameter;
}

// An attachment shows the parameter's value at once only when it is made on what JUCE takes for
// the message thread; otherwise it posts that first update. JUCE's VST3 wrapper on Linux builds the
// window before it adopts the host's thread, and a start value a control posted from its own
// constructor would then reach the parameter first and overwrite the project's value. So each
// control takes its parameter's value here, as the attachment's first update would (when it
// already shows it, as on the message thread, nothing happens).

std::unique_ptr<juce::SliderParameterAttachment> TorvaneAudioProcessorEditor::attach (const char* parameterId,
                                                                                      juce::Slider& slider)
{
    auto* parameter = watchedParameter (parameterId);

    if (parameter == nullptr)
        return {};

    auto attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, nullptr);
    slider.setValue (parameter->convertFrom0to1 (parameter->getValue()), juce::sendNotificationSync);
    return attachment;
}

std::unique_ptr<juce::ComboBoxParameterAttachment>
TorvaneAudioProcessorEditor::attach (const char* parameterId, juce::ComboBox& comboBox)
{
    auto* parameter = watchedParameter (parameterId);

    if (parameter == nullptr)
        return {};

    auto attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, comboBox, nullptr);
    const auto normalised = parameter->convertTo0to1 (parameter->convertFrom0to1 (parameter->getValue()));
    const auto index = juce::roundToInt (normalised * (float) (comboBox.getNumItems() - 1));

    if (index != comboBox.getSelectedItemIndex())
        comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);

    return attachment;
}

std::unique_ptr<juce::ButtonParameterAttachment> TorvaneAudioProcessorEditor::attach (const char* parameterId,
                                                                                      juce::Button& button)
{
    auto* parameter = watchedParameter (parameterId);

    if (parameter == nullptr)
        return {};

    auto attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, nullptr);
    button.setToggleState (parameter->getValue() >= 0.5f, juce::sendNotificationSync);
    return attachment;
}
