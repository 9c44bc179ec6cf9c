#include "LooksTestHelpers.h"
#include "PanelTestHelpers.h"
#include "standalone/StandaloneTestHelpers.h"
#include "standalone/XErrorTolerance.h"
#include "ui/components/OZSettingsPanel.h"
#include "ui/components/OZSettingsPanelForPlugIn.h"
#include "ui/lookandfeel/OZPalette.h"

#include <gtest/gtest.h>

namespace
{
template <typename ListenerType>
struct CloseCounter : ListenerType
{
    void closeSettingsPanel() override { ++closes; }
    int closes = 0;
};

/** Every ComboBox and ListBox inside a component, depth first. */
template <typename ChildType>
std::vector<ChildType*> findAll (juce::Component& parent)
{
    std::vector<ChildType*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* c = dynamic_cast<ChildType*> (child))
            found.push_back (c);

        auto deeper = findAll<ChildType> (*child);
        found.insert (found.end(), deeper.begin(), deeper.end());
    }

    return found;
}

/** A device type whose only device refuses to open, as a card that another program holds. */
class UnopenableDevice : public standalone_testing::FakeAudioDevice
{
public:
    UnopenableDevice()
        : FakeAudioDevice (2, 2, 256)
    {
    }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
    {
        return "the device is busy";
    }
    bool isOpen() override { return false; }
    bool isPlaying() override { return false; }
};

class UnopenableDeviceType : public juce::AudioIODeviceType
{
public:
    UnopenableDeviceType()
        : AudioIODeviceType ("Busy Card")
    {
    }
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "Busy Device" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* d, bool) const override { return d != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override
    {
        return new UnopenableDevice();
    }
};

class StandaloneSettingsPanelOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!standalone_testing::haveDisplay())
            GTEST_SKIP() << "real windows need a display";

        standalone_testing::tolerateXErrors();
        window =
            std::make_unique<juce::OZStandaloneFilterWindow> ("Torvane", juce::Colours::darkgrey, nullptr);
        ui_testing::DesktopTestWindow::pump (50);
    }

    void TearDown() override { window = nullptr; }

    // The program's window is a real window on the shared display, like the test windows.
    ui_testing::ScopedDisplayLock displayLock;
    standalone_testing::ScopedStandaloneWrapperType standalone;
    std::unique_ptr<juce::OZStandaloneFilterWindow> window;
};
} // namespace

TEST (SettingsPanelsOnDesktop, CloseReachesEveryListenerOncePerClick)
{
    OZSettingsPanel standalonePanel; // no running holder here: the table alone
    OZSettingsPanelForPlugIn plugInPanel;

    CloseCounter<OZSettingsPanel::Listener> a, b;
    CloseCounter<OZSettingsPanelForPlugIn::Listener> c, d;
    standalonePanel.addListener (&a);
    standalonePanel.addListener (&b);
    standalonePanel.addListener (&b);
    standalonePanel.addListener (nullptr);
    plugInPanel.addListener (&c);
    plugInPanel.addListener (&d);

    for (juce::Component* panel : { (juce::Component*) &standalonePanel, (juce::Component*) &plugInPanel })
    {
        panel->setSize (358, 699);
        ui_testing::DesktopTestWindow window (*panel);
        auto* close =
            panel == &standalonePanel ? standalonePanel.closeButton.get() : plugInPanel.closeButton.get();
        const auto centre = close->getBounds().getCentre().toFloat();
        window.click (centre);
        ui_testing::DesktopTestWindow::pump (400);
        window.click (centre);
    }

    EXPECT_EQ (a.closes, 2);
    EXPECT_EQ (b.closes, 2);
    EXPECT_EQ (c.closes, 2);
    EXPECT_EQ (d.closes, 2);
}

TEST (SettingsPanels, LayoutAtTheEditorSize)
{
    OZSettingsPanel standalonePanel;
    OZSettingsPanelForPlugIn plugInPanel;
    standalonePanel.setSize (358, 699);
    plugInPanel.setSize (358, 699);

    EXPECT_EQ (standalonePanel.closeButton->getBounds(), juce::Rectangle<int> (323, 17, 18, 18));
    EXPECT_EQ (plugInPanel.closeButton->getBounds(), juce::Rectangle<int> (323, 17, 18, 18));

    // The plug-in title is a left-justified box starting at 37 % of the width...
    EXPECT_EQ (plugInPanel.titleLabel->getBounds(), juce::Rectangle<int> (133, 20, 179, 41));
    EXPECT_NEAR (133.0 / 358.0, 0.37, 0.005);
    EXPECT_EQ (plugInPanel.titleLabel->getJustificationType(), juce::Justification::centredLeft);

    // ...while the standalone title is centred in the middle half.
    EXPECT_EQ (standalonePanel.titleLabel->getBounds(), juce::Rectangle<int> (90, 20, 179, 41));
    EXPECT_EQ (standalonePanel.titleLabel->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ ((int) standalonePanel.titleLabel->getFont().getHeight(), 18);

    EXPECT_EQ (plugInPanel.midiCCComponent.getBounds(), juce::Rectangle<int> (18, 61, 341, 629));
    EXPECT_EQ (standalonePanel.midiCCComponent.getBounds(), juce::Rectangle<int> (28, 403, 323, 279));
}

TEST (SettingsPanels, PaintTheRoundedBodyInThePanelColour)
{
    OZSettingsPanelForPlugIn plugInPanel;
    plugInPanel.setSize (358, 699);
    auto image = LooksTest::blankImage (358, 699);
    {
        juce::Graphics g (image);
        plugInPanel.paint (g);
    }

    EXPECT_TRUE (LooksTest::pixelIs (image, 2, 2, OZPalette::transparent, 0));
    EXPECT_TRUE (LooksTest::pixelIs (image, 10, 350, OZPalette::panelBackground));
    EXPECT_TRUE (LooksTest::pixelIs (image, 179, 690, OZPalette::panelBackground)); // h - 0.04 w reaches 692
    EXPECT_TRUE (LooksTest::pixelIs (image, 179, 694, OZPalette::transparent, 0));
}

TEST (SettingsPanels, WithoutARunningHolderTheStandalonePanelShowsTheTableAlone)
{
    OZSettingsPanel panel;
    panel.setSize (358, 699);

    EXPECT_EQ (panel.holder, nullptr);
    EXPECT_EQ (panel.deviceSelector, nullptr);
    EXPECT_TRUE (panel.midiCCComponent.isVisible());
    EXPECT_EQ (panel.midiCCComponent.getParentComponent(), &panel);

    const auto image = LooksTest::paintComponent (panel);
    EXPECT_TRUE (LooksTest::pixelIs (image, 10, 350, OZPalette::panelBackground));
}

TEST_F (StandaloneSettingsPanelOnDesktop, ListsTheDeviceTypesAndMidiInputsJuceFinds)
{
    auto* holder = juce::OZStandalonePluginHolder::getInstance();
    ASSERT_NE (holder, nullptr);

    OZSettingsPanel panel;
    panel.setSize (358, 699);
    ui_testing::DesktopTestWindow::pump (50);

    ASSERT_EQ (panel.holder, holder);
    ASSERT_NE (panel.deviceSelector, nullptr);
    EXPECT_EQ (&panel.deviceSelector->deviceManager, &holder->deviceManager);
    // The selector fits its own height to what it shows; where it starts and its width are ours.
    EXPECT_EQ (panel.deviceSelector->getBounds().withHeight (548), juce::Rectangle<int> (28, 61, 330, 548));
    EXPECT_EQ (&panel.deviceSelector->getLookAndFeel(), &panel.deviceSelectorLookAndFeel);

    // The table lies above the selector where they overlap.
    EXPECT_GT (panel.getIndexOfChildComponent (&panel.midiCCComponent),
               panel.getIndexOfChildComponent (panel.deviceSelector.get()));

    // Every device type JUCE offers appears in one of the selector's combo boxes (a single type
    // is shown without a box of its own).
    juce::StringArray offered;

    for (auto* box : findAll<juce::ComboBox> (*panel.deviceSelector))
        for (int i = 0; i < box->getNumItems(); ++i)
            offered.add (box->getItemText (i));

    const auto& types = holder->deviceManager.getAvailableDeviceTypes();

    if (types.size() > 1)
    {
        for (auto* type : types)
        {
            EXPECT_TRUE (offered.contains (type->getTypeName())) << type->getTypeName();
        }
    }

    // The MIDI inputs list has one row per input (none on a machine without MIDI).
    const auto inputs = juce::MidiInput::getAvailableDevices();
    bool foundMidiList = false;

    for (auto* list : findAll<juce::ListBox> (*panel.deviceSelector))
        if (list->getModel() != nullptr && list->getModel()->getNumRows() == inputs.size())
            foundMidiList = true;

    EXPECT_TRUE (foundMidiList || inputs.isEmpty()) << inputs.size() << " MIDI inputs";
}

TEST_F (StandaloneSettingsPanelOnDesktop, SurvivesADeviceThatCannotBeOpened)
{
    auto* holder = juce::OZStandalonePluginHolder::getInstance();
    ASSERT_NE (holder, nullptr);

    auto& manager = holder->deviceManager;
    const auto previousType = manager.getCurrentAudioDeviceType();
    manager.addAudioDeviceType (std::make_unique<UnopenableDeviceType>());

    OZSettingsPanel panel;
    panel.setSize (358, 699);
    ui_testing::DesktopTestWindow onScreen (panel, { 500, 40 });

    manager.setCurrentAudioDeviceType ("Busy Card", true);
    ui_testing::DesktopTestWindow::pump (100);

    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "Busy Card");

    // The selector lists the busy card and still paints; the table below it still works.
    juce::StringArray offered;

    for (auto* box : findAll<juce::ComboBox> (*panel.deviceSelector))
        for (int i = 0; i < box->getNumItems(); ++i)
            offered.add (box->getItemText (i));

    EXPECT_TRUE (offered.contains ("Busy Card") || offered.contains ("Busy Device"))
        << offered.joinIntoString (", ");
    const auto image = LooksTest::paintComponent (panel);
    EXPECT_TRUE (LooksTest::pixelIs (image, 10, 350, OZPalette::panelBackground));

    panel.midiCCComponent.resetMappingButton->onClick();
    EXPECT_EQ (panel.midiCCComponent.ccForAction[33], 34);

    if (previousType.isNotEmpty())
        manager.setCurrentAudioDeviceType (previousType, true);

    ui_testing::DesktopTestWindow::pump (50);
}
