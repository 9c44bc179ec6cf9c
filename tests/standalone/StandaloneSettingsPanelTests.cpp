// The settings panel in the standalone program's own window, on JUCE's real ALSA device type with
// null sinks of 2, 8 and 32 channels. The device selector grows and shrinks with what the open
// device offers; in every state nothing in the panel may lie over anything else, and every
// control must be reachable: scrolled into view, a click at its centre lands on it. Every text of
// the selector, its captions and its boxes' texts, is drawn in one font (a caption at its full
// width, a box's text squeezed by a tenth at most), inside the room it has (a box's text clear of
// the box's chevron), whole or cut with an ellipsis. The panel opens at its top, wherever it was
// scrolled when it closed.
//
// What these machines cannot give: a MIDI input. JUCE finds MIDI inputs through the ALSA
// sequencer (/dev/snd/seq), which a machine without sound hardware or the snd-seq module does not
// have; there the selector's MIDI list stays empty and the states with MIDI inputs are not
// checked (the test says so in its output). Where the sequencer exists, the test adds virtual
// MIDI ports and checks those states too.

#include "AlsaNullSinks.h"
#include "ProcessorTestFixture.h"
#include "StandaloneTestHelpers.h"
#include "XErrorTolerance.h"
#include "editor/TorvaneAudioProcessorEditor.h"
#include "ui/DesktopTestWindow.h"
#include "ui/XPointerEvents.h"
#include "ui/lookandfeel/OZComboBoxLAF.h"
#include "ui/panels/DrawnText.h"
#include "ui/panels/PanelTestHelpers.h"

#include <functional>
#include <iostream>
#include <optional>
#include <vector>

using namespace standalone_testing;

namespace
{
using Window = juce::OZStandaloneFilterWindow;
using Editor = TorvaneAudioProcessorEditor;
using testing_helpers::pumpUntil;

const juce::String noDevice = "<< none >>";

/** One control of the panel: the smallest thing a user points at (a box, a button, a list, a
    label, the input meter), with its bounds in the scrolling content's coordinates.

    A label is a caption nobody clicks, and the mapping table lays its captions out in boxes that
    run on under its channel box and its Reset button (their text stops short of both). What
    matters of a label is where its text is drawn: its footprint. Every other control's footprint
    is its bounds. */
struct Control
{
    juce::Component* component;
    juce::String name;
    juce::Rectangle<int> bounds, footprint;

    bool isLabel() const { return dynamic_cast<juce::Label*> (component) != nullptr; }
};

/** Where a label's text is drawn, in the label's coordinates: one line as wide as the text,
    placed by the label's justification; the whole text area when the text needs more than a line. */
juce::Rectangle<int> textArea (juce::Label& label)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto font = label.getLookAndFeel().getLabelFont (label);
    const auto width = (int) std::ceil (font.getStringWidthFloat (label.getText()));
    const auto height = (int) std::ceil (font.getHeight());

    if (width > area.getWidth())
        return area;

    return label.getJustificationType().appliedToRectangle (
        juce::Rectangle<int> (juce::jmin (width, area.getWidth()), juce::jmin (height, area.getHeight())),
        area);
}

bool isControl (juce::Component& c)
{
    return dynamic_cast<juce::ComboBox*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr ||
           dynamic_cast<juce::ListBox*> (&c) != nullptr || dynamic_cast<juce::Label*> (&c) != nullptr ||
           c.getNumChildComponents() == 0;
}

/** The label a JUCE control carries beside it ("Output:", "Active MIDI inputs:"), if any. */
juce::Label* labelOf (juce::Component& control)
{
    if (auto* parent = control.getParentComponent())
        for (auto* sibling : parent->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (sibling); label != nullptr && label->isVisible())
                if (label->getAttachedComponent() == &control)
                    return label;

    return nullptr;
}

juce::String describe (juce::Component& c)
{
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        return "label \"" + label->getText() + "\"";

    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
    {
        const auto* caption = labelOf (c);
        return "box " + (caption != nullptr ? caption->getText() + " " : juce::String()) + "\"" +
               box->getText() + "\"";
    }

    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return "button \"" +
               (button->getButtonText().isNotEmpty() ? button->getButtonText() : button->getName()) + "\"";

    if (auto* list = dynamic_cast<juce::ListBox*> (&c))
    {
        const auto* caption = labelOf (c);
        const auto rows = list->getModel() != nullptr ? list->getModel()->getNumRows() : 0;
        return "list " + (caption != nullptr ? caption->getText() : list->getName()) + " (" +
               juce::String (rows) + " rows)";
    }

    if (dynamic_cast<juce::ScrollBar*> (&c) != nullptr)
        return "scroll bar";

    return c.getNumChildComponents() == 0 ? juce::String ("input meter") : c.getName();
}

void collectControls (juce::Component& parent, juce::Component& content, std::vector<Control>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (!child->isVisible())
            continue;

        if (isControl (*child))
        {
            auto* label = dynamic_cast<juce::Label*> (child);
            const auto drawn = label != nullptr ? textArea (*label) : child->getLocalBounds();
            found.push_back ({ child, describe (*child),
                               content.getLocalArea (child, child->getLocalBounds()),
                               content.getLocalArea (child, drawn) });
        }
        else
            collectControls (*child, content, found);
    }
}

juce::String toString (juce::Rectangle<int> r)
{
    return "(" + juce::String (r.getX()) + ", " + juce::String (r.getY()) + ", " +
           juce::String (r.getWidth()) + ", " + juce::String (r.getHeight()) + ")";
}

/** The checks of the running test that have failed so far. */
int failedChecks()
{
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;

    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult (i).failed() ? 1 : 0;

    return failed;
}

/** The control of this type that carries the caption ("Output:", "Active MIDI inputs:"). */
template <typename ControlType>
ControlType* findCaptioned (juce::Component& parent, const juce::String& caption)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* control = dynamic_cast<ControlType*> (child))
            if (auto* label = labelOf (*control); label != nullptr && label->getText() == caption)
                return control;

        if (auto* inside = findCaptioned<ControlType> (*child, caption))
            return inside;
    }

    return nullptr;
}

//==============================================================================
class StandaloneSettingsPanelStates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "real windows need a display";

        tolerateXErrors();
    }

    /** The program's window, on the first sink ALSA lists (the program opens the default device,
        and there is no "default" here). */
    void start()
    {
        window = std::make_unique<Window> ("Torvane", juce::Colours::darkgrey, &settings.open());
        window->setVisible (true);
        window->toFront (true);
        ui_testing::stopServerPointerEvents (*window->getPeer());
        ui_testing::DesktopTestWindow::pump (100);
    }

    void TearDown() override
    {
        window = nullptr; // closes the device
        ui_testing::DesktopTestWindow::pump (20);
    }

    Editor& editor()
    {
        auto* content = dynamic_cast<Window::MainContentComponent*> (window->getContentComponent());
        auto* e = content != nullptr ? dynamic_cast<Editor*> (content->editor.get()) : nullptr;
        jassert (e != nullptr);
        return *e;
    }

    OZSettingsPanel& panel() { return *editor().settingsPanel; }
    juce::AudioDeviceManager& manager() { return window->getPluginHolder()->deviceManager; }

    /** A click at the centre of a component of the window, as the pointer makes it. */
    void click (juce::Component& target)
    {
        const auto local = window->getLocalPoint (&target, target.getLocalBounds().getCentre());

        for (const auto down : { false, true, false })
            panels_testing::sendToWindow (*window, local, down);
    }

    /** Opens the panel with the header's settings button and waits until it has slid in. */
    void openPanel()
    {
        click (*editor().headerPanel.settingsButton);
        ASSERT_TRUE (pumpUntil (
            [this]
            { return !editor().settingsPanelAnimation.active && panel().getRight() == editor().getWidth(); },
            5000));
    }

    /** The panel's scrolling area: a viewport among its own children, or null. */
    juce::Viewport* scrollArea()
    {
        for (auto* child : panel().getChildren())
            if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                return viewport;

        return nullptr;
    }

    bool scrolls (juce::Component& control)
    {
        auto* area = scrollArea();
        return area != nullptr && area->getViewedComponent() != nullptr &&
               area->getViewedComponent()->isParentOf (&control);
    }

    /** Scrolls the control into the middle of the visible area, as far as the area scrolls. */
    void scrollTo (juce::Component& control)
    {
        if (!scrolls (control))
            return;

        auto* area = scrollArea();
        const auto inContent = area->getViewedComponent()->getLocalArea (&control, control.getLocalBounds());
        area->setViewPosition (0, inContent.getCentreY() - area->getMaximumVisibleHeight() / 2);
    }

    void scrollToTop()
    {
        if (auto* area = scrollArea())
            area->setViewPosition (0, 0);
    }

    /** Chooses an item of one of the selector's device boxes, as its popup menu does when the
        user picks it (the panel's own tests choose through the menu with the pointer). */
    void choose (const juce::String& caption, const juce::String& item)
    {
        auto* box = findCaptioned<juce::ComboBox> (panel(), caption);
        ASSERT_NE (box, nullptr) << caption;

        int index = -1;

        for (int i = 0; i < box->getNumItems(); ++i)
            if (box->getItemText (i) == item)
                index = i;

        ASSERT_GE (index, 0) << caption << " does not list " << item;
        box->setSelectedItemIndex (index, juce::sendNotificationSync);
    }

    /** Waits until the device manager and the selector show this device: output and input
        channel counts (0 = none), and the selector's lists with as many rows. */
    void waitForDevice (int outputs, int inputs)
    {
        const auto settled = [&]
        {
            auto* device = manager().getCurrentAudioDevice();

            if (outputs == 0 && inputs == 0)
                return device == nullptr &&
                       findCaptioned<juce::ListBox> (panel(), "Active output channels:") == nullptr;

            if (device == nullptr || !device->isOpen())
                return false;

            const auto* out = findCaptioned<juce::ListBox> (panel(), "Active output channels:");
            const auto* in = findCaptioned<juce::ListBox> (panel(), "Active input channels:");
            const auto rows = [] (const juce::ListBox* l)
            { return l != nullptr ? l->getModel()->getNumRows() : 0; };

            return device->getOutputChannelNames().size() == outputs &&
                   device->getInputChannelNames().size() == inputs && rows (out) == outputs &&
                   rows (in) == inputs;
        };

        ASSERT_TRUE (pumpUntil (settled, 5000)) << outputs << " outputs, " << inputs << " inputs";
        // The selector hears of the change in its own turn of the message loop, after the lists.
        ui_testing::DesktopTestWindow::pump (100);
    }

    /** Checks the panel in the state it is in; prints its geometry when a check fails. Everything
        is measured in the panel's coordinates with the scrolling area (where there is one) at its
        top. */
    void checkLayout (const juce::String& state)
    {
        SCOPED_TRACE (state.toStdString());
        const auto failedBefore = failedChecks();
        auto& p = panel();
        auto* area = scrollArea();
        scrollToTop();

        std::vector<Control> controls;
        collectControls (p, p, controls);

        // Nothing runs off the panel's sides, and nothing lies over anything else.
        for (size_t i = 0; i < controls.size(); ++i)
        {
            const auto& bounds = controls[i].bounds;
            EXPECT_TRUE (bounds.getX() >= 0 && bounds.getRight() <= p.getWidth())
                << controls[i].name << " " << toString (bounds) << " outside the panel's width "
                << p.getWidth();

            for (size_t j = i + 1; j < controls.size(); ++j)
            {
                EXPECT_FALSE (controls[i].footprint.intersects (controls[j].footprint))
                    << controls[i].name << " " << toString (controls[i].footprint) << " overlaps "
                    << controls[j].name << " " << toString (controls[j].footprint);
            }
        }

        if (area != nullptr)
        {
            EXPECT_LE (area->getViewedComponent()->getWidth(), area->getMaximumVisibleWidth());
        }

        // Every control can be scrolled fully into view, and a click at its centre reaches it.
        for (const auto& control : controls)
        {
            auto& c = *control.component;
            scrollTo (c);
            const auto visible = scrolls (c) ? area->getBounds() : p.getLocalBounds();
            const auto shown =
                control.footprint + (p.getLocalPoint (&c, juce::Point<int>()) - control.bounds.getPosition());
            EXPECT_TRUE (visible.contains (shown)) << control.name << " " << toString (shown)
                                                   << " cannot be brought into view " << toString (visible);

            if (control.isLabel())
                continue;

            auto* hit = window->getComponentAt (window->getLocalPoint (&c, c.getLocalBounds().getCentre()));
            EXPECT_TRUE (hit == &c || c.isParentOf (hit))
                << control.name << " is covered by "
                << (hit != nullptr ? describe (*hit) : juce::String ("nothing"));
        }

        scrollToTop();
        juce::String geometry;
        checkTexts (state, geometry);

        if (failedChecks() == failedBefore)
            return;

        // The table, for the report of what failed.
        std::cout << "geometry | " << state << " | panel " << p.getWidth() << " x " << p.getHeight() << " | ";

        if (area != nullptr)
            std::cout << "scrolling area " << toString (area->getBounds()) << ", content "
                      << area->getViewedComponent()->getHeight()
                      << (area->getVerticalScrollBar().isVisible() ? " high, scrolls\n" : " high\n");
        else
            std::cout << "no scrolling area\n";

        for (const auto& control : controls)
            std::cout << "geometry | " << state << " | " << control.name << " | " << toString (control.bounds)
                      << (control.isLabel() ? " text " + toString (control.footprint) : juce::String())
                      << "\n";

        std::cout << geometry;
    }

    /** The selector's texts as they are drawn: its captions and its boxes' texts, all in one font
        (a box's text squeezed by a tenth at most), each inside its room (a box's text clear of the
        box's chevron), whole or cut with an ellipsis. Adds a line per text to the geometry. */
    void checkTexts (const juce::String& state, juce::String& geometry)
    {
        auto* selector = panel().deviceSelector.get();

        if (selector == nullptr)
            return;

        std::vector<juce::Label*> labels;
        const std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isShowing())
                    labels.push_back (label);

                collect (*child);
            }
        };
        collect (*selector);

        std::optional<juce::Font> firstFont;

        for (auto* label : labels)
        {
            auto* box = dynamic_cast<juce::ComboBox*> (label->getParentComponent());
            const auto text = label->getText();
            const auto drawn = panels_testing::textDrawnBy (*label);
            const auto name = box != nullptr ? describe (*box) : describe (*label);

            if (drawn.empty())
            {
                EXPECT_TRUE (text.trim().isEmpty()) << name << " draws nothing";
                continue;
            }

            // The room: the label's text area, in a box up to its chevron's left arm.
            auto room = label->getBorderSize().subtractedFrom (label->getLocalBounds()).toFloat();

            if (box != nullptr)
            {
                const auto chevron =
                    OZComboBoxLAF::getChevron ((float) box->getWidth(), (float) box->getHeight());
                room.setRight (
                    juce::jmin (room.getRight(), chevron.leftArm.x - 0.5f - 2.0f - (float) label->getX()));
            }

            const auto ink = drawn.ink();
            const auto font = drawn.glyphs.front().font.withHorizontalScale (1.0f);
            const auto width = font.getStringWidthFloat (text);
            geometry << "geometry | " << state << " | " << name << " | text " << juce::String (width, 1)
                     << " wide in a font " << juce::String (font.getHeight(), 1) << " high, room "
                     << juce::String (room.getWidth(), 1) << " from " << juce::String (room.getX(), 1)
                     << "; drawn on " << drawn.lines() << " line(s), ink " << juce::String (ink.getX(), 1)
                     << " to " << juce::String (ink.getRight(), 1) << ", narrowest scale "
                     << juce::String (drawn.narrowestScale(), 2)
                     << (drawn.isWhole (text) ? ", whole"
                                              : (drawn.endsInEllipsis() ? ", with an ellipsis" : ", cut"))
                     << "\n";

            if (!firstFont.has_value())
                firstFont = font;

            EXPECT_TRUE (drawn.allIn (*firstFont)) << name << " is not in the font of the other texts";
            // Captions are never squeezed; a box's text by a tenth at most, to save a few pixels.
            EXPECT_GE (drawn.narrowestScale(), box != nullptr ? 0.9f : 1.0f) << name << " is squeezed";
            EXPECT_LE (drawn.lines(), box != nullptr ? 1 : 2) << name;
            EXPECT_TRUE (room.contains (ink)) << name << " runs out of its room";
            EXPECT_TRUE (drawn.isWhole (text) || drawn.endsInEllipsis())
                << name << " is cut without an ellipsis";

            // A caption left of its control ends beside it, on every line.
            if (box == nullptr && label->getAttachedComponent() != nullptr && label->isAttachedOnLeft())
                for (const auto& line : drawn.lineInks())
                    EXPECT_GT (line.getRight(), room.getRight() - 3.0f)
                        << name << " has a line away from its control";
        }
    }

    /** The wheel over the selector scrolls the area when it is too short for everything. */
    void checkWheelScrolls()
    {
        auto* area = scrollArea();

        if (area == nullptr || !area->getVerticalScrollBar().isVisible())
            return;

        scrollToTop();
        const auto at =
            window->getLocalPoint (area, juce::Point<int> (area->getWidth() / 4, area->getHeight() / 3));
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -0.5f;
        window->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                                             juce::Time::currentTimeMillis(), wheel);
        ui_testing::DesktopTestWindow::pump (50);
        EXPECT_GT (area->getViewPositionY(), 0);
        scrollToTop();
    }

    /** Virtual MIDI ports, which are MIDI inputs to every program, where the ALSA sequencer
        exists; made before the window, so that the selector lists them from the start. */
    void makeMidiInputs()
    {
        if (!ScopedAlsaNullSinks::haveSequencer())
        {
            std::cout << "NOTE: the ALSA sequencer does not open here ("
                      << (juce::File ("/dev/snd/seq").exists() ? "" : "no ")
                      << "/dev/snd/seq): no MIDI input can be made, the states with MIDI inputs are not "
                         "checked\n";
            return;
        }

        juce::StringArray names;

        for (int i = 0; i < 3; ++i)
        {
            names.add ("Torvane test controller " + juce::String (i + 1));
            virtualPorts.push_back (juce::MidiOutput::createNewDevice (names[i]));
        }

        // The machine may have MIDI inputs of its own besides these.
        for (const auto& name : names)
        {
            bool listed = false;

            for (const auto& input : juce::MidiInput::getAvailableDevices())
                listed = listed || input.name == name;

            ASSERT_TRUE (listed) << name;
        }
    }

    static int midiInputs() { return juce::MidiInput::getAvailableDevices().size(); }

    static juce::String midiState()
    {
        return midiInputs() == 0 ? ", no MIDI input" : ", " + juce::String (midiInputs()) + " MIDI inputs";
    }

    /** The MIDI inputs the selector lists now. */
    int midiRows()
    {
        const auto* list = findCaptioned<juce::ListBox> (panel(), "Active MIDI inputs:");
        return list != nullptr ? list->getModel()->getNumRows() : -1;
    }

    ui_testing::ScopedDisplayLock displayLock;
    ScopedStandaloneWrapperType standalone;
    StandaloneScope standaloneProgram;
    ScopedAlsaNullSinks sinks { 2, 8, 32 };
    TemporarySettings settings;
    std::vector<std::unique_ptr<juce::MidiOutput>> virtualPorts;
    std::unique_ptr<Window> window;
};
} // namespace

TEST_F (StandaloneSettingsPanelStates, NothingOverlapsAndEverythingIsReachableInEveryDeviceState)
{
    makeMidiInputs();
    start();
    openPanel();
    ASSERT_EQ (midiRows(), midiInputs());

    // Started on the first sink ALSA lists: the 2-channel one.
    waitForDevice (2, 2);
    checkLayout ("2 channels" + midiState());

    for (const auto channels : { 8, 32 })
    {
        choose ("Output:", ScopedAlsaNullSinks::nameFor (channels));
        choose ("Input:", ScopedAlsaNullSinks::nameFor (channels));
        waitForDevice (channels, channels);
        checkLayout (juce::String (channels) + " channels" + midiState());
        checkWheelScrolls();
    }

    choose ("Output:", noDevice);
    choose ("Input:", noDevice);
    waitForDevice (0, 0);
    checkLayout ("no device" + midiState());

    choose ("Output:", ScopedAlsaNullSinks::nameFor (2));
    waitForDevice (2, 0);
    checkLayout ("2 output channels, no input" + midiState());

    if (!virtualPorts.empty())
    {
        // Choosing an input in the list: a click on its tick enables it.
        auto* list = findCaptioned<juce::ListBox> (panel(), "Active MIDI inputs:");
        ASSERT_NE (list, nullptr);
        scrollTo (*list);
        const auto identifier = juce::MidiInput::getAvailableDevices()[0].identifier;
        const auto tick = juce::Point<int> (list->getRowHeight() / 2, list->getRowHeight() / 2);
        const auto local = window->getLocalPoint (list, tick);

        for (const auto down : { false, true, false })
            panels_testing::sendToWindow (*window, local, down);

        EXPECT_TRUE (pumpUntil ([&] { return manager().isMidiInputDeviceEnabled (identifier); }));

        // Without them again: the list loses them at the selector's next update.
        const auto before = midiRows();
        virtualPorts.clear();
        choose ("Input:", ScopedAlsaNullSinks::nameFor (2));
        waitForDevice (2, 2);
        ASSERT_EQ (midiRows(), midiInputs());
        ASSERT_EQ (midiRows(), before - 3);
        checkLayout ("2 channels" + midiState());
    }
}

TEST_F (StandaloneSettingsPanelStates, TheCollapsedWindowsShorterPanelScrollsInstead)
{
    makeMidiInputs();
    start();
    click (*editor().headerPanel.collapseButton);
    ASSERT_TRUE (pumpUntil ([this] { return editor().getWidth() == 820; }, 5000));
    openPanel();

    waitForDevice (2, 2);
    checkLayout ("collapsed, 2 channels" + midiState());

    choose ("Output:", ScopedAlsaNullSinks::nameFor (32));
    choose ("Input:", ScopedAlsaNullSinks::nameFor (32));
    waitForDevice (32, 32);
    checkLayout ("collapsed, 32 channels" + midiState());
    checkWheelScrolls();

    choose ("Output:", noDevice);
    choose ("Input:", noDevice);
    waitForDevice (0, 0);
    checkLayout ("collapsed, no device" + midiState());
}

TEST_F (StandaloneSettingsPanelStates, ClosedScrolledDownThePanelOpensAgainAtItsTop)
{
    start();
    openPanel();

    // A device of 32 channels makes the selector taller than the panel: the area scrolls.
    choose ("Output:", ScopedAlsaNullSinks::nameFor (32));
    choose ("Input:", ScopedAlsaNullSinks::nameFor (32));
    waitForDevice (32, 32);

    auto* area = scrollArea();
    ASSERT_NE (area, nullptr);
    ASSERT_TRUE (area->getVerticalScrollBar().isVisible());

    // Down to the mapping table, the device boxes out of sight; then closed with its button.
    auto* output = findCaptioned<juce::ComboBox> (panel(), "Output:");
    ASSERT_NE (output, nullptr);
    const auto outputInContent = area->getViewedComponent()->getLocalArea (output, output->getLocalBounds());
    area->setViewPosition (0, area->getViewedComponent()->getHeight());
    ASSERT_GT (area->getViewPositionY(), 0);
    ASSERT_FALSE (area->getViewArea().intersects (outputInContent));

    click (*panel().closeButton);
    ASSERT_TRUE (pumpUntil (
        [this] { return !editor().settingsPanelAnimation.active && panel().getX() >= editor().getWidth(); },
        5000));

    openPanel();
    EXPECT_EQ (area->getViewPositionY(), 0);
    EXPECT_TRUE (area->getViewArea().contains (outputInContent))
        << "the Output box " << toString (outputInContent) << " lies outside the area's view "
        << toString (area->getViewArea());
}
