// Every change the window makes to what the project saves outside the parameters must reach the
// host once per gesture: the processor's updateHostDisplay with nonParameterStateChanged, which
// JUCE's VST3 wrapper passes on to the host's setDirty (the host tests see that end of it). Here
// the window's gestures that the host tests do not make through the screen, as the window's
// components report them, and what is no edit of the project.
#include "EditorPresetsTestFixture.h"

namespace
{
/** Counts the processor's reports of a change that is no parameter's. */
struct NonParameterChanges : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++reports;
    }

    int reports = 0;
};

struct WindowGesture
{
    const char* name;
    std::function<void (PresetsWindow&)> act;
    int reports;
    std::function<void (PresetsWindow&)> before = {};
};

void PrintTo (const WindowGesture& gesture, std::ostream* os)
{
    *os << gesture.name;
}

class EditorProjectChanged : public ::testing::TestWithParam<WindowGesture>
{
};

TEST_P (EditorProjectChanged, IsReportedOncePerGesture)
{
    const auto& gesture = GetParam();
    NonParameterChanges changes;
    PresetsWindow w;
    w.processor->addListener (&changes);

    if (gesture.before)
        gesture.before (w);

    // Whatever the window does a moment later (a load's or a reset's second part 50 ms on) and
    // the reports of it have run.
    PresetsWindow::runDeferredCalls();
    changes.reports = 0;

    gesture.act (w);
    PresetsWindow::runDeferredCalls();
    EXPECT_EQ (changes.reports, gesture.reports);

    w.processor->removeListener (&changes);
}

void rollTheDice (PresetsWindow& w)
{
    w.click (*w.editor->dice.diceButton);
}

void saveVerse (PresetsWindow& w)
{
    w.saveFromPanel ("Verse");
}

const WindowGesture windowGestures[] {
    // Presets and fast slots.
    { "SavingAPresetByName", saveVerse, 1 },
    { "SavingOverAPreset", saveVerse, 1,
      [] (PresetsWindow& w)
      {
          saveVerse (w);
          rollTheDice (w);
      } },
    { "DeletingAPreset", [] (PresetsWindow& w) { w.list().removeRow (0); }, 1, saveVerse },
    { "GivingAPresetAFastSlot", [] (PresetsWindow& w) { w.list().assignFastSlot (0, 3); }, 1, saveVerse },
    { "TakingAFastSlotFromAPreset", [] (PresetsWindow& w) { w.list().assignFastSlot (0, -1); }, 1,
      [] (PresetsWindow& w) { w.click (*w.editor->presetsBottomPanel.plusButtons[2]); } },
    { "LoadingAPresetFromItsRow",
      [] (PresetsWindow& w) { w.editor->doubleClickOnRowLoadPreset ("Verse", -1); }, 1,
      [] (PresetsWindow& w)
      {
          saveVerse (w);
          rollTheDice (w);
      } },

    // The step sequence.
    { "MovingTheSequenceBack", [] (PresetsWindow& w) { w.click (w.editor->moveSeqBackButton); }, 1,
      rollTheDice },
    { "MovingTheSequenceOn", [] (PresetsWindow& w) { w.click (w.editor->moveSeqNextButton); }, 1,
      rollTheDice },
    { "ResettingTheSequence", [] (PresetsWindow& w) { w.click (*w.editor->resetSequenceButton.button); }, 1,
      rollTheDice },
    { "ResettingTheDots", [] (PresetsWindow& w) { w.click (w.editor->resetDotsButton); }, 1,
      [] (PresetsWindow& w)
      {
          w.editor->dotsComponent.dots[3]->muted = true;
          w.editor->dotsChanged();
      } },
    { "DrawingLocks",
      [] (PresetsWindow& w)
      {
          w.editor->fadersTable.faders[2]->locked = true;
          w.editor->fadersChanged();
      },
      1, [] (PresetsWindow& w) { w.click (*w.editor->lockAndResetButtons.keyButton); } },
    { "ResettingTheLocks",
      [] (PresetsWindow& w) { w.click (*w.editor->lockAndResetButtons.resetLockButton); }, 1,
      [] (PresetsWindow& w)
      {
          w.editor->fadersTable.faders[2]->locked = true;
          w.editor->fadersChanged();
      } },
    { "UndoingAMove", [] (PresetsWindow& w) { w.click (*w.editor->headerPanel.undoButton); }, 1,
      [] (PresetsWindow& w)
      {
          rollTheDice (w);
          w.click (w.editor->moveSeqNextButton);
      } },
    { "DrawingAtRandomForInfinity", [] (PresetsWindow& w) { w.editor->randomStepsGenerated(); }, 1 },

    // The MIDI mapping.
    { "ClearingTheMapping",
      [] (PresetsWindow& w)
      { w.click (*w.editor->settingsPanelForPlugIn.midiCCComponent.clearMappingButton); },
      1 },
    { "ResettingTheMapping",
      [] (PresetsWindow& w)
      { w.click (*w.editor->settingsPanelForPlugIn.midiCCComponent.resetMappingButton); },
      1,
      [] (PresetsWindow& w)
      { w.click (*w.editor->settingsPanelForPlugIn.midiCCComponent.clearMappingButton); } },

    // No edit of what the project saves outside the parameters.
    { "SwitchingLockMode", [] (PresetsWindow& w) { w.click (*w.editor->lockAndResetButtons.keyButton); }, 0 },
    { "AControllerSwitchingLockMode", [] (PresetsWindow& w) { w.editor->ccLockSwitch(); }, 0 },
    { "CollapsingTheWindow", [] (PresetsWindow& w) { w.click (*w.editor->headerPanel.collapseButton); }, 0 },
    { "TheStepMoving",
      [] (PresetsWindow& w)
      {
          for (int step = 0; step < 64; ++step)
              w.editor->stepPositionChanged (step);
      },
      0 },
    { "RestoringAProject",
      [] (PresetsWindow& w)
      {
          TorvaneAudioProcessor other;
          other.parameters.state.setProperty (StateKeys::fader (7), 0.5, nullptr);
          other.parameters.state.setProperty (StateKeys::channelSelector, 9, nullptr);
          juce::MemoryBlock block;
          other.getStateInformation (block);
          w.processor->setStateInformation (block.getData(), (int) block.getSize());
          ASSERT_TRUE (testing_helpers::pumpUntil (
              [&] { return w.editor->fadersTable.faders[7]->value == 0.5f; }, 5000));
      },
      0 },
};

INSTANTIATE_TEST_SUITE_P (Editor, EditorProjectChanged, ::testing::ValuesIn (windowGestures),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (EditorProjectChanged, AHoldOutlivingTheProcessorDoesNothing)
{
    // A reset's second part holds the report back for 50 ms; a host may delete the plug-in within
    // them, window and all.
    TorvaneAudioProcessor::StateEditReport::Hold held;
    {
        TorvaneAudioProcessor processor;
        held = processor.getStateEditReport().hold();
        processor.parameters.state.setProperty (StateKeys::fader (0), 0.5, nullptr);
    }
    held.reset();
    EXPECT_TRUE (testing_helpers::runPostedMessages());
}
} // namespace
