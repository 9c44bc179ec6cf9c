#include "OZSettingsPanel.h"

#include "OZListenerWalk.h"
#include "OZSettingsPanelForPlugIn.h"
#include "standalone/OZStandalonePluginHolder.h"

namespace
{
int percentOf (float fraction, int size)
{
    return (int) (fraction * (float) size);
}
} // namespace

OZSettingsPanel::OZSettingsPanel()
{
    // Only the standalone program shows this panel, so its table always has that program's layout.
    midiCCComponent.standaloneLayout = true;

    holder = juce::OZStandalonePluginHolder::getInstance();

    if (holder != nullptr)
    {
        deviceSelector = std::make_unique<juce::AudioDeviceSelectorComponent> (
            holder->deviceManager, 0, 250, 0, 2, true, false, false, false);
        addAndMakeVisible (*deviceSelector);
        deviceSelector->setLookAndFeel (&deviceSelectorLookAndFeel);
    }

    CloseSettingsPanel();

    titleLabel = std::make_unique<juce::Label>();
    titleLabel->setText ("Settings", juce::dontSendNotification);
    addAndMakeVisible (*titleLabel);
    titleLabel->setJustificationType (juce::Justification::centred);

    // Last, so the table lies above the selector where the two overlap.
    addAndMakeVisible (midiCCComponent);
}

OZSettingsPanel::~OZSettingsPanel()
{
    titleLabel.reset();
    closeButton.reset();

    if (deviceSelector != nullptr)
        deviceSelector->setLookAndFeel (nullptr);

    deviceSelector.reset();
}

void OZSettingsPanel::CloseSettingsPanel()
{
    closeButton = OZSettingsPanelForPlugIn::makeCloseButton();
    closeButton->onClick = [this]
    { OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.closeSettingsPanel(); }); };
    addAndMakeVisible (*closeButton);
}

void OZSettingsPanel::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZSettingsPanel::paint (juce::Graphics& g)
{
    OZSettingsPanelForPlugIn::paintBody (g, getWidth(), getHeight());
}

void OZSettingsPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    closeButton->setBounds (OZSettingsPanelForPlugIn::closeButtonBounds (w, h));

    titleLabel->setFont (OZSettingsPanelForPlugIn::titleFont (h));
    titleLabel->setBounds (w / 2 - percentOf (0.25f, w), percentOf (0.03f, h), percentOf (0.5f, w),
                           percentOf (0.06f, h));

    const auto selectorArea = juce::Rectangle<int> (percentOf (0.08f, w), titleLabel->getBottom(),
                                                    w - percentOf (0.08f, w), percentOf (0.785f, h));

    if (deviceSelector != nullptr)
        deviceSelector->setBounds (selectorArea);

    midiCCComponent.setBounds (selectorArea.getX(), percentOf (0.577f, h), w - percentOf (0.1f, w),
                               percentOf (0.4f, h));
}
