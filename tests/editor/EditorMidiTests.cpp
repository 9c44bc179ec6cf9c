/*
 * Checks that controller messages fed to a playing processor move the window's controls,
 * parameters, stored state and sound, as a host would deliver them. MidiWindow extends
 * PresetsWindow. Each send keeps a copy of the state in `before`, runs one 64-sample block with
 * the message at sample 0, and then pumps the message thread until the window's answer has landed.
 * The MidiCase table pairs an action and value with an optional setup and a check, and runs each
 * row as its own parameterized test in a fresh window. The other tests cover click actions,
 * dropped posted clicks, bypass, reset-all timing, undo, tempo, preset slots, the mapping table
 * and channel filtering.
 */
#include "EditorPresetsTestFixture.h"
#include "NotificationWait.h"

namespace
{
using testing_helpers::ClickCounter;
using testing_helpers::pumpMessages;

/** A window on a playing processor: controller messages go through processBlock, as a host
    delivers them, and the window's answer is awaited on the message thread. */
struct MidiWindow : PresetsWindow
{
    MidiWindow()
    {
        // The block size of 64 matches the buffer that every later sendController passes to
        // processBlock.
        processor->prepareToPlay (44100.0, 64);
        pumpMessages (30); // the first window's channel choice arrives asynchronously
    }

    /** Controller of action `action` under the default mapping (action i on controller i + 1). */
    void send (int action, int value, int channel = 1) { sendController (action + 1, value, channel); }

    // Sends one raw controller number on a channel. Tests that remap an action call this directly,
    // while send goes through the default mapping.
    void sendController (int controller, int value, int channel = 1)
    {
        // The copy is deep, so later edits to the live state leave `before` as it was;
        // expectLength compares the stored loop keys against it.
        before = state().createCopy();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, controller, value), 0);
        // A cleared stereo buffer is enough here, because only the MIDI event matters for these
        // checks.
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        processor->processBlock (buffer, midi);
        // Fails the test if the notifications raised inside processBlock never reach the message
        // thread.
        EXPECT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());
        pumpMessages (40); // what the window defers after an action
    }

    // Reads the parameter in its real range rather than normalised, so direction reads 0, 1 or 2
    // and sequenceSize reads a step count such as 33.
    float parameter (const char* id)
    {
        auto* p = processor->parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    /** How far the output departs from a 10 kHz tone; 0 is dry. */
    float departureFromDry() { return testing_helpers::departureFromDry (*processor, 64, phase); }

    /** The state as it was just before the last controller message. */
    juce::ValueTree before;
    int phase = 0;
};

// Maps an action to the button it clicks: 0 to the dice, 2 to reset sequence, 9 to the lock key
// and 15 to the header reset. Every other action maps to undo, which is how the click test reaches
// undo with action 17.
juce::Button& buttonOf (int action, TorvaneAudioProcessorEditor& e)
{
    switch (action)
    {
        case 0:
            return *e.dice.diceButton;
        case 2:
            return *e.resetSequenceButton.button;
        case 9:
            return *e.lockAndResetButtons.keyButton;
        case 15:
            return *e.headerPanel.resetButton;
        default:
            break;
    }
    return *e.headerPanel.undoButton;
}

//==============================================================================
// Each row: a controller message for one action and value, the control it must move and what
// the parameters or the state show afterwards.

struct MidiCase
{
    // Becomes the generated test name, so it must be unique and a valid identifier.
    const char* name;
    // The action index, which reaches the controller action + 1 under the default mapping.
    int action;
    int value;
    std::function<void (MidiWindow&)> check;
    // Runs before the message. The default does nothing, so the check then sees the window's
    // starting state.
    std::function<void (MidiWindow&)> setup = [] (MidiWindow&) {};
};

auto expectParameter (const char* id, float expected)
{
    // The tolerance applies in the parameter's real range, not in its 0..1 form.
    return [id, expected] (MidiWindow& w) { EXPECT_NEAR (w.parameter (id), expected, 1.0e-4f) << id; };
}

/** The length reaches the slider, its parameter, the faders, the dots, the loop slider's range
    and thumbs and the processor's live loop; the stored loop range is not written by it. */
auto expectLength (int length, int loopFirst, int loopEnd)
{
    // Worked cases: with no setup, value 127 gives length 64 and the loop stays at 0..32. After
    // longLoop (10..40), 63 gives 33 and cuts the loop end to 33, 0 gives 2 and the loop 0..2, and
    // 127 keeps 10..40.
    return [=] (MidiWindow& w)
    {
        auto& e = *w.editor;
        EXPECT_EQ (e.sequenceLengthControl.slider->getValue(), (double) length);
        EXPECT_NEAR (w.parameter (ParameterIds::sequenceSize), (float) length, 1.0e-4f);

        int faders = 0, dots = 0;

        for (auto& f : e.fadersTable.faders)
            faders += f->isVisible() ? 1 : 0;

        for (auto& d : e.dotsComponent.dots)
            dots += d->isVisible() ? 1 : 0;

        EXPECT_EQ (faders, length);
        EXPECT_EQ (e.fadersTable.numSteps, length);
        EXPECT_EQ (dots, length);
        EXPECT_EQ (e.dotsComponent.numSteps, length);

        // The loop slider's maximum follows the length, and its thumbs and the processor's live
        // loop must agree.
        auto& loop = *e.loopRangeSlider.slider;
        EXPECT_EQ (loop.getMaximum(), (double) length);
        EXPECT_EQ (loop.getMinValue(), (double) loopFirst);
        EXPECT_EQ (loop.getMaxValue(), (double) loopEnd);
        EXPECT_EQ (w.processor->loopStart.load(), loopFirst);
        EXPECT_EQ (w.processor->loopEnd.load(), loopEnd);

        // The stored range must match the copy taken just before the message, so a length change
        // touches only the live loop.
        for (auto key : { StateKeys::loopRangeMin, StateKeys::loopRangeMax })
            EXPECT_EQ (w.state().getProperty (key), w.before.getProperty (key)) << key.toString();
    };
}

/** The longest sequence with its loop on steps 10..40, as the user drags it. */
void longLoop (MidiWindow& w)
{
    // The length is set first because the loop slider's maximum follows it; raising it to 64 lets
    // the end 40 fit instead of being limited by the shorter length.
    w.editor->sequenceLengthControl.slider->setValue (64.0, juce::sendNotificationSync);
    w.editor->loopRangeSlider.slider->setMinAndMaxValues (10.0, 40.0, juce::sendNotificationSync);
    // Lets the window's deferred updates land before the message is sent.
    pumpMessages (20);
}

/** Levels 0.5 everywhere, steps 0 to 3 locked. */
void halfLevelsFirstFourLocked (MidiWindow& w)
{
    // Covers all 64 faders. The locked flag is written straight onto the fader, not through a
    // click.
    for (int i = 0; i < 64; ++i)
    {
        w.setFader (i, 0.5f);
        w.editor->fadersTable.faders[(size_t) i]->locked = i < 4;
    }
}

/** Locked steps keep 0.5, the others satisfy `unlocked`; the state holds what the faders show. */
auto expectLevels (std::function<bool (float)> unlocked, const char* what)
{
    return [=] (MidiWindow& w)
    {
        // Counts only unlocked steps whose value passes `unlocked`; all 60 must pass, so a single
        // unchanged step fails the check.
        int changed = 0;

        for (int i = 0; i < 64; ++i)
        {
            const auto& f = *w.editor->fadersTable.faders[(size_t) i];

            if (i < 4)
                EXPECT_EQ (f.value, 0.5f) << "locked step " << i;
            else if (unlocked (f.value))
                ++changed;

            // The state stores a var, so it is read as a double and then compared as a float with
            // the fader.
            EXPECT_FLOAT_EQ ((float) (double) w.state().getProperty (StateKeys::fader (i)), f.value) << i;
            // The lock flags must have reached the state as well, for steps 0..3 only.
            EXPECT_EQ ((bool) w.state().getProperty (StateKeys::lock (i)), i < 4) << i;
        }

        EXPECT_EQ (changed, 60) << what;
    };
}

/** "Bypas Across": the processor's effect flag, the sound, and the switch and its parameter as
    they were. */
auto expectAcross (bool effectOn, bool switchOn)
{
    return [=] (MidiWindow& w)
    {
        // The effect flag alone decides the sound: a departure above 0.1 means wet and exactly 0
        // means dry.
        EXPECT_EQ (w.processor->effectEnabled.load(), effectOn);

        if (effectOn)
            EXPECT_GT (w.departureFromDry(), 0.1f);
        else
            EXPECT_EQ (w.departureFromDry(), 0.0f);

        // The switch and its parameter must keep whatever setup left them at, because this action
        // must not move them.
        EXPECT_EQ (w.editor->bypassButtons.switchButton->getToggleState(), switchOn);
        EXPECT_EQ (w.parameter (ParameterIds::byPassButton), switchOn ? 1.0f : 0.0f);
    };
}

void switchOff (MidiWindow& w)
{
    // Turned off synchronously so the effect is already dry before the message arrives, which the
    // next line asserts.
    w.editor->bypassButtons.switchButton->setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (w.departureFromDry(), 0.0f) << "the switch alone turns the effect off";
}

// Traced values: direction 127 gives 2 and 64 gives 1; quantization 126 reads "1/32T" and 127
// reads "1/64"; sequence length 63 gives 33; infinity 64 gives 33 and 1 gives 1. The LowPass and
// Forward rows first move the control away in setup, so the check proves that the message moved
// it. BypassAcross 64 and dice 126 must change nothing. The lock rows start from the opposite
// toggle state, so each one proves a toggle.
const std::vector<MidiCase> midiCases {
    { "DirectionBackward", 1, 127, expectParameter (ParameterIds::direction, 2.0f) },
    { "DirectionPingPong", 1, 64, expectParameter (ParameterIds::direction, 1.0f) },
    { "TypeOfFilterHighPass", 3, 0, expectParameter (ParameterIds::typeOfFilter, 0.0f) },
    { "Smoother0", 4, 0, expectParameter (ParameterIds::smoother, 0.0f) },
    { "Smoother64", 4, 64, expectParameter (ParameterIds::smoother, 0.5f) },
    { "Smoother127", 4, 127, expectParameter (ParameterIds::smoother, 1.0f) },
    { "FilterRange127", 5, 127, expectParameter (ParameterIds::filterRange, 1.0f) },
    { "Resonance64", 6, 64, expectParameter (ParameterIds::resonance, 0.5f) },
    { "Quantization126", 7, 126,
      [] (MidiWindow& w) { EXPECT_EQ (w.editor->quantizeComboBox.comboBox->getText(), "1/32T"); } },
    { "Quantization127", 7, 127,
      [] (MidiWindow& w) { EXPECT_EQ (w.editor->quantizeComboBox.comboBox->getText(), "1/64"); } },
    { "Quantization0", 7, 0,
      [] (MidiWindow& w) { EXPECT_EQ (w.editor->quantizeComboBox.comboBox->getSelectedId(), 1); } },
    { "SequenceLength0", 8, 0, expectLength (2, 0, 2) },
    { "SequenceLength127", 8, 127, expectLength (64, 0, 32) },
    { "SequenceLength63", 8, 63, expectParameter (ParameterIds::sequenceSize, 33.0f) },
    { "SequenceLength63CutsTheLoop", 8, 63, expectLength (33, 10, 33), longLoop },
    { "SequenceLength0FromALongLoop", 8, 0, expectLength (2, 0, 2), longLoop },
    { "SequenceLength127KeepsTheLoop", 8, 127, expectLength (64, 10, 40), longLoop },
    { "DryWet0", 10, 0, expectParameter (ParameterIds::dryWet, 0.0f) },
    { "InfinityNumber64", 14, 64, expectParameter (ParameterIds::numbersBeforeInfinity, 33.0f) },
    { "InfinityNumber1", 14, 1, expectParameter (ParameterIds::numbersBeforeInfinity, 1.0f) },
    { "TypeOfFilterBandPass", 3, 64, expectParameter (ParameterIds::typeOfFilter, 1.0f) },
    { "TypeOfFilterLowPass", 3, 127, expectParameter (ParameterIds::typeOfFilter, 2.0f),
      [] (MidiWindow& w)
      { w.editor->typeOfFilterButton.slider->setValue (0.0, juce::sendNotificationSync); } },
    { "DirectionForward", 1, 0, expectParameter (ParameterIds::direction, 0.0f),
      [] (MidiWindow& w) { w.editor->directionButtons.slider->setValue (2.0, juce::sendNotificationSync); } },

    { "BypassAcross127SwitchOn", 12, 127, expectAcross (true, true) },
    { "BypassAcross0SwitchOn", 12, 0, expectAcross (false, true) },
    { "BypassAcross127SwitchOff", 12, 127, expectAcross (true, false), switchOff },
    { "BypassAcross0SwitchOff", 12, 0, expectAcross (false, false), switchOff },
    { "BypassAcross64DoesNothing", 12, 64, expectAcross (false, false), switchOff },

    { "RandomDiceDrawsTheUnlockedLevels", 0, 127,
      expectLevels ([] (float v) { return v != 0.5f; }, "drawn anew"), halfLevelsFirstFourLocked },
    { "RandomDice126DoesNothing", 0, 126,
      [] (MidiWindow& w)
      {
          for (auto& f : w.editor->fadersTable.faders)
              EXPECT_EQ (f->value, 0.5f);
      },
      halfLevelsFirstFourLocked },
    { "ResetSequenceZeroesTheUnlockedLevels", 2, 127,
      expectLevels ([] (float v) { return v == 0.0f; }, "reset to 0"), halfLevelsFirstFourLocked },
    { "LockSwitchTurnsLockModeOn", 9, 127,
      [] (MidiWindow& w)
      {
          auto& e = *w.editor;
          EXPECT_TRUE (e.lockAndResetButtons.keyButton->getToggleState());
          EXPECT_TRUE (e.fadersTable.lockMode);

          for (auto& f : e.fadersTable.faders)
              EXPECT_TRUE (f->lockMode);
      },
      [] (MidiWindow& w)
      { w.editor->lockAndResetButtons.keyButton->setToggleState (false, juce::sendNotificationSync); } },
    { "LockSwitchTurnsLockModeOff", 9, 127,
      [] (MidiWindow& w)
      {
          auto& e = *w.editor;
          EXPECT_FALSE (e.lockAndResetButtons.keyButton->getToggleState());
          EXPECT_FALSE (e.fadersTable.lockMode);

          for (auto& f : e.fadersTable.faders)
              EXPECT_FALSE (f->lockMode);
      },
      [] (MidiWindow& w)
      { w.editor->lockAndResetButtons.keyButton->setToggleState (true, juce::sendNotificationSync); } },
};

// Empty fixture whose only job is to carry a MidiCase parameter.
class MidiActionsInTheWindow : public ::testing::TestWithParam<MidiCase>
{
};

// Each row gets a fresh window, and the message always goes out on channel 1.
TEST_P (MidiActionsInTheWindow, MoveTheirControl)
{
    const auto& c = GetParam();
    MidiWindow w;
    c.setup (w);
    w.send (c.action, c.value);
    c.check (w);
}

// Test names come from the row names instead of indices, so a failing row is named in the output.
INSTANTIATE_TEST_SUITE_P (Editor, MidiActionsInTheWindow, ::testing::ValuesIn (midiCases),
                          [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
TEST (EditorMidi, ClickActionsClickTheirButtonOnceAndNotWhenDisabled)
{
    // Action 17 reaches undo through the default branch of buttonOf. Each action gets a fresh
    // window, so the clicks are counted separately.
    for (int action : { 0, 2, 9, 15, 17 })
    {
        MidiWindow w;
        auto& button = buttonOf (action, *w.editor);
        ClickCounter counter (button);

        w.send (action, 127);
        EXPECT_EQ (counter.clicks, 1) << "action " << action;

        // Once the button is disabled, the same message must not add a click, so the count stays
        // at 1.
        button.setEnabled (false);
        w.send (action, 127);
        EXPECT_EQ (counter.clicks, 1) << "action " << action << " disabled";
    }
}

// ccRandomDice posts its click instead of making it at once. The first half proves that a click
// which runs changes the steps and leaves an undo step, so the second half can use those same
// signs to show that the click never ran.
TEST (EditorMidi, APostedClickIsDroppedWhenTheWindowCloses)
{
    MidiWindow w;
    auto& undo = w.processor->undoManager;

    // With the window open, the click that the dice action posts draws new levels: a changed state
    // and an undo step are what a click that ran leaves behind.
    undo.clearUndoHistory();
    auto before = w.stepsInState();
    w.editor->ccRandomDice();
    pumpMessages (30);
    ASSERT_NE (w.stepsInState(), before) << "a click that runs draws new levels";
    ASSERT_TRUE (undo.canUndo());

    // The next click is posted, and the window goes before the message loop runs again.
    undo.clearUndoHistory();
    before = w.stepsInState();
    {
        ClickCounter counter (*w.editor->dice.diceButton);
        w.editor->ccRandomDice();
        EXPECT_EQ (counter.clicks, 0) << "the click is still pending when the window closes";
    }
    EXPECT_EQ (w.stepsInState(), before);
    w.editor.reset();
    // Gives the posted click every chance to run after the window is gone.
    pumpMessages (50);

    EXPECT_EQ (w.stepsInState(), before) << "the dropped click drew levels";
    EXPECT_FALSE (undo.canUndo()) << "the dropped click left an undo step";
}

// Each value of 127 on action 11 flips the switch, giving on, off, on relative to the start, and
// the parameter must follow every flip.
TEST (EditorMidi, BypassStateTogglesTheSwitchOnOffOn)
{
    MidiWindow w;
    auto& sw = *w.editor->bypassButtons.switchButton;
    const auto start = sw.getToggleState();

    for (int i = 1; i <= 3; ++i)
    {
        w.send (11, 127);
        EXPECT_EQ (sw.getToggleState(), (i % 2 == 1) != start) << i;
        EXPECT_EQ (w.parameter (ParameterIds::byPassButton) > 0.5f, sw.getToggleState()) << i;
    }
}

// The window starts wet. Action 12 with 0 turns the effect off and with 127 turns it back on,
// without moving the switch.
TEST (EditorMidi, BypassAcrossTakesTheSoundDryAndBackUntilTheSwitchMoves)
{
    MidiWindow w;
    EXPECT_GT (w.departureFromDry(), 0.1f);

    w.send (12, 0);
    EXPECT_EQ (w.departureFromDry(), 0.0f) << "dry while across says off";
    w.send (12, 127);
    EXPECT_GT (w.departureFromDry(), 0.1f) << "back when it says on";
    w.send (12, 0);
    EXPECT_EQ (w.departureFromDry(), 0.0f);

    // The switch moving (here by its own controller) decides the sound again.
    w.send (11, 127);
    EXPECT_FALSE (w.editor->bypassButtons.switchButton->getToggleState());
    EXPECT_EQ (w.departureFromDry(), 0.0f);
    w.send (11, 127);
    EXPECT_TRUE (w.editor->bypassButtons.switchButton->getToggleState());
    EXPECT_GT (w.departureFromDry(), 0.1f);
}

TEST (EditorMidi, ResetAllResetsTheControlsAndTheLoopFiftyMillisecondsLater)
{
    // Every setting below is moved away from the value reset-all restores, so each check proves
    // that a reset took place.
    MidiWindow w;
    auto& e = *w.editor;
    longLoop (w);
    // Stores the 10..40 loop in the state, which the assertion below confirms before the reset
    // runs.
    e.loopRangeDragEnded(); // the loop 10..40 stored, as at the end of a drag
    e.dryWetSlider.slider->setValue (0.2, juce::sendNotificationSync);
    e.smootherSlider.slider->setValue (0.9, juce::sendNotificationSync);
    e.bypassButtons.switchButton->setToggleState (false, juce::sendNotificationSync);
    e.lockAndResetButtons.keyButton->setToggleState (true, juce::sendNotificationSync);
    halfLevelsFirstFourLocked (w);
    e.dotsComponent.dots[5]->muted = true;
    ASSERT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMax), 40);

    w.send (15, 127);

    // These are the values reset-all must produce, each read in its parameter's real range.
    for (auto [id, value] : { std::pair { ParameterIds::dryWet, 1.0f },
                              { ParameterIds::smoother, 0.5f },
                              { ParameterIds::filterRange, 0.5f },
                              { ParameterIds::resonance, 0.5f },
                              { ParameterIds::byPassButton, 1.0f },
                              { ParameterIds::infinityButton, 0.0f },
                              { ParameterIds::numbersBeforeInfinity, 1.0f },
                              { ParameterIds::direction, 0.0f },
                              { ParameterIds::quantize, 7.0f },
                              { ParameterIds::sequenceSize, 32.0f },
                              { ParameterIds::typeOfFilter, 2.0f } })
        EXPECT_NEAR (w.parameter (id), value, 1.0e-4f) << id;

    EXPECT_FALSE (e.lockAndResetButtons.keyButton->getToggleState());

    // All 64 steps lose their level, lock and mute, including step 5 muted and steps 0..3 locked
    // above.
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (e.fadersTable.faders[(size_t) i]->value, 0.0f) << i;
        EXPECT_FALSE (e.fadersTable.faders[(size_t) i]->locked) << i;
        EXPECT_FALSE (e.dotsComponent.dots[(size_t) i]->muted) << i;
        EXPECT_FALSE ((bool) w.state().getProperty (StateKeys::lock (i))) << i;
        EXPECT_FALSE ((bool) w.state().getProperty (StateKeys::dots (i))) << i;
    }

    // The loop follows 50 ms after the click: slider, processor and stored range.
    auto& loop = *e.loopRangeSlider.slider;
    // Waits up to 500 for the stored loop end to become 32. The extra pumps then let the slider
    // and the processor catch up.
    EXPECT_TRUE (testing_helpers::pumpUntil (
        [&] { return (int) w.state().getProperty (StateKeys::loopRangeMax) == 32; }, 500));
    pumpMessages (20);
    EXPECT_EQ (loop.getMinValue(), 0.0);
    EXPECT_EQ (loop.getMaxValue(), 32.0);
    EXPECT_EQ (loop.getMaximum(), 32.0);
    EXPECT_EQ (w.processor->loopStart.load(), 0);
    EXPECT_EQ (w.processor->loopEnd.load(), 32);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::loopRangeMin), 0);
}

TEST (EditorMidi, UndoAfterADiceThrowReloadsTheFaders)
{
    MidiWindow w;
    // Levels start at 0.5 with steps 0..3 locked, so the reset leaves the four locked steps at 0.5
    // and zeroes the rest.
    halfLevelsFirstFourLocked (w);
    w.send (2, 127); // reset sequence: unlocked levels 0, one undo step

    std::vector<float> afterReset;

    for (auto& f : w.editor->fadersTable.faders)
        afterReset.push_back (f->value);

    w.send (0, 127); // dice: new unlocked levels, one more undo step
    // Step 10 is unlocked, so the dice must have changed it; otherwise the undo check below would
    // pass trivially.
    ASSERT_NE (w.editor->fadersTable.faders[10]->value, afterReset[10]);

    // Action 17 is undo. It must bring back both the faders and the stored levels as they were
    // after the reset, not the state before it.
    w.send (17, 127);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (w.editor->fadersTable.faders[(size_t) i]->value, afterReset[(size_t) i]) << i;
        EXPECT_FLOAT_EQ ((float) (double) w.state().getProperty (StateKeys::fader (i)),
                         afterReset[(size_t) i])
            << i;
    }
}

TEST (EditorMidi, InfinitySwitchFlipsTheToggleAndItsParameter)
{
    MidiWindow w;
    auto& toggle = *w.editor->infiniteButtons.infinityToggle;
    const auto start = toggle.getToggleState();
    // Action 13 flips the infinity toggle, and the parameter reads above 0.5 exactly when the
    // toggle is on.
    w.send (13, 127);
    EXPECT_NE (toggle.getToggleState(), start);
    EXPECT_EQ (w.parameter (ParameterIds::infinityButton) > 0.5f, toggle.getToggleState());
}

TEST (EditorMidi, TempoMovesTheHeaderSliderToTheScaledValue)
{
    // Value-to-tempo pairs the header slider must show: 0 gives 10, 1 gives 15, 64 gives 307, 126
    // gives 595 and 127 gives 600.
    for (auto [value, tempo] :
         { std::pair { 0, 10.0 }, { 1, 15.0 }, { 64, 307.0 }, { 126, 595.0 }, { 127, 600.0 } })
    {
        MidiWindow w;
        w.editor->stopTimer(); // in the plug-ins the window writes the host tempo back every 10 ms
        w.send (16, value);
        EXPECT_EQ (w.editor->headerPanel.tempoSlider->getValue(), tempo) << value;
    }
}

TEST (EditorMidi, PresetOnAnEmptySlotCreatesAFastPresetAndOnAFilledOneLoadsIt)
{
    MidiWindow w;
    w.setFader (0, 0.2f);
    // Action 18 + 2 addresses the third slot: it creates the row "Preset_3" and shows and selects
    // number button 2.
    w.send (18 + 2, 127);

    EXPECT_EQ (w.rowNames(), (std::vector<std::string> { "Preset_3" }));
    EXPECT_TRUE (w.editor->presetsBottomPanel.numberButtons[2]->isVisible());
    EXPECT_TRUE (w.editor->presetsBottomPanel.numberButtons[2]->getToggleState());

    w.setFader (0, 0.9f);
    // The toggle is cleared silently, so the second message runs against a filled slot that is not
    // shown as selected.
    w.editor->presetsBottomPanel.numberButtons[2]->setToggleState (false, juce::dontSendNotification);
    // On a filled slot the action loads instead of saving. No row is added and fader 0 returns
    // from 0.9 to the saved 0.2.
    w.send (18 + 2, 127);
    EXPECT_EQ (w.rowNames(), (std::vector<std::string> { "Preset_3" }));
    EXPECT_FLOAT_EQ (w.editor->fadersTable.faders[0]->value, 0.2f);
    EXPECT_TRUE ((bool) w.state().getProperty ("fastPresetIsSelected2"));
    w.expectInvariants();
}

TEST (EditorMidi, EachPresetActionFillsItsOwnSlot)
{
    MidiWindow w;

    // Action 18 + k - 1 fills slot k - 1, so after the k-th message exactly the first k number
    // buttons are visible and the newest row is "Preset_k".
    for (int k = 1; k <= 16; ++k)
    {
        w.send (18 + k - 1, 127);

        for (int slot = 0; slot < 16; ++slot)
            EXPECT_EQ (w.editor->presetsBottomPanel.numberButtons[(size_t) slot]->isVisible(), slot < k)
                << "after Preset " << k << ", slot " << slot + 1;

        EXPECT_EQ (w.rowNames().back(), "Preset_" + std::to_string (k));
    }

    w.expectInvariants();
}

//==============================================================================
TEST (EditorMidi, AFirstWindowWritesTheDefaultMappingAndChannelALaterOneDoesNot)
{
    MidiWindow w;

    // The first window writes the default mapping, controller i + 1 for each of the 34 actions,
    // and channel selector 1.
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (i)), i + 1) << i;

    EXPECT_EQ ((int) w.state().getProperty (StateKeys::channelSelector), 1);

    w.state().setProperty (StateKeys::ccStates (4), 90, nullptr);
    w.state().setProperty (StateKeys::channelSelector, 5, nullptr);
    // The second window must read the edited values (controller 90 for action 4 and channel
    // selector 5) instead of writing the defaults again.
    w.editor = std::make_unique<TorvaneAudioProcessorEditor> (*w.processor);
    pumpMessages (60);

    EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (4)), 90);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::channelSelector), 5);
    EXPECT_EQ (w.editor->settingsPanelForPlugIn.midiCCComponent.ccForAction[4], 90);
    EXPECT_EQ (w.editor->settingsPanelForPlugIn.midiCCComponent.channelComboBox->getSelectedId(), 5);
}

TEST (EditorMidi, AChannelNoItemHasFallsBackToOmni)
{
    // None of 18, 0 or -3 has a channel item, so each must show "OMNI" and be rewritten as 1 in
    // the state.
    for (int stored : { 18, 0, -3 })
    {
        TorvaneAudioProcessor processor;
        processor.parameters.state.setProperty (StateKeys::channelSelector, stored, nullptr);
        TorvaneAudioProcessorEditor editor (processor);
        pumpMessages (40);
        EXPECT_EQ (editor.settingsPanelForPlugIn.midiCCComponent.channelComboBox->getText(), "OMNI")
            << stored;
        EXPECT_EQ ((int) processor.parameters.state.getProperty (StateKeys::channelSelector), 1) << stored;
    }
}

// Depth-first search that checks the component itself before its children and returns the first
// ComboBox it finds, or null if there is none.
juce::ComboBox* findComboBox (juce::Component& c)
{
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box;

    for (auto* child : c.getChildren())
        if (auto* box = findComboBox (*child))
            return box;

    return nullptr;
}

TEST (EditorMidi, AMappingEditedInTheTableReachesTheStateAndTheNextMessage)
{
    MidiWindow w;
    auto& table = w.editor->settingsPanelForPlugIn.midiCCComponent;
    // Row 4 is action 4, whose default controller is 5.
    auto* row = table.listBox->getComponentForRowNumber (4); // "Smoother"
    ASSERT_NE (row, nullptr);
    auto* box = findComboBox (*row);
    ASSERT_NE (box, nullptr);

    // Combo item ids are controller + 1, so id 8 selects controller 7 and only ccStates 4 may
    // change.
    box->setSelectedId (7 + 1, juce::sendNotificationSync); // controller 7
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (4)), 7);

    for (int i = 0; i < 34; ++i)
    {
        if (i != 4)
        {
            EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (i)), i + 1) << i;
        }
    }

    w.sendController (7, 127);
    EXPECT_NEAR (w.parameter (ParameterIds::smoother), 1.0f, 1.0e-4f);
    // Controller 5 at 0 would have set the smoother to 0 under the old mapping, so an unchanged
    // 1.0 shows that the remap took effect.
    w.sendController (5, 0); // the old controller no longer moves it
    EXPECT_NEAR (w.parameter (ParameterIds::smoother), 1.0f, 1.0e-4f);

    box = findComboBox (*table.listBox->getComponentForRowNumber (4));
    // Item id 1 stores 0 as the controller, which leaves the action unmapped.
    box->setSelectedId (1, juce::sendNotificationSync); // "-"
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (4)), 0);

    // A preset saved now carries the mapping the window holds.
    w.saveFromPanel ("Mapped");
    // The state's child 12 carries the mapping: 0 for the unmapped action 4 and the default 6 for
    // action 5.
    EXPECT_EQ ((int) w.state().getChild (12).getProperty ("CCstates4"), 0);
    EXPECT_EQ ((int) w.state().getChild (12).getProperty ("CCstates5"), 6);
}

TEST (EditorMidi, AMessageOnAnotherChannelIsIgnoredUnderAChannelChoice)
{
    MidiWindow w;
    auto& channel = *w.editor->settingsPanelForPlugIn.midiCCComponent.channelComboBox;
    // Channel ids are channel + 1, with OMNI as id 1, so id 3 is channel 2.
    channel.setSelectedId (3, juce::sendNotificationSync); // channel 2
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::channelSelector), 3);

    const auto before = w.parameter (ParameterIds::smoother);
    // The value is chosen opposite to the smoother's current side, so a message that got through
    // would be visible.
    w.send (4, before > 0.5f ? 0 : 127, 1);
    EXPECT_EQ (w.parameter (ParameterIds::smoother), before);
    w.send (4, before > 0.5f ? 0 : 127, 2);
    EXPECT_NE (w.parameter (ParameterIds::smoother), before);
}
} // namespace
