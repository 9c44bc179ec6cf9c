#include "OZSettingsPanel.h"

#include "OZListenerWalk.h"
#include "OZSettingsPanelForPlugIn.h"
#include "standalone/OZStandalonePluginHolder.h"
#include "ui/lookandfeel/OZPalette.h"

#include <functional>

namespace
{
int percentOf (float fraction, int size)
{
    return (int) (fraction * (float) size);
}

/** Room offered to the selector before it fits its height to what it shows. Its MIDI input list
    takes the rows it has (up to eight) only when the selector is this tall when it lays out. */
constexpr int roomForTheSelector = 4096;

/** JUCE's device selector, saying each time it has laid itself out. It does so whenever a device
    opens, closes or changes, and fits its own height to what it then shows; it may also keep its
    height and shrink its MIDI input list instead, which only a new layout with room undoes. */
struct DeviceSelector : juce::AudioDeviceSelectorComponent
{
    using AudioDeviceSelectorComponent::AudioDeviceSelectorComponent;

    void resized() override
    {
        AudioDeviceSelectorComponent::resized();

        if (onLayout != nullptr)
            onLayout();
    }

    std::function<void()> onLayout;
};
} // namespace

OZSettingsPanel::OZSettingsPanel()
{
    // Only the standalone program shows this panel, so its table always has that program's layout.
    midiCCComponent.standaloneLayout = true;

    holder = juce::OZStandalonePluginHolder::getInstance();

    scrollArea.setViewedComponent (&scrollContent, false);
    scrollArea.setScrollBarsShown (true, false);
    scrollArea.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, OZPalette::mutedFill);
    addAndMakeVisible (scrollArea);

    if (holder != nullptr)
    {
        auto selector =
            std::make_unique<DeviceSelector> (holder->deviceManager, 0, 250, 0, 2, true, false, false, false);
        selector->onLayout = [this] { layOutScrollContent(); };
        deviceSelector = std::move (selector);
        scrollContent.addAndMakeVisible (*deviceSelector);
        deviceSelector->setLookAndFeel (&deviceSelectorLookAndFeel);
    }

    CloseSettingsPanel();

    titleLabel = std::make_unique<juce::Label>();
    titleLabel->setText ("Settings", juce::dontSendNotification);
    addAndMakeVisible (*titleLabel);
    titleLabel->setJustificationType (juce::Justification::centred);

    scrollContent.addAndMakeVisible (midiCCComponent);
}

OZSettingsPanel::~OZSettingsPanel()
{
    titleLabel.reset();
    closeButton.reset();

    if (auto* selector = dynamic_cast<DeviceSelector*> (deviceSelector.get()))
    {
        selector->onLayout = nullptr;
        selector->setLookAndFeel (nullptr);
    }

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

    // Everything under the title scrolls, inside the rounded body (which leaves 2 % of the width
    // free on every side).
    const auto margin = percentOf (0.02f, w);
    const auto top = titleLabel->getBottom();
    scrollArea.setBounds (0, top, juce::jmax (0, w - margin), juce::jmax (0, h - margin - top));

    layOutScrollContent();
}

void OZSettingsPanel::moved()
{
    // The editor keeps a closed panel beyond its right edge. A slide that turns round before the
    // panel has left keeps the place the user scrolled to.
    if (auto* parent = getParentComponent();
        parent != nullptr && !parent->getLocalBounds().intersects (getBounds()))
        scrollArea.setViewPosition (0, 0);
}

void OZSettingsPanel::layOutScrollContent()
{
    if (layingOut)
        return;

    const juce::ScopedValueSetter<bool> busy (layingOut, true);

    const auto w = getWidth();
    const auto h = getHeight();
    const auto x = percentOf (0.08f, w);
    const auto visibleHeight = scrollArea.getHeight();

    // The table's usual place, in the scrolling area's coordinates.
    const auto tableTop = percentOf (0.577f, h) - scrollArea.getY();
    const auto tableHeight = percentOf (0.4f, h);

    // First as if everything fitted; when it does not, again narrower by the scroll bar.
    for (const auto withScrollBar : { false, true })
    {
        const auto contentWidth =
            juce::jmax (0, scrollArea.getWidth() - (withScrollBar ? scrollArea.getScrollBarThickness() : 0));

        auto selectorBottom = 0;

        if (deviceSelector != nullptr)
        {
            // The selector keeps the width given and fits its own height to what it shows.
            deviceSelector->setBounds (x, 0, juce::jmax (0, contentWidth - x), roomForTheSelector);
            selectorBottom = deviceSelector->getBottom();
        }

        midiCCComponent.setBounds (x, juce::jmax (tableTop, selectorBottom),
                                   juce::jmin (w - percentOf (0.1f, w), juce::jmax (0, contentWidth - x)),
                                   tableHeight);

        const auto contentHeight = midiCCComponent.getBottom();
        scrollContent.setSize (contentWidth, contentHeight);

        if (contentHeight <= visibleHeight)
            break;
    }
}
