#include "EditorTestFixture.h"
#include "ui/DesktopTestWindow.h"
#include "ui/XPointerEvents.h"

#include <cstddef>
#include <new>
#include <thread>

namespace
{
using Rect = juce::Rectangle<int>;
using testing_helpers::ClickCounter;

//==============================================================================
// The window places every child where the layout says, at any size.

struct ChildRow
{
    const char* name;
    juce::Component& (*child) (TorvaneAudioProcessorEditor&);
    Rect OZEditorLayout::*place;
};

#define TORVANE_CHILD(member)                                                                                \
    {                                                                                                        \
#member, [](TorvaneAudioProcessorEditor & e) -> juce::Component&                                     \
        { return e.member; }, &OZEditorLayout::member                                                        \
    }

const ChildRow childRows[] {
    TORVANE_CHILD (headerPanel),
    TORVANE_CHILD (semiTransparentPanel),
    TORVANE_CHILD (infoPanel),
    TORVANE_CHILD (tempoPanel),
    TORVANE_CHILD (presetsPanel),
    { "settingsPanelForPlugIn",
      [] (TorvaneAudioProcessorEditor& e) -> juce::Component& { return e.settingsPanelForPlugIn; },
      &OZEditorLayout::settingsPanel },
    TORVANE_CHILD (dice),
    TORVANE_CHILD (directionButtons),
    TORVANE_CHILD (resetSequenceButton),
    TORVANE_CHILD (filterRangeSlider),
    TORVANE_CHILD (resonanceSlider),
    TORVANE_CHILD (smootherSlider),
    TORVANE_CHILD (typeOfFilterButton),
    TORVANE_CHILD (quantizeComboBox),
    TORVANE_CHILD (sequenceLengthControl),
    TORVANE_CHILD (lockAndResetButtons),
    TORVANE_CHILD (fadersTable),
    TORVANE_CHILD (sequenceTableBackground),
    TORVANE_CHILD (shadowStripRight),
    TORVANE_CHILD (shadowStripBottom),
    TORVANE_CHILD (dotsComponent),
    TORVANE_CHILD (resetDotsButton),
    TORVANE_CHILD (loopRangeSlider),
    TORVANE_CHILD (moveBackBackground),
    TORVANE_CHILD (moveSeqBackButton),
    TORVANE_CHILD (moveNextBackground),
    TORVANE_CHILD (moveSeqNextButton),
    TORVANE_CHILD (bypassButtons),
    TORVANE_CHILD (infiniteButtons),
    TORVANE_CHILD (decButton),
    TORVANE_CHILD (intButton),
    TORVANE_CHILD (dryWetSlider),
    TORVANE_CHILD (wetImage),
    TORVANE_CHILD (presetsBottomPanel),
    TORVANE_CHILD (presetsLabel),
    TORVANE_CHILD (playStopButton),
    TORVANE_CHILD (playLabel),
};

#undef TORVANE_CHILD

using EditorWindow = EditorFixture;

TEST_F (EditorWindow, EveryChildSitsOnItsLayoutRectangle)
{
    for (auto [w, h] : { std::pair { 1024, 768 }, { 820, 615 }, { 1280, 960 } })
    {
        editor->setSize (w, h);
        const auto layout = OZEditorLayout::compute (w, h);

        for (const auto& row : childRows)
            EXPECT_EQ (row.child (*editor).getBounds(), layout.*(row.place))
                << row.name << " at " << w << " x " << h;

        EXPECT_EQ (editor->presetsLabel.getFont().getHeight(), (float) layout.presetsLabelFontHeight);
        EXPECT_EQ (editor->playLabel.getFont().getHeight(), (float) layout.playLabelFontHeight);
    }
}

TEST_F (EditorWindow, PlugInsLeaveThePlayControlsOutOfTheWindow)
{
    EXPECT_EQ (editor->playStopButton.getParentComponent(), nullptr);
    EXPECT_EQ (editor->playLabel.getParentComponent(), nullptr);
    EXPECT_EQ (editor->settingsPanel, nullptr);
    EXPECT_EQ (editor->settingsPanelForPlugIn.getParentComponent(), editor.get());
}

TEST_F (EditorWindow, ShadowStripsAreTheRearmostChildrenAndTheHeaderStaysOnTop)
{
    // The resizer corner is the window's own first child; the strips come straight after it.
    auto index = [&] (juce::Component& c) { return editor->getIndexOfChildComponent (&c); };
    EXPECT_LT (index (editor->shadowStripRight), index (editor->shadowStripBottom));

    for (auto* c : editor->getChildren())
    {
        const bool strip = c == &editor->shadowStripRight || c == &editor->shadowStripBottom;
        if (!strip && dynamic_cast<juce::ResizableCornerComponent*> (c) == nullptr)
        {
            EXPECT_GT (index (*c), index (editor->shadowStripBottom)) << c->getName();
        }
    }

    EXPECT_TRUE (editor->headerPanel.isAlwaysOnTop());
    EXPECT_TRUE (editor->infoPanel.isAlwaysOnTop());
    EXPECT_TRUE (editor->presetsPanel.isAlwaysOnTop());
    EXPECT_TRUE (editor->settingsPanelForPlugIn.isAlwaysOnTop());
    EXPECT_FALSE (editor->semiTransparentPanel.isVisible());
}

//==============================================================================
// Size: collapsed or not, the host's limits, the fixed shape.

TEST_F (EditorWindow, OpensAtFullSizeUnlessTheStoredStateIsCollapsed)
{
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1024, 768));

    close();
    setParameter ("collapse", 1.0f);
    open();

    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 820, 615));
    EXPECT_TRUE (editor->headerPanel.collapseButton->getToggleState());
}

TEST_F (EditorWindow, CollapseToggleSwitchesTheSizeInPlaceAndWritesTheParameter)
{
    editor->setTopLeftPosition (30, 40);

    editor->headerPanel.collapseButton->triggerClick();
    ASSERT_TRUE (testing_helpers::pumpUntil ([this] { return editor->getWidth() == 820; }));
    EXPECT_EQ (editor->getBounds(), Rect (30, 40, 820, 615));
    EXPECT_EQ (parameterValue ("collapse"), 1.0f);

    editor->headerPanel.collapseButton->triggerClick();
    ASSERT_TRUE (testing_helpers::pumpUntil ([this] { return editor->getWidth() == 1024; }));
    EXPECT_EQ (editor->getBounds(), Rect (30, 40, 1024, 768));
    EXPECT_EQ (parameterValue ("collapse"), 0.0f);
}

TEST_F (EditorWindow, HostChangeOfCollapseSwitchesTheSizeFromAnyThread)
{
    editor->setTopLeftPosition (30, 40);

    setParameter ("collapse", 1.0f);
    EXPECT_EQ (editor->getBounds(), Rect (30, 40, 820, 615)) << "a change on the message thread acts at once";

    // A host's automation thread: the attachment carries the change over to the message thread.
    std::thread host ([this] { setParameter ("collapse", 0.0f); });
    host.join();
    ASSERT_TRUE (testing_helpers::pumpUntil ([this] { return editor->getWidth() == 1024; }));
    EXPECT_EQ (editor->getBounds(), Rect (30, 40, 1024, 768));
}

TEST_F (EditorWindow, HostResizingKeepsTheLimitsAndTheShape)
{
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (constrainer->getMinimumWidth(), 256);
    EXPECT_EQ (constrainer->getMinimumHeight(), 144);
    EXPECT_EQ (constrainer->getMaximumWidth(), 4096);
    EXPECT_EQ (constrainer->getMaximumHeight(), 2304);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 4.0 / 3.0);

    struct Request
    {
        Rect asked;
        Rect expected;
    };

    // What a host's drag asks for, and what the window agrees to.
    const Request requests[] {
        { { 0, 0, 100, 50 }, { 0, 0, 256, 192 } },
        { { 0, 0, 9000, 9000 }, { 0, 0, 3072, 2304 } },
        { { 0, 0, 1600, 1200 }, { 0, 0, 1600, 1200 } },
    };

    for (const auto& r : requests)
    {
        auto bounds = r.asked;
        constrainer->checkBounds (bounds, editor->getBounds(), { 0, 0, 10000, 10000 }, false, false, true,
                                  true);
        EXPECT_EQ (bounds, r.expected) << r.asked.toString();
    }
}

//==============================================================================
// The pop-up panels.

TEST_F (EditorWindow, SlidesTakeSixteenPassesToOpenAndTwentyOneToClose)
{
    for (auto panel : { Panel::info, Panel::tempo, Panel::presets, Panel::settings })
    {
        editor->openPanel (panel);
        tick();
        EXPECT_EQ (componentOf (panel).getBounds(), placeOf (panel, 0.0f))
            << "the first pass places the start";
        EXPECT_EQ (ticksUntilAtRest (panel) + 1, 16);
        EXPECT_EQ (componentOf (panel).getBounds(), placeOf (panel, 1.0f));
        ticksUntilAtRest(); // the other three's closing slides, which started with the open
        EXPECT_TRUE (editor->semiTransparentPanel.isVisible());

        editor->semiTransparentPanelClicked();
        EXPECT_EQ (ticksUntilAtRest (panel), 21);
        tick(); // at rest, a pass that only lays out
        EXPECT_EQ (componentOf (panel).getBounds(), placeOf (panel, 0.0f));
        EXPECT_FALSE (editor->semiTransparentPanel.isVisible());
    }
}

TEST_F (EditorWindow, IdleTimerTicksDoNotLayOutTheWindow)
{
    // A layout would put the closed info panel back where it belongs (one that finds it there
    // already moves nothing, so the panel is first set somewhere else).
    const Rect elsewhere (10, 20, 30, 40);
    ASSERT_NE (editor->infoPanel.getBounds(), elsewhere);
    editor->infoPanel.setBounds (elsewhere);

    tick (20);
    EXPECT_EQ (editor->infoPanel.getBounds(), elsewhere) << "an idle tick laid out the window";

    // What a tick that does lay out does.
    editor->resized();
    EXPECT_NE (editor->infoPanel.getBounds(), elsewhere);
}

TEST_F (EditorWindow, ResizingDuringASlideShortensItAndItStillEndsInPlace)
{
    editor->openPanel (Panel::presets);
    tick (5);
    editor->setSize (800, 600); // one more pass
    EXPECT_EQ (ticksUntilAtRest (Panel::presets), 10);
    EXPECT_EQ (editor->presetsPanelAnimation.value, 1.0f);
    tick();
    EXPECT_EQ (editor->presetsPanel.getBounds(), placeOf (Panel::presets, 1.0f));
    EXPECT_EQ (editor->presetsPanel.getBounds(), Rect (520, 54, 280, 546));
}

TEST_F (EditorWindow, AnOpenTurnsAHalfDoneCloseRoundWhereThePanelIs)
{
    editor->openPanel (Panel::info);
    ticksUntilAtRest();
    editor->closeInfoPanel();
    tick (10);

    const float reached = editor->infoPanelAnimation.value;
    EXPECT_NEAR (reached, 0.5f, 1.0e-5f);

    editor->openPanel (Panel::info);
    tick();
    EXPECT_EQ (editor->infoPanel.getBounds(), placeOf (Panel::info, reached)) << "no jump to either end";
    const int y = editor->infoPanel.getY();
    tick();
    EXPECT_GT (editor->infoPanel.getY(), y) << "and on down again";
    EXPECT_EQ (ticksUntilAtRest (Panel::info) + 2, 16);
    EXPECT_EQ (editor->infoPanel.getBounds(), Rect (256, 82, 512, 489));
}

TEST_F (EditorWindow, OpeningOnePanelClosesTheOtherAndKeepsTheOverlay)
{
    editor->openPanel (Panel::info);
    ticksUntilAtRest();

    editor->openPanel (Panel::presets);
    EXPECT_TRUE (editor->infoPanelAnimation.active);
    EXPECT_EQ (editor->infoPanelAnimation.target, 0.0f);
    EXPECT_EQ (editor->infoPanelAnimation.stepsLeft, 20);
    EXPECT_TRUE (editor->presetsPanelAnimation.active);
    EXPECT_EQ (editor->presetsPanelAnimation.target, 1.0f);
    EXPECT_EQ (editor->presetsPanelAnimation.stepsLeft, 15);
    EXPECT_TRUE (editor->semiTransparentPanel.isVisible());

    ticksUntilAtRest();
    EXPECT_EQ (editor->infoPanel.getBounds(), Rect (256, -820, 512, 489));
    EXPECT_EQ (editor->presetsPanel.getBounds(), Rect (666, 69, 358, 699));
}

TEST_F (EditorWindow, TheOverlayClosesAllFourPanels)
{
    editor->openPanel (Panel::settings);
    tick (3);
    editor->openPanel (Panel::tempo);
    tick (3);

    editor->semiTransparentPanelClicked();
    EXPECT_FALSE (editor->semiTransparentPanel.isVisible());

    for (auto panel : { Panel::info, Panel::tempo, Panel::presets, Panel::settings })
    {
        EXPECT_EQ (slideOf (panel).target, 0.0f);
        EXPECT_EQ (slideOf (panel).stepsLeft, 20);
    }

    ticksUntilAtRest();
    tick();
    for (auto panel : { Panel::info, Panel::tempo, Panel::presets, Panel::settings })
        EXPECT_EQ (componentOf (panel).getBounds(), placeOf (panel, 0.0f));
}

TEST_F (EditorWindow, ThePresetsPanelOpensWithAnEmptyName)
{
    editor->presetsPanel.nameEditor->setText ("left over");
    editor->openPanel (Panel::presets);
    EXPECT_TRUE (editor->presetsPanel.nameEditor->isEmpty());
}

//==============================================================================
// The tempo.

TEST_F (EditorWindow, PlugInsShowTheHostTempoWithinOneTick)
{
    processor.bpm = 133.4;
    tick();
    EXPECT_EQ (editor->headerPanel.tempoLabelButton->getButtonText(), "133");

    // And through the window's own timer.
    processor.bpm = 87.6;
    EXPECT_TRUE (testing_helpers::pumpUntil (
        [this] { return editor->headerPanel.tempoLabelButton->getButtonText() == "88"; }, 200));
}

//==============================================================================
// Lifecycle.

/** Takes the place of a closed window's tree listener: a tree that still called the window would
    call this instead, and count. */
struct StaleListenerProbe : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++calls; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++calls; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { ++calls; }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { ++calls; }
    void valueTreeParentChanged (juce::ValueTree&) override { ++calls; }
    void valueTreeRedirected (juce::ValueTree&) override { ++calls; }

    int calls = 0;
};

TEST_F (EditorWindow, ClosingLeavesNoListenerAndAClosedFlag)
{
    EXPECT_TRUE (processor.editorOpen.load());
    EXPECT_EQ (processor.listeners.size(), 1);

    close();
    EXPECT_FALSE (processor.editorOpen.load());
    EXPECT_EQ (processor.listeners.size(), 0);

    // The tree no longer knows the window. A window built in memory that the test keeps, and
    // closed there, leaves a probe where its tree listener was: writes, an undo and a redirection
    // of the tree that reached the window would reach the probe, not freed memory. (A processor
    // of its own: no window of it was ever freed.)
    TorvaneAudioProcessor kept;
    struct alignas (Editor) Storage
    {
        std::byte bytes[sizeof (Editor)];
    };
    auto storage = std::make_unique<Storage>();
    auto* window = new (storage->bytes) Editor (kept);
    void* listenerPlace = static_cast<juce::ValueTree::Listener*> (window);
    window->~Editor();
    auto* probe = new (listenerPlace) StaleListenerProbe();
    ASSERT_EQ (static_cast<void*> (static_cast<juce::ValueTree::Listener*> (probe)), listenerPlace);

    auto& state = kept.parameters.state;
    state.setProperty (StateKeys::fader (3), 0.25, &kept.undoManager);
    state.appendChild (juce::ValueTree ("Probe"), nullptr);
    state.removeChild (state.getChildWithName ("Probe"), nullptr);
    kept.undoManager.undo();
    kept.parameters.replaceState (state.createCopy());
    testing_helpers::pumpMessages (30);

    EXPECT_EQ (probe->calls, 0) << "the tree still calls the closed window";
    probe->~StaleListenerProbe();
}

TEST_F (EditorWindow, ClosingWithinFiftyMillisecondsRunsNoDeferredCall)
{
    // A preset in the state, and a loop that a reset puts back to the whole sequence 50 ms later.
    editor->presetsPanel.nameEditor->setText ("Bass", false);
    editor->presetsPanel.saveButton->triggerClick();
    ASSERT_TRUE (
        testing_helpers::pumpUntil ([this] { return editor->presetsPanel.presetRows.names.size() == 1; }));
    processor.parameters.state.setProperty (StateKeys::loopRangeMin, 4, nullptr);
    processor.parameters.state.setProperty (StateKeys::loopRangeMax, 9, nullptr);
    auto loop = [this]
    {
        const auto& s = processor.parameters.state;
        return std::pair { (int) s[StateKeys::loopRangeMin], (int) s[StateKeys::loopRangeMax] };
    };

    editor->headerPanel.resetButton->onClick(); // as a click on RESET runs
    const auto loopBeforeTheDeferredStep = loop();
    EXPECT_NE (loopBeforeTheDeferredStep, std::pair (0, 32)) << "the reset's loop step is pending";
    close();

    // A window opened and closed at once: its first reading of the preset list is pending. That
    // reading touches only the window's own list, so a run of it now would be on freed memory: it
    // crashes a plain build and the sanitizer builds report it.
    open();
    EXPECT_EQ (editor->presetsPanel.presetRows.names.size(), 0) << "the list is read 50 ms later";
    close();

    ASSERT_TRUE (testing_helpers::runDeferredCalls()) << "both deferred calls are due";
    EXPECT_FALSE (processor.editorOpen.load());
    EXPECT_EQ (processor.listeners.size(), 0);
    EXPECT_EQ (loop(), loopBeforeTheDeferredStep) << "the closed window's loop step ran";

    // The same calls in a window that stays open do run: the observations can see them.
    open();
    EXPECT_TRUE (
        testing_helpers::pumpUntil ([this] { return editor->presetsPanel.presetRows.names.size() == 1; }));
    editor->headerPanel.resetButton->onClick(); // as a click on RESET runs
    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return loop() == std::pair (0, 32); }));
}

TEST_F (EditorWindow, ASecondWindowRegistersAgainAndReadsTheCurrentValues)
{
    close();
    setParameter ("dryWet", 0.25f);
    setParameter ("collapse", 1.0f);
    setParameter ("quantize", 3.0f);
    open();

    EXPECT_TRUE (processor.editorOpen.load());
    EXPECT_EQ (processor.listeners.size(), 1);
    EXPECT_EQ (editor->getWidth(), 820);
    EXPECT_DOUBLE_EQ (editor->dryWetSlider.slider->getValue(), 0.25);
    EXPECT_EQ (editor->quantizeComboBox.comboBox->getSelectedItemIndex(), 2);
}

//==============================================================================
// Events that Xlib holds.

TEST_F (EditorWindow, AClickThatXlibHoldsIsHandledWithNoFurtherEvent)
{
    // A window at rest on the screen; a click on UNDO reaches the program while it waits for a
    // reply from the X server, and the pointer stays where it is: no other event follows.
    ui_testing::DesktopTestWindow window (*editor);
    ui_testing::DesktopTestWindow::pump (300);
    auto& undo = *editor->headerPanel.undoButton;
    ClickCounter counter (undo);
    const auto centre = window.peer().getComponent().getLocalPoint (&undo, undo.getLocalBounds().getCentre());

    ui_testing::sendClickThatXlibHolds (window.peer(), centre);
    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return counter.clicks == 1; }, 2000))
        << "the click waits in Xlib's queue";
}
} // namespace
