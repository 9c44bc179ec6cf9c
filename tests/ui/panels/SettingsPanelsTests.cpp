#include "DrawnText.h"
#include "LooksTestHelpers.h"
#include "PanelTestHelpers.h"
#include "standalone/AlsaNullSinks.h"
#include "standalone/StandaloneTestHelpers.h"
#include "standalone/XErrorTolerance.h"
#include "ui/components/OZSettingsPanel.h"
#include "ui/components/OZSettingsPanelForPlugIn.h"
#include "ui/lookandfeel/OZComboBoxLAF.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZListBoxLAF.h"
#include "ui/lookandfeel/OZPalette.h"
#include "ui/lookandfeel/OZSettingsLAF.h"
#include "ui/lookandfeel/OZTextButtonLAF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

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
    // JUCE's real ALSA device type, with two sound cards that need no hardware.
    standalone_testing::ScopedAlsaNullSinks sinks { 2, 8 };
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
    EXPECT_NEAR ((double) plugInPanel.titleLabel->getX() / 358.0, 0.37, 0.005);
    EXPECT_EQ (plugInPanel.titleLabel->getJustificationType(), juce::Justification::centredLeft);

    // ...while the standalone title is centred in the middle half.
    EXPECT_EQ (standalonePanel.titleLabel->getBounds(), juce::Rectangle<int> (90, 20, 179, 41));
    EXPECT_EQ (standalonePanel.titleLabel->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ ((int) standalonePanel.titleLabel->getFont().getHeight(), 18);

    EXPECT_EQ (plugInPanel.midiCCComponent.getBounds(), juce::Rectangle<int> (18, 61, 341, 629));

    // Without a selector the table keeps its usual place, in an area under the title that has
    // nothing to scroll.
    auto& table = standalonePanel.midiCCComponent;
    EXPECT_EQ (standalonePanel.getLocalArea (&table, table.getLocalBounds()),
               juce::Rectangle<int> (28, 403, 323, 279));
    EXPECT_EQ (standalonePanel.scrollArea.getBounds(), juce::Rectangle<int> (0, 61, 351, 631));
    EXPECT_FALSE (standalonePanel.scrollArea.getVerticalScrollBar().isVisible());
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
    EXPECT_TRUE (panel.isParentOf (&panel.midiCCComponent));

    const auto image = LooksTest::paintComponent (panel);
    EXPECT_TRUE (LooksTest::pixelIs (image, 10, 350, OZPalette::panelBackground));
}

TEST_F (StandaloneSettingsPanelOnDesktop, ListsTheAlsaDevicesAndOpensTheOneChosen)
{
    auto* holder = juce::OZStandalonePluginHolder::getInstance();
    ASSERT_NE (holder, nullptr);
    auto& manager = holder->deviceManager;

    // MIDI inputs come from the ALSA sequencer; where it exists a virtual port is one.
    std::unique_ptr<juce::MidiOutput> virtualPort;

    if (standalone_testing::ScopedAlsaNullSinks::haveSequencer())
        virtualPort = juce::MidiOutput::createNewDevice ("Torvane test controller");
    else
        std::cout << "NOTE: the ALSA sequencer does not open here: no MIDI input can be made, the MIDI "
                     "input list is not checked\n";

    OZSettingsPanel panel;
    panel.setSize (358, 699);
    ui_testing::DesktopTestWindow onScreen (panel, { 500, 40 });

    ASSERT_EQ (panel.holder, holder);
    ASSERT_NE (panel.deviceSelector, nullptr);
    EXPECT_EQ (&panel.deviceSelector->deviceManager, &manager);
    EXPECT_EQ (&panel.deviceSelector->getLookAndFeel(), &panel.deviceSelectorLookAndFeel);

    // The selector starts under the title at 8 % of the width; the table starts below it.
    const auto selector =
        panel.getLocalArea (panel.deviceSelector.get(), panel.deviceSelector->getLocalBounds());
    EXPECT_EQ (selector.getPosition(), juce::Point<int> (28, 61));
    EXPECT_GE (panel.getLocalArea (&panel.midiCCComponent, panel.midiCCComponent.getLocalBounds()).getY(),
               selector.getBottom());

    // The program opened the first sink ALSA lists (there is no "default" device here).
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "ALSA");
    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName,
               standalone_testing::ScopedAlsaNullSinks::nameFor (2));

    // The output box names every sink, and choosing one opens it.
    juce::ComboBox* outputs = nullptr;

    for (auto* label : findAll<juce::Label> (*panel.deviceSelector))
        if (label->getText() == "Output:")
            outputs = dynamic_cast<juce::ComboBox*> (label->getAttachedComponent());

    ASSERT_NE (outputs, nullptr);
    juce::StringArray listed;

    for (int i = 0; i < outputs->getNumItems(); ++i)
        listed.add (outputs->getItemText (i));

    EXPECT_EQ (listed.joinIntoString ("|"), standalone_testing::ScopedAlsaNullSinks::nameFor (2) + "|" +
                                                standalone_testing::ScopedAlsaNullSinks::nameFor (8) +
                                                "|<< none >>");

    ASSERT_TRUE (panels_testing::chooseFromCombo (onScreen, panel, *outputs, 1));
    ASSERT_TRUE (testing_helpers::pumpUntil (
        [&]
        {
            auto* device = manager.getCurrentAudioDevice();
            return device != nullptr && device->isOpen() && device->getOutputChannelNames().size() == 8;
        }));

    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName,
               standalone_testing::ScopedAlsaNullSinks::nameFor (8));
    EXPECT_TRUE (manager.getCurrentAudioDevice()->isPlaying());

    if (virtualPort != nullptr)
    {
        // The MIDI list shows every input, the port among them, once the selector has heard of the
        // change.
        ui_testing::DesktopTestWindow::pump (100);
        juce::ListBox* midiList = nullptr;

        for (auto* label : findAll<juce::Label> (*panel.deviceSelector))
            if (label->getText() == "Active MIDI inputs:")
                midiList = dynamic_cast<juce::ListBox*> (label->getAttachedComponent());

        ASSERT_NE (midiList, nullptr);
        const auto inputs = juce::MidiInput::getAvailableDevices();
        EXPECT_EQ (midiList->getModel()->getNumRows(), inputs.size());
        EXPECT_TRUE (std::any_of (inputs.begin(), inputs.end(),
                                  [] (const auto& input)
                                  { return input.name == "Torvane test controller"; }));
    }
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

//==============================================================================
// The looks of the settings: the device selector's (OZSettingsLAF) and the mapping table's list
// (OZListBoxLAF), drawn into images.

namespace
{
juce::Image paintTickBox (juce::LookAndFeel& look, bool ticked, bool enabled, bool highlighted = false)
{
    auto image = LooksTest::blankImage (40, 40);
    juce::Graphics g (image);
    juce::Component owner;
    look.drawTickBox (g, owner, 10.0f, 4.0f, 20.0f, 20.0f, ticked, enabled, highlighted, false);
    return image;
}

bool isSemiBold (const juce::Font& font)
{
    return font.getTypefacePtr() == getTypefaces()[1].getTypefacePtr();
}

/** A list that writes a message over its background when it has no rows, as JUCE's MIDI input
    list does ("(No MIDI inputs available)"). */
struct ListWithAnEmptyMessage : juce::ListBox
{
    void paint (juce::Graphics& g) override
    {
        juce::ListBox::paint (g);
        g.setColour (juce::Colours::red);
        g.fillRect (10, 10, 20, 10);
    }
};
} // namespace

TEST (SettingsLooks, ATickIsAnAccentDotBelowTheBoxTopAndNothingWhenNotTicked)
{
    OZSettingsLAF selectorLook;
    OZListBoxLAF listLook;

    for (auto* look : { (juce::LookAndFeel*) &selectorLook, (juce::LookAndFeel*) &listLook })
    {
        SCOPED_TRACE (look == &selectorLook ? "selector" : "mapping list");

        // A box at (10, 4), 20 high: a dot 16 across at (10.1, 6), that is 1.5 times the box's top.
        const auto enabled = paintTickBox (*look, true, true);
        EXPECT_TRUE (LooksTest::pixelIs (enabled, 18, 14, OZPalette::accent));
        EXPECT_TRUE (LooksTest::pixelIs (enabled, 18, 21, OZPalette::accent, 60));
        EXPECT_TRUE (LooksTest::pixelIs (enabled, 18, 5, OZPalette::transparent, 0));
        EXPECT_TRUE (LooksTest::pixelIs (enabled, 18, 23, OZPalette::transparent, 0));
        EXPECT_TRUE (LooksTest::pixelIs (enabled, 28, 14, OZPalette::transparent, 0));
        EXPECT_EQ (LooksTest::paintedArea (enabled), juce::Rectangle<int> (10, 6, 17, 16));

        const auto disabled = paintTickBox (*look, true, false);
        EXPECT_TRUE (LooksTest::pixelIs (disabled, 18, 14, OZPalette::disabledTick));
        EXPECT_EQ (LooksTest::countPixels (disabled, OZPalette::accent, 40), 0);

        // No outline, no box: an unticked box draws nothing, highlighted or not.
        EXPECT_TRUE (LooksTest::paintedArea (paintTickBox (*look, false, true)).isEmpty());
        EXPECT_TRUE (LooksTest::paintedArea (paintTickBox (*look, false, false, true)).isEmpty());
    }
}

TEST (SettingsLooks, PopupFontIsHalfAsHighAsTheLastLaidOutComboBox)
{
    OZSettingsLAF look;
    EXPECT_LE (look.getPopupMenuFont().getHeight(), 0.1f); // 0, as far as a JUCE font goes

    LooksTest::Wearing<juce::ComboBox> box (look, 100, 30);
    EXPECT_EQ (look.lastComboBoxBounds, juce::Rectangle<int> (0, 0, 100, 30));
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 15.0f);
    EXPECT_TRUE (isSemiBold (look.getPopupMenuFont()));

    box.component.setSize (120, 25);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 12.0f); // half of 25, cut to whole pixels

    // Items of that menu: accent text when ticked, the menu highlight behind the highlighted one.
    auto image = LooksTest::blankImage (200, 30);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 200, 30);
        look.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, true, true, false, "Null sink", {},
                                nullptr, nullptr);
    }
    EXPECT_TRUE (LooksTest::pixelIs (image, 0, 0, OZPalette::controlFill));
    EXPECT_TRUE (LooksTest::pixelIs (image, 2, 2, OZPalette::menuHighlight));
    EXPECT_GT (LooksTest::countPixels (image, OZPalette::accent, 8), 10);
}

TEST (SettingsLooks, ComboBoxIsAPillWithoutHaloWithAccentTextInASmallFont)
{
    OZSettingsLAF look;
    LooksTest::Wearing<juce::ComboBox> box (look, 100, 30);
    box.component.setColour (juce::ComboBox::textColourId, juce::Colours::red);

    const auto image = LooksTest::paintComponent (box.component);

    EXPECT_EQ (box.component.findColour (juce::ComboBox::textColourId), OZPalette::accent);
    EXPECT_TRUE (LooksTest::pixelIs (image, 50, 15, OZPalette::controlFill));
    EXPECT_TRUE (LooksTest::pixelIs (image, 50, 0, OZPalette::controlFill)); // no light rim along the top
    EXPECT_TRUE (LooksTest::pixelIs (image, 1, 1, OZPalette::transparent));
    EXPECT_TRUE (LooksTest::pixelIs (image, 98, 28, OZPalette::transparent));

    // The chevron in dim text: brighter than the fill around the apex at (85, 16.8).
    const auto p = image.getPixelAt (85, 16);
    EXPECT_GT ((int) p.getRed() + p.getGreen() + p.getBlue(), (int) OZPalette::controlFill.getRed() +
                                                                  OZPalette::controlFill.getGreen() +
                                                                  OZPalette::controlFill.getBlue() + 30);

    juce::Label* text = nullptr;

    for (auto* child : box.component.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            text = label;

    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->getBounds(), juce::Rectangle<int> (10, 0, 81, 30));
    EXPECT_FLOAT_EQ (text->getFont().getHeight(), 6.0f);
}

TEST (SettingsLooks, CaptionsAreSemiBoldDimTextOneRowHighEvenBesideATallList)
{
    OZSettingsLAF look;
    LooksTest::Wearing<juce::Label> row (look, 100, 24, juce::String(), "Output:");
    LooksTest::Wearing<juce::Label> tall (look, 100, 46, juce::String(), "Active MIDI inputs:");

    EXPECT_FLOAT_EQ (look.getLabelFont (row.component).getHeight(), 10.0f); // 42 % of 24, rounded
    EXPECT_TRUE (isSemiBold (look.getLabelFont (row.component)));

    // Before any combo box there is no row to go by.
    EXPECT_FLOAT_EQ (look.getLabelFont (tall.component).getHeight(), 19.0f);

    // Beside a list two rows high, the caption keeps the font of a row (the selector's combo boxes).
    LooksTest::Wearing<juce::ComboBox> box (look, 140, 24);
    EXPECT_FLOAT_EQ (look.getLabelFont (tall.component).getHeight(), 10.0f);

    const auto image = LooksTest::paintComponent (row.component);
    EXPECT_GT (LooksTest::countPixels (image, OZPalette::dimText, 12), 5);
    EXPECT_EQ (LooksTest::countPixels (image, juce::Colours::white, 60), 0);
}

TEST (SettingsLooks, TheSelectorsButtonsAreThePillButtonsOfTheRestOfTheProgram)
{
    OZSettingsLAF look;
    OZTextButtonLAF pillLook;

    for (const auto down : { false, true })
    {
        SCOPED_TRACE (down ? "pressed" : "idle");
        LooksTest::Wearing<juce::TextButton> selectors (look, 48, 24, "Test");
        LooksTest::Wearing<juce::TextButton> pill (pillLook, 48, 24, "Test");

        if (down)
        {
            selectors.component.setState (juce::Button::buttonDown);
            pill.component.setState (juce::Button::buttonDown);
        }

        const auto image = LooksTest::paintComponent (selectors.component);
        EXPECT_TRUE (LooksTest::samePixels (image, LooksTest::paintComponent (pill.component)));
        EXPECT_TRUE (LooksTest::pixelIs (image, 3, 12, down ? OZPalette::accent : OZPalette::controlFill));
        EXPECT_TRUE (LooksTest::pixelIs (image, 0, 0, OZPalette::transparent));
    }

    LooksTest::Wearing<juce::TextButton> selectors (look, 48, 24, "Test");
    EXPECT_EQ (look.getTextButtonFont (selectors.component, 24).getHeight(),
               pillLook.getTextButtonFont (selectors.component, 24).getHeight());
}

TEST (SettingsLooks, InputMeterIsAPillOfBlocksLitFromTheLeftInTheAccentColour)
{
    OZSettingsLAF look;

    const auto paintMeter = [&] (float level)
    {
        auto image = LooksTest::blankImage (48, 24);
        juce::Graphics g (image);
        look.drawLevelMeter (g, 48, 24, level);
        return image;
    };

    /** The columns that hold a pixel of this colour. */
    const auto columnsOf = [] (const juce::Image& image, juce::Colour colour)
    {
        juce::Range<int> columns;

        for (int x = 0; x < image.getWidth(); ++x)
            if (LooksTest::countPixels (image.getClippedImage ({ x, 0, 1, image.getHeight() }), colour, 4) >
                0)
                columns = columns.isEmpty() ? juce::Range<int> (x, x + 1) : columns.getUnionWith (x);

        return columns;
    };

    const auto silent = paintMeter (0.0f);
    EXPECT_TRUE (LooksTest::pixelIs (silent, 0, 0, OZPalette::transparent));
    EXPECT_TRUE (LooksTest::pixelIs (silent, 24, 3, OZPalette::controlFill));
    EXPECT_TRUE (columnsOf (silent, OZPalette::accent).isEmpty());
    EXPECT_GT (columnsOf (silent, OZPalette::mutedFill).getLength(), 30);

    const auto full = paintMeter (1.0f);
    EXPECT_TRUE (columnsOf (full, OZPalette::mutedFill).isEmpty());
    EXPECT_GT (columnsOf (full, OZPalette::accent).getLength(), 30);

    const auto half = paintMeter (0.5f);
    const auto lit = columnsOf (half, OZPalette::accent);
    const auto unlit = columnsOf (half, OZPalette::mutedFill);
    ASSERT_FALSE (lit.isEmpty());
    ASSERT_FALSE (unlit.isEmpty());
    EXPECT_LT (lit.getEnd(), unlit.getStart());
}

TEST (SettingsLooks, ListsLieOnTheControlFillAndStillShowWhatTheyDrawWhenEmpty)
{
    OZSettingsLAF look;
    LooksTest::Wearing<ListWithAnEmptyMessage> list (look, 100, 50);

    const auto image = LooksTest::paintComponent (list.component);
    EXPECT_TRUE (LooksTest::pixelIs (image, 60, 40, OZPalette::controlFill));
    EXPECT_TRUE (LooksTest::pixelIs (image, 20, 15, juce::Colours::red));
}

//==============================================================================
// The selector's texts as they are drawn: its boxes' texts and its captions, in the sizes the
// panel gives them in the full (358 wide) and the collapsed (287 wide) window, with the texts of
// the null sinks these machines have and of the devices a Windows machine lists. Each text is
// written in the one font of the selector, a caption never squeezed, a box's text by a tenth at
// most; it fits the room it has or ends in an ellipsis; a box's text stops short of the box's
// chevron.

namespace
{
/** A text measured against its room, for the report when a check fails; the ink moved by the
    offset into the coordinates the room is measured in. */
std::string measured (const juce::String& text, const panels_testing::DrawnText& drawn,
                      const juce::Font& font, float room, juce::Point<float> offset = {})
{
    const auto ink = drawn.ink() + offset;
    return ("\"" + text + "\": " + juce::String (font.getStringWidthFloat (text), 1) + " wide in its font (" +
            juce::String (font.getHeight(), 1) + " high), room " + juce::String (room, 1) + "; drawn " +
            juce::String (drawn.lines()) + " line(s), ink (" + juce::String (ink.getX(), 1) + ", " +
            juce::String (ink.getY(), 1) + ") to (" + juce::String (ink.getRight(), 1) + ", " +
            juce::String (ink.getBottom(), 1) + "), narrowest scale " +
            juce::String (drawn.narrowestScale(), 2) +
            (drawn.isWhole (text) ? ", whole"
                                  : (drawn.endsInEllipsis() ? ", cut with an ellipsis" : ", cut")))
        .toStdString();
}

std::string caseName (juce::Point<int> size, const juce::String& text)
{
    return (juce::String (size.x) + "x" + juce::String (size.y) + "_" + text)
        .retainCharacters ("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_")
        .toStdString();
}

class SelectorBoxTexts : public ::testing::TestWithParam<std::tuple<juce::Point<int>, const char*>>
{
};

class SelectorCaptions
    : public ::testing::TestWithParam<std::tuple<juce::Point<int>, juce::Justification::Flags, const char*>>
{
};
} // namespace

TEST_P (SelectorBoxTexts, OneLineInTheCaptionFontHardlySqueezedThatStopsShortOfTheChevron)
{
    const auto [size, text] = GetParam();
    OZSettingsLAF look;
    LooksTest::Wearing<juce::ComboBox> box (look, size.x, size.y);
    box.component.addItem (text, 1);
    box.component.setSelectedId (1, juce::dontSendNotification);

    juce::Label* label = nullptr;

    for (auto* child : box.component.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;

    ASSERT_NE (label, nullptr);
    const auto drawn = panels_testing::textDrawnBy (*label);
    ASSERT_FALSE (drawn.empty());

    // In the box's coordinates: the text, and the chevron's left arm, 1 pixel thick.
    const auto ink = drawn.ink() + label->getPosition().toFloat();
    const auto chevronLeft = OZComboBoxLAF::getChevron ((float) size.x, (float) size.y).leftArm.x - 0.5f;
    const auto font = look.getLabelFont (*label);
    SCOPED_TRACE (measured (text, drawn, font, chevronLeft - ink.getX(), label->getPosition().toFloat()));

    EXPECT_EQ (drawn.lines(), 1);
    EXPECT_TRUE (drawn.allIn (font));
    EXPECT_GE (drawn.narrowestScale(), 0.9f);
    EXPECT_GE (ink.getX(), 0.0f);
    EXPECT_LE (ink.getRight(), chevronLeft - 2.0f);
    EXPECT_TRUE (drawn.isWhole (text) || drawn.endsInEllipsis());

    // Cut only where the whole text, squeezed by a tenth, would come within a few pixels of the
    // chevron.
    if (!drawn.isWhole (text))
        EXPECT_GT (0.9f * font.getStringWidthFloat (text), chevronLeft - 6.0f - ink.getX());
}

INSTANTIATE_TEST_SUITE_P (SettingsLooks, SelectorBoxTexts,
                          ::testing::Combine (
                              // The device boxes beside the Test button and the meter, and the rate and
                              // buffer boxes, in the collapsed and the full window.
                              ::testing::Values (juce::Point<int> (97, 24), juce::Point<int> (135, 24),
                                                 juce::Point<int> (151, 24), juce::Point<int> (189, 24)),
                              ::testing::Values ("Null sink, 32 channels", "Null sink, 2 channels",
                                                 "1024 samples (23.2 ms)", "512 samples (11.6 ms)",
                                                 "44100 Hz", "<< none >>", "Windows Audio (Exclusive Mode)",
                                                 "Speakers (High Definition Audio Device)")),
                          [] (const auto& testCase)
                          { return caseName (std::get<0> (testCase.param), std::get<1> (testCase.param)); });

TEST_P (SelectorCaptions, InTheOneCaptionFontUnsqueezedOnAtMostTwoLinesInsideTheirRoom)
{
    const auto [size, justification, text] = GetParam();
    OZSettingsLAF look;

    // The selector's rows are its combo boxes, one row high, and its captions wear their font.
    LooksTest::Wearing<juce::ComboBox> row (look, 140, 24);
    LooksTest::Wearing<juce::Label> rowCaption (look, 48, 24, juce::String(), "Output:");
    const auto captionFont = look.getLabelFont (rowCaption.component);

    LooksTest::Wearing<juce::Label> caption (look, size.x, size.y, juce::String(), text);
    caption.component.setJustificationType (justification);

    const auto drawn = panels_testing::textDrawnBy (caption.component);
    ASSERT_FALSE (drawn.empty());

    const auto room =
        caption.component.getBorderSize().subtractedFrom (caption.component.getLocalBounds()).toFloat();
    SCOPED_TRACE (measured (text, drawn, captionFont, room.getWidth()));

    EXPECT_TRUE (drawn.allIn (captionFont));
    EXPECT_EQ (drawn.narrowestScale(), 1.0f);
    EXPECT_LE (drawn.lines(), 2);
    EXPECT_TRUE (room.contains (drawn.ink())) << "room (" << room.getX() << ", " << room.getY() << ") to ("
                                              << room.getRight() << ", " << room.getBottom() << ")";
    EXPECT_TRUE (drawn.isWhole (text) || drawn.endsInEllipsis());

    // Right-justified captions end at the right of their room, beside the control they name, on
    // every line.
    if ((justification & juce::Justification::right) != 0)
        for (const auto& line : drawn.lineInks())
            EXPECT_GT (line.getRight(), room.getRight() - 3.0f);
}

INSTANTIATE_TEST_SUITE_P (
    SettingsLooks, SelectorCaptions,
    ::testing::Combine (
        // The caption column beside the channel lists in the collapsed and the full window, and
        // a caption beside a list two rows high.
        ::testing::Values (juce::Point<int> (88, 24), juce::Point<int> (110, 24), juce::Point<int> (88, 46)),
        ::testing::Values (juce::Justification::centredRight, juce::Justification::topRight,
                           juce::Justification::centredLeft),
        ::testing::Values ("Active output channels:", "Active input channels:", "Audio buffer size:",
                           "Active MIDI inputs:", "Audio device type:", "Sample rate:")),
    [] (const auto& testCase)
    {
        const auto j = std::get<1> (testCase.param);
        return caseName (std::get<0> (testCase.param), std::get<2> (testCase.param)) +
               (j == juce::Justification::centredRight
                    ? "_centredRight"
                    : (j == juce::Justification::topRight ? "_topRight" : "_centredLeft"));
    });
