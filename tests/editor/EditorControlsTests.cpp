/*
 * Checks that the editor's controls and the processor's parameters keep each other in step, and
 * that the bypass, across, filter, direction and transport controls reach the sound. Fixtures
 * build a processor, then an editor on it, and pump the message loop so that posted notifications
 * land before anything is checked. Parameters are set the way a host sets them, through
 * testing_helpers::setParameter. SoundProbe calls processBlock directly with a running 10 kHz tone
 * and sorts the result into dry, wet or mixed. Closing a window destroys the editor first and then
 * waits for its deferred calls, so that no timer is left behind for the next test.
 */
#include "ProcessorTestFixture.h"
#include "TestHelpers.h"
#include "editor/TorvaneAudioProcessorEditor.h"
#include "ui/DesktopTestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using testing_helpers::pumpMessages;

//==============================================================================
/** What the processor does to a 10 kHz tone: passes it unchanged (dry), or filters it through the
    default low-pass at 3 kHz, which leaves well under a third of its level (wet). */
enum class Sound
{
    dry,
    wet,
    // Neither of the two: the tone changed, but channel 0 still keeps at least three tenths of its
    // RMS level.
    mixed
};

// Gives a name for failure messages, so that EXPECT_SOUND can print what it heard next to what it
// expected.
const char* nameOf (Sound s)
{
    return s == Sound::dry ? "dry" : s == Sound::wet ? "wet" : "mixed";
}

// Drives the processor itself with a stereo tone at 44.1 kHz in 512-sample blocks, with no host.
// sampleIndex carries over from call to call, so consecutive next() calls form one continuous
// signal. The probe prepares the processor when it is built, so it must exist before the first
// block is asked for.
class SoundProbe
{
public:
    explicit SoundProbe (TorvaneAudioProcessor& p)
        : processor (p)
    {
        // Prepared once, with the same size that every later block uses, so no block is ever
        // larger than the one announced here.
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Renders a few blocks, so that any crossfade and the cutoff's smoothing are over, and judges
        the last one against its input. */
    Sound next()
    {
        // After the loop, both buffers hold only the last block: input has the clean tone and
        // output has what the processor made of it.
        juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
        juce::MidiBuffer midi;

        // Only the fourth block is judged; the first three let changes settle. Each block is 512
        // samples (about 11.6 ms), so the judged block starts roughly 35 ms after the first.
        for (int block = 0; block < 4; ++block)
        {
            for (int i = 0; i < blockSize; ++i, ++sampleIndex)
            {
                // 10 kHz at 44.1 kHz gives about 4.41 samples per cycle. The phase comes from the
                // absolute sample index in double, so there is no seam at block or call
                // boundaries.
                const auto x = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 10000.0 *
                                                        sampleIndex / sampleRate);
                input.setSample (0, i, x);
                input.setSample (1, i, x);
            }

            // Processing works in place, so the clean input has to be copied first if it is to be
            // compared afterwards.
            output.makeCopyOf (input);
            processor.processBlock (output, midi);
        }

        // Takes the largest absolute sample difference over both channels, so a change on either
        // channel counts.
        float largestDifference = 0.0f;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                largestDifference = juce::jmax (largestDifference,
                                                std::abs (output.getSample (c, i) - input.getSample (c, i)));

        // A difference below a millionth counts as untouched. For example, a gain of 0.999999 on
        // the 0.5 tone differs by at most 5e-7 and is still called dry.
        if (largestDifference < 1.0e-6f)
            return Sound::dry;

        // Only channel 0 is weighed. The tone's RMS is 0.5/√2 ≈ 0.354, so wet means an output RMS
        // below about 0.106, which the default 3 kHz low-pass reaches on a 10 kHz tone.
        if (output.getRMSLevel (0, 0, blockSize) < 0.3f * input.getRMSLevel (0, 0, blockSize))
            return Sound::wet;

        return Sound::mixed;
    }

private:
    // Fixed, so that every test hears the same tone and the same block length.
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;

    TorvaneAudioProcessor& processor;
    // Kept in double, so that the phase stays exact over many calls; a float index would start
    // skipping samples past 2^24.
    double sampleIndex = 0.0;
};

// The do/while(false) wrapper makes the macro act as one statement, even after an unbraced if. It
// calls next() exactly once, so the value it reports is the value it checked.
#define EXPECT_SOUND(probe, expected)                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        const auto heard = (probe).next();                                                                   \
        EXPECT_EQ (heard, expected) << "heard " << nameOf (heard) << ", expected " << nameOf (expected);     \
    } while (false)

// Reads the normalised value and maps it back into the parameter's own range, so checks compare
// against values such as 12 or 64 rather than fractions.
float valueOf (TorvaneAudioProcessor& processor, const char* id)
{
    auto* parameter = processor.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// ASSERT_TRUE here returns only from this helper, not from the calling test; the failure still
// fails the test and names the id.
void set (TorvaneAudioProcessor& processor, const char* id, float value)
{
    ASSERT_TRUE (testing_helpers::setParameter (processor, id, value)) << id;
}

/** A processor with its window open. */
struct ControlsWindow : ::testing::Test
{
    // Each test starts with its window already built and its opening messages handled.
    ControlsWindow() { open(); }
    // Closing in the destructor also checks that the deferred calls ran, so a stuck timer fails
    // the test that left it behind.
    ~ControlsWindow() override { close(); }

    // Can be called again after close() to give the same processor a fresh window, as a host does
    // when it reopens a plug-in.
    void open()
    {
        // The editor is built on the fixture's processor, which outlives it on every path.
        editor = std::make_unique<TorvaneAudioProcessorEditor> (processor);
        // 60 ms lets what the new window posts while opening be handled before a test looks at it.
        pumpMessages (60);
    }

    // A closed window still has its loop reset pending for 50 ms: nothing is left behind.
    void close()
    {
        // The editor goes first, so that its deferred calls are the ones drained next.
        editor.reset();
        // The default 50 ms reach covers the loop reset above, and the call also handles what that
        // reset posts. It fails only if none of this happened within ten seconds.
        EXPECT_TRUE (testing_helpers::runDeferredCalls()) << "the window's deferred calls did not run";
    }

    /** The centre of a child, in the window's coordinates. */
    juce::Point<float> centreOf (juce::Component& child)
    {
        // Pointer calls on the test window take points in the editor's coordinates, so the child's
        // centre is converted from the child's own space into the editor's.
        return editor->getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
    }

    float parameter (const char* id) { return valueOf (processor, id); }

    // Declared before the editor, so it is constructed first and destroyed last.
    TorvaneAudioProcessor processor;
    std::unique_ptr<TorvaneAudioProcessorEditor> editor;
};

/** The same, for tests that show the window on the desktop and move the display's pointer. */
struct ControlsWindowOnDesktop : ControlsWindow
{
    /** A hand holds a button long enough for the screen to show it pressed; JUCE would otherwise
        flash the pressed state at the release and press the button a second time. */
    static void showPressed (ui_testing::DesktopTestWindow& window)
    {
        // Lets the press arrive and its repaint be requested.
        window.pump (20);
        // Paints now rather than whenever the peer would, so the pressed look is on screen before
        // the release.
        window.peer().performAnyPendingRepaintsNow();
        // Handles what the paint posted.
        window.pump (5);
    }

    /** Ends a press whose window has gone, so that the next press starts afresh. */
    static void releaseTheMouse()
    {
        // A throwaway component in a desktop window of its own gives the release somewhere to
        // land.
        juce::Component blank;
        blank.setSize (40, 40);
        ui_testing::DesktopTestWindow window (blank, { 1100, 900 });
        // Releases inside the 40 by 40 blank, which clears the held press.
        window.release ({ 20.0f, 20.0f });
    }
};

//==============================================================================
// The number before infinity: the two buttons step it by one inside 1 to 64.

TEST_F (ControlsWindowOnDesktop, DecAndIntStepTheNumberInsideItsRangeAndTheParameterFollows)
{
    // One step: the starting number, which button is clicked, and the number expected afterwards.
    struct Case
    {
        int from;
        bool increment;
        int expected;
    };

    // Covers both ends and the middle. Decrement from 1 and increment from 64 must stay put,
    // while, for example, 10 goes to 9 or 11.
    const Case cases[] = {
        { 1, false, 1 },  { 2, false, 1 },  { 10, false, 9 }, { 64, false, 63 },
        { 64, true, 64 }, { 63, true, 64 }, { 10, true, 11 }, { 1, true, 2 },
    };

    // A real desktop window, so the clicks travel the full mouse path rather than triggerClick.
    ui_testing::DesktopTestWindow window (*editor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.from) + (c.increment ? " int" : " dec"));
        // Sets the start through the parameter, as a host would, and pumps so the editor's number
        // follows.
        set (processor, ParameterIds::numbersBeforeInfinity, (float) c.from);
        pumpMessages (20);
        // Stops the loop on a wrong start, since every later check would mislead.
        ASSERT_EQ (editor->infiniteButtons.number, c.from);

        // Picks the button under test by reference, so the same click code serves both cases.
        auto& button = c.increment ? editor->intButton : editor->decButton;
        window.click (centreOf (button));
        pumpMessages (40); // the slider reports its new value asynchronously

        // Three views of the same number must agree: the editor's own count, its slider and the
        // parameter.
        EXPECT_EQ (editor->infiniteButtons.number, c.expected);
        EXPECT_EQ ((int) editor->infiniteButtons.slider->getValue(), c.expected);
        EXPECT_EQ ((int) parameter (ParameterIds::numbersBeforeInfinity), c.expected);
    }
}

// Needs no desktop window: the range is read off the slider, and the clicks use triggerClick.
TEST_F (ControlsWindow, TheNumberSliderTakesTheParameterRangeOneToSixtyFour)
{
    EXPECT_EQ (editor->infiniteButtons.slider->getMinimum(), 1.0);
    EXPECT_EQ (editor->infiniteButtons.slider->getMaximum(), 64.0);
    EXPECT_EQ (editor->infiniteButtons.slider->getInterval(), 1.0);

    // Forty clicks up from 40 stop at 64.
    set (processor, ParameterIds::numbersBeforeInfinity, 40.0f);

    // triggerClick posts its click as a message, so each one is pumped before the next. 40 + 40
    // would be 80, but the value stops at 64 after 24 clicks, and the other 16 leave it there.
    for (int i = 0; i < 40; ++i)
    {
        editor->intButton.triggerClick();
        pumpMessages (5);
    }

    pumpMessages (30);
    EXPECT_EQ (editor->infiniteButtons.number, 64);
    // Exact compare: the value is a whole number in range, so no rounding is involved.
    EXPECT_EQ (parameter (ParameterIds::numbersBeforeInfinity), 64.0f);
}

//==============================================================================
// Infinity switched on, however that happens, starts the count of loop passes again.

TEST_F (ControlsWindowOnDesktop, SwitchingInfinityOnResetsTheCounterWhoeverSwitchesIt)
{
    struct Case
    {
        const char* name;
        bool from;
        // Whatever turns the toggle on or off, given the fixture (for its editor and processor)
        // and the desktop window for pointer moves.
        std::function<void (ControlsWindowOnDesktop&, ui_testing::DesktopTestWindow&)> act;
        bool expectedOn;
        // Whether infinityCounter should go back to 0 from the marker value set before the action.
        bool counterReset;
    };

    // Reaches the toggle through the editor each time, so it always finds the current editor's
    // toggle.
    const auto toggleOf = [] (ControlsWindowOnDesktop& t) -> juce::Button&
    { return *t.editor->infiniteButtons.infinityToggle; };

    // Three routes switch it on, and each must reset the counter. Switching off by click still
    // resets it, as the case's comment says; switching off by automation must leave the counter
    // alone.
    const Case cases[] = {
        { "a click", false, [&] (auto& t, auto& window) { window.click (t.centreOf (toggleOf (t))); }, true,
          true },
        { "host automation through the attachment", false,
          [] (auto& t, auto&) { set (t.processor, ParameterIds::infinityButton, 1.0f); }, true, true },
        { "a controller action setting the toggle", false,
          [&] (auto& t, auto&) { toggleOf (t).setToggleState (true, juce::sendNotification); }, true, true },
        // The pointer over the toggle while it is still on changes its mouse state, which counts too.
        { "a click switching it off", true,
          [&] (auto& t, auto& window) { window.click (t.centreOf (toggleOf (t))); }, false, true },
        { "automation switching it off", true,
          [] (auto& t, auto&) { set (t.processor, ParameterIds::infinityButton, 0.0f); }, false, false },
    };

    ui_testing::DesktopTestWindow window (*editor);
    // A point outside the toggle, where the pointer waits between cases so that one case's hover
    // does not leak into the next.
    const juce::Point<float> away { 5.0f, 400.0f };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        window.moveTo (away);
        // Puts the toggle in its starting state through the parameter.
        set (processor, ParameterIds::infinityButton, c.from ? 1.0f : 0.0f);
        pumpMessages (20);
        ASSERT_EQ (toggleOf (*this).getToggleState(), c.from);

        // 17 marks the counter, so that any reset shows up as 0.
        processor.infinityCounter = 17;
        c.act (*this, window);
        pumpMessages (30);

        EXPECT_EQ (toggleOf (*this).getToggleState(), c.expectedOn);
        EXPECT_EQ (parameter (ParameterIds::infinityButton), c.expectedOn ? 1.0f : 0.0f);
        // load() reads the atomic counter.
        EXPECT_EQ (processor.infinityCounter.load(), c.counterReset ? 0 : 17);
    }
}

//==============================================================================
// The bypass switch's parameter decides the sound; the across button inverts it while held.

TEST_F (ControlsWindowOnDesktop, HoldingAcrossInvertsTheSoundUntilReleasedAndTheParameterStays)
{
    struct Case
    {
        const char* name;
        bool switchOn;
        bool releaseOutside;
    };

    // Every pairing of switch state and where the release happens.
    const Case cases[] = {
        { "switch on, released over the button", true, false },
        { "switch off, released over the button", false, false },
        { "switch on, released outside", true, true },
        { "switch off, released outside", false, true },
    };

    // Built before the window, so the processor is prepared before any control is touched.
    SoundProbe probe (processor);
    ui_testing::DesktopTestWindow window (*editor);
    auto& across = *editor->bypassButtons.acrossButton;
    const juce::Point<float> outside { 5.0f, 400.0f };
    // A switch parameter of 1 runs the effect, which the probe hears as wet; 0 is dry.
    const auto onSound = [] (bool on) { return on ? Sound::wet : Sound::dry; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts each case with the pointer away from the button, so the press begins from a clean
        // hover state.
        window.moveTo (outside);
        set (processor, ParameterIds::byPassButton, c.switchOn ? 1.0f : 0.0f);
        pumpMessages (20);
        ASSERT_EQ (editor->bypassButtons.switchButton->getToggleState(), c.switchOn);
        // Before any press, the switch alone decides the sound.
        EXPECT_SOUND (probe, onSound (c.switchOn));

        window.moveTo (centreOf (across));
        // Moving first, then pressing, follows a real hand: hover, then button down.
        window.press (centreOf (across));
        showPressed (window);

        // While held, effectEnabled is the opposite of the switch.
        EXPECT_EQ (processor.effectEnabled.load(), !c.switchOn);
        EXPECT_SOUND (probe, onSound (!c.switchOn));
        EXPECT_SOUND (probe, onSound (!c.switchOn)); // held: every block stays inverted

        if (c.releaseOutside)
        {
            // Dragging off a held button must neither release it nor restore the sound.
            window.dragTo (outside);
            EXPECT_SOUND (probe, onSound (!c.switchOn)); // leaving while held changes nothing
            window.release (outside);
        }
        else
        {
            window.release (centreOf (across));
        }

        pumpMessages (20);
        // After the release, effectEnabled and the sound fall back to the switch.
        EXPECT_EQ (processor.effectEnabled.load(), c.switchOn);
        EXPECT_SOUND (probe, onSound (c.switchOn));
        // The parameter never moved, so the host records nothing for the hold.
        EXPECT_EQ (parameter (ParameterIds::byPassButton), c.switchOn ? 1.0f : 0.0f);
        EXPECT_EQ (editor->bypassButtons.switchButton->getToggleState(), c.switchOn);
    }
}

TEST_F (ControlsWindowOnDesktop, APressRightAfterTheSwitchMovedStillInvertsTheNextBlock)
{
    // A host that has stopped calling processBlock sees the switch move and the across press
    // before its next block; the press came last, and it is what the block must hear.
    SoundProbe probe (processor);
    ui_testing::DesktopTestWindow window (*editor);
    auto& across = *editor->bypassButtons.acrossButton;

    for (bool switchOn : { false, true })
    {
        SCOPED_TRACE (switchOn ? "switch on" : "switch off");
        // Unlike the test above, this one does not pump between setting the switch and pressing,
        // so the press follows the switch's change directly.
        set (processor, ParameterIds::byPassButton, switchOn ? 1.0f : 0.0f);
        window.moveTo (centreOf (across));
        window.press (centreOf (across));
        showPressed (window);
        // Switch on plus a held across button gives dry; switch off gives wet.
        EXPECT_SOUND (probe, switchOn ? Sound::dry : Sound::wet);
        window.release (centreOf (across));
        EXPECT_SOUND (probe, switchOn ? Sound::wet : Sound::dry);
    }
}

TEST_F (ControlsWindowOnDesktop, ClickingTheSwitchChangesTheParameterAndTheSound)
{
    SoundProbe probe (processor);
    ui_testing::DesktopTestWindow window (*editor);
    auto& switchButton = *editor->bypassButtons.switchButton;

    // The default switch state is on, so the first click switches it off.
    EXPECT_SOUND (probe, Sound::wet);

    for (bool expectedOn : { false, true, false })
    {
        SCOPED_TRACE (expectedOn ? "switched on" : "switched off");
        // Each click flips it: off, on, off.
        window.click (centreOf (switchButton));
        pumpMessages (20);
        EXPECT_EQ (switchButton.getToggleState(), expectedOn);
        EXPECT_EQ (parameter (ParameterIds::byPassButton), expectedOn ? 1.0f : 0.0f);
        EXPECT_SOUND (probe, expectedOn ? Sound::wet : Sound::dry);
    }
}

// No editor at all: the parameter alone has to decide the sound.
TEST (EditorBypassWithoutWindow, AutomationOfTheSwitchDecidesTheNextBlock)
{
    TorvaneAudioProcessor processor;
    SoundProbe probe (processor);

    EXPECT_SOUND (probe, Sound::wet);

    // Includes a repeated 0, so setting an unchanged value must keep the sound as it is.
    for (float value : { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f })
    {
        SCOPED_TRACE (value);
        set (processor, ParameterIds::byPassButton, value);
        // Anything above a half counts as on; the values used are only 0 and 1.
        EXPECT_SOUND (probe, value > 0.5f ? Sound::wet : Sound::dry);
    }
}

TEST (EditorBypassWithoutWindow, ARestoredStateDecidesTheSound)
{
    // Two saved states that differ only in the switch, both taken from a processor that is gone
    // before they are used.
    juce::MemoryBlock off, on;
    {
        TorvaneAudioProcessor source;
        set (source, ParameterIds::byPassButton, 0.0f);
        source.getStateInformation (off);
        set (source, ParameterIds::byPassButton, 1.0f);
        source.getStateInformation (on);
    }

    TorvaneAudioProcessor processor;
    SoundProbe probe (processor);
    EXPECT_SOUND (probe, Sound::wet);

    // Restored into a processor that is already playing.
    processor.setStateInformation (off.getData(), (int) off.getSize());
    // The parameter takes the saved value before the next block.
    EXPECT_EQ (valueOf (processor, ParameterIds::byPassButton), 0.0f);
    EXPECT_SOUND (probe, Sound::dry);

    processor.setStateInformation (on.getData(), (int) on.getSize());
    EXPECT_SOUND (probe, Sound::wet);

    // Restored before the first block of a stream, as a host loads a project.
    TorvaneAudioProcessor loaded;
    loaded.setStateInformation (off.getData(), (int) off.getSize());
    SoundProbe loadedProbe (loaded);
    EXPECT_SOUND (loadedProbe, Sound::dry);
    pumpMessages (150); // the restore's deferred notification finds no window
}

TEST (EditorBypassOpening, AWindowOpenedWithTheSwitchOffShowsItOffAndTheSoundIsDry)
{
    TorvaneAudioProcessor processor;
    set (processor, ParameterIds::byPassButton, 0.0f);

    // Whatever an earlier window left in the processor, the parameter decides.
    processor.effectEnabled = true;

    TorvaneAudioProcessorEditor editor (processor);
    pumpMessages (30);
    EXPECT_FALSE (editor.bypassButtons.switchButton->getToggleState());

    SoundProbe probe (processor);
    EXPECT_SOUND (probe, Sound::dry);
    // The editor set effectEnabled from the parameter, not from what was left in it.
    EXPECT_EQ (processor.effectEnabled.load(), false);
}

TEST (EditorBypassOpening, AWindowOpenedWithTheSwitchOnSwitchesItOnAndEnablesTheEffect)
{
    TorvaneAudioProcessor processor;
    // On is the default, so nothing needs setting first.
    ASSERT_EQ (valueOf (processor, ParameterIds::byPassButton), 1.0f);
    // Stale in the other direction from the previous test.
    processor.effectEnabled = false;

    TorvaneAudioProcessorEditor editor (processor);
    // Checked straight after construction, without pumping, so the editor sets the state while it
    // is being built.
    EXPECT_TRUE (editor.bypassButtons.switchButton->getToggleState());
    EXPECT_TRUE (processor.effectEnabled.load());

    SoundProbe probe (processor);
    EXPECT_SOUND (probe, Sound::wet);
    // Pumps before the editor goes out of scope, as the fixture's open() does.
    pumpMessages (60);
}

TEST_F (ControlsWindowOnDesktop, AWindowClosedWhileAcrossIsHeldLeavesTheSwitchInCharge)
{
    SoundProbe probe (processor);
    const auto onSound = [] (bool on) { return on ? Sound::wet : Sound::dry; };

    for (bool switchOn : { true, false })
    {
        SCOPED_TRACE (switchOn ? "switch on" : "switch off");
        set (processor, ParameterIds::byPassButton, switchOn ? 1.0f : 0.0f);
        pumpMessages (20);
        {
            // The window lives only in this block, so it is gone while the button is still down.
            ui_testing::DesktopTestWindow window (*editor);
            auto& across = *editor->bypassButtons.acrossButton;
            window.moveTo (centreOf (across));
            window.press (centreOf (across));
            showPressed (window);
            // The press registered and the button is still held.
            EXPECT_EQ (across.getState(), juce::Button::buttonDown);
            EXPECT_EQ (editor->bypassButtons.switchButton->getToggleState(), switchOn);
            EXPECT_SOUND (probe, onSound (!switchOn));
        }

        // The host closes the window before the button comes up: nothing holds the button any more.
        close();
        // Ends the press left over from the destroyed window, so the next case's press starts
        // fresh.
        releaseTheMouse();
        // With nothing holding across, the switch decides again, and its parameter never moved.
        EXPECT_SOUND (probe, onSound (switchOn));
        EXPECT_EQ (valueOf (processor, ParameterIds::byPassButton), switchOn ? 1.0f : 0.0f);

        // A new window shows the switch as it is, and the sound agrees.
        open();
        EXPECT_EQ (editor->bypassButtons.switchButton->getToggleState(), switchOn);
        EXPECT_SOUND (probe, onSound (switchOn));
    }
}

//==============================================================================
// Each attached control drives its parameter, and the parameter moves the control.

struct AttachedControl
{
    const char* parameterId;
    std::function<juce::Slider&(TorvaneAudioProcessorEditor&)> slider;
    // Values in the parameter's own range. One is set on the slider, the other by the host, and
    // each must arrive on the other side.
    float fromControl, fromHost;
};

TEST (EditorControlsOpening, OpeningTheWindowMovesNoParameter)
{
    // A host records every change the plug-in reports; a window that merely opens must report
    // none, nor change what the sound follows.
    for (bool alreadyMoved : { false, true })
    {
        SCOPED_TRACE (alreadyMoved ? "parameters away from their defaults" : "defaults");
        TorvaneAudioProcessor processor;

        // collapse is left at its default; every other parameter is moved.
        if (alreadyMoved)
            for (const auto* id : ParameterIds::all)
                if (juce::String (id) != ParameterIds::collapse)
                {
                    auto* p = processor.parameters.getParameter (id);
                    // Moves each value to the other side of the middle. For example, a value at 1
                    // becomes 0.25, and one at 0 becomes 0.75.
                    p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.25f : 0.75f);
                }

        // Normalised values, compared exactly afterwards, since any report to the host would alter
        // them.
        std::map<std::string, float> before;

        for (const auto* id : ParameterIds::all)
            before[id] = processor.parameters.getParameter (id)->getValue();

        {
            TorvaneAudioProcessorEditor editor (processor);
            // 200 ms covers the window's opening timers and posted messages.
            pumpMessages (200);

            for (const auto* id : ParameterIds::all)
                EXPECT_EQ (processor.parameters.getParameter (id)->getValue(), before[id]) << id;
        }

        // Handles what the destroyed editor left before the next round builds another.
        pumpMessages (20);
    }
}

TEST_F (ControlsWindow, EachSliderDrivesItsParameterAndFollowsIt)
{
    // Each entry names the parameter, how to reach its slider, and the two values to move it to.
    const AttachedControl controls[] = {
        { ParameterIds::typeOfFilter, [] (auto& e) -> juce::Slider& { return *e.typeOfFilterButton.slider; },
          0.0f, 1.0f },
        { ParameterIds::filterRange, [] (auto& e) -> juce::Slider& { return *e.filterRangeSlider.slider; },
          0.25f, 0.8f },
        { ParameterIds::resonance, [] (auto& e) -> juce::Slider& { return *e.resonanceSlider.slider; }, 0.0f,
          1.0f },
        { ParameterIds::smoother, [] (auto& e) -> juce::Slider& { return *e.smootherSlider.slider; }, 0.9f,
          0.1f },
        { ParameterIds::dryWet, [] (auto& e) -> juce::Slider& { return *e.dryWetSlider.slider; }, 0.3f,
          0.65f },
        { ParameterIds::numbersBeforeInfinity,
          [] (auto& e) -> juce::Slider& { return *e.infiniteButtons.slider; }, 12.0f, 50.0f },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.parameterId);
        auto& slider = c.slider (*editor);
        auto* p = processor.parameters.getParameter (c.parameterId);

        // The control starts where the parameter is, in the parameter's range.
        EXPECT_EQ (slider.getValue(), p->convertFrom0to1 (p->getValue()));
        EXPECT_EQ (slider.getMinimum(), p->convertFrom0to1 (0.0f));
        EXPECT_EQ (slider.getMaximum(), p->convertFrom0to1 (1.0f));

        // sendNotificationSync updates the parameter before the next line reads it.
        slider.setValue (c.fromControl, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (parameter (c.parameterId), c.fromControl);

        set (processor, c.parameterId, c.fromHost);
        // Host changes reach the slider by message, hence the pump.
        pumpMessages (20);
        // EXPECT_FLOAT_EQ allows for the tiny round-trip error of the 0 to 1 conversion.
        EXPECT_FLOAT_EQ ((float) slider.getValue(), c.fromHost);
    }
}

TEST_F (ControlsWindow, TheFilterTypeButtonsAndTheParameterSelectEachOther)
{
    auto& type = editor->typeOfFilterButton;
    // Ordered by parameter value: 0 is high-pass, 1 band-pass, 2 low-pass.
    juce::Button* buttons[] = { type.hpButton.get(), type.bpButton.get(), type.lpButton.get() };

    EXPECT_TRUE (type.lpButton->getToggleState()) << "the default type is low-pass";

    // Host side: each value selects its button and only that one.
    for (int value : { 0, 1, 2, 0 })
    {
        SCOPED_TRACE ("parameter " + std::to_string (value));
        set (processor, ParameterIds::typeOfFilter, (float) value);
        pumpMessages (20);

        // Exactly one button is on: the one whose index equals the value.
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (buttons[b]->getToggleState(), b == value) << "button " << b;
    }

    // Window side: a click on a button sets the parameter.
    for (int b : { 1, 2, 0 })
    {
        // The order 1, 2, 0 starts from 0, left by the host loop, so every click changes the
        // value.
        SCOPED_TRACE ("button " + std::to_string (b));
        buttons[b]->triggerClick();
        pumpMessages (30);
        EXPECT_EQ ((int) parameter (ParameterIds::typeOfFilter), b);
    }
}

/** What a host hears from one parameter: gestures and value changes, in order. */
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    explicit GestureRecorder (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }

    ~GestureRecorder() override { parameter.removeListener (this); }

    // Value changes are recorded as the listener receives them, in order with the gestures.
    void parameterValueChanged (int, float) override { events.push_back ("value"); }
    void parameterGestureChanged (int, bool starting) override
    {
        // Begin and end are recorded separately, so their order around the value can be checked.
        events.push_back (starting ? "begin" : "end");
    }

    juce::AudioProcessorParameter& parameter;
    std::vector<std::string> events;
};

TEST_F (ControlsWindow, AClickThatStepsASliderReachesTheHostAsOneGesture)
{
    struct Case
    {
        const char* name;
        const char* parameterId;
        std::function<juce::Button&(TorvaneAudioProcessorEditor&)> button;
        float from, to;
    };

    // From and to are in the parameter's own range. For example, high-pass takes the filter type
    // from 2 to 0.
    const Case cases[] = {
        { "int", ParameterIds::numbersBeforeInfinity, [] (auto& e) -> juce::Button& { return e.intButton; },
          10, 11 },
        { "dec", ParameterIds::numbersBeforeInfinity, [] (auto& e) -> juce::Button& { return e.decButton; },
          10, 9 },
        { "high-pass", ParameterIds::typeOfFilter,
          [] (auto& e) -> juce::Button& { return *e.typeOfFilterButton.hpButton; }, 2, 0 },
        { "band-pass", ParameterIds::typeOfFilter,
          [] (auto& e) -> juce::Button& { return *e.typeOfFilterButton.bpButton; }, 0, 1 },
        { "low-pass", ParameterIds::typeOfFilter,
          [] (auto& e) -> juce::Button& { return *e.typeOfFilterButton.lpButton; }, 1, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (processor, c.parameterId, c.from);
        pumpMessages (20);

        // Copied out, so the recorder detaches at the end of the block, before the checks and the
        // next case.
        std::vector<std::string> events;
        {
            GestureRecorder recorder (*processor.parameters.getParameter (c.parameterId));
            c.button (*editor).triggerClick();
            pumpMessages (30);
            events = recorder.events;
        }

        // Exactly one gesture around exactly one value change, with nothing repeated.
        EXPECT_EQ (events, (std::vector<std::string> { "begin", "value", "end" }));
        EXPECT_EQ (parameter (c.parameterId), c.to);
    }

    // A click that changes nothing tells the host nothing.
    set (processor, ParameterIds::typeOfFilter, 2.0f);
    pumpMessages (20);
    GestureRecorder recorder (*processor.parameters.getParameter (ParameterIds::typeOfFilter));
    editor->typeOfFilterButton.lpButton->triggerClick();
    pumpMessages (30);
    // Not even a begin and end pair with no value between them.
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (ControlsWindowOnDesktop, AClickOnADirectionIsOneGestureAndOneUndoStep)
{
    struct Case
    {
        const char* name;
        std::function<juce::Button&(TorvaneAudioProcessorEditor&)> button;
        float from, to;
    };

    // Each click moves to a different value: 0 to 1, 1 to 2, 2 to 0.
    const Case cases[] = {
        { "ping-pong", [] (auto& e) -> juce::Button& { return *e.directionButtons.pingPongButton; }, 0, 1 },
        { "backward", [] (auto& e) -> juce::Button& { return *e.directionButtons.backwardButton; }, 1, 2 },
        { "forward", [] (auto& e) -> juce::Button& { return *e.directionButtons.forwardButton; }, 2, 0 },
    };

    ui_testing::DesktopTestWindow window (*editor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (processor, ParameterIds::direction, c.from);

        // JUCE copies parameter values into the tree on a timer; the host's value must be there
        // before the click, or it would join the click's undo step.
        const auto stored = processor.parameters.state.getChildWithProperty ("id", ParameterIds::direction);
        // Waits up to two seconds for the tree to show the host's value.
        ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return (float) stored["value"] == c.from; }));

        std::vector<std::string> events;
        {
            GestureRecorder recorder (*processor.parameters.getParameter (ParameterIds::direction));
            window.click (centreOf (c.button (*editor)));
            pumpMessages (30);
            events = recorder.events;
        }

        // A real pointer click gives the same single gesture that triggerClick gives.
        EXPECT_EQ (events, (std::vector<std::string> { "begin", "value", "end" }));
        EXPECT_EQ (parameter (ParameterIds::direction), c.to);
    }

    // The last click is an undo step of its own: one undo goes back to backward only.
    const auto stored = processor.parameters.state.getChildWithProperty ("id", ParameterIds::direction);
    // The forward click must already be in the tree before undo, or undo would find nothing new.
    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return (float) stored["value"] == 0.0f; }));
    editor->headerPanel.undoButton->triggerClick();
    pumpMessages (30);
    // 2 is backward's value, left by the previous click, so the undo took back only the last step.
    EXPECT_EQ (parameter (ParameterIds::direction), 2.0f);
}

TEST_F (ControlsWindow, EachToggleDrivesItsParameterAndFollowsIt)
{
    struct Toggle
    {
        const char* parameterId;
        std::function<juce::Button&(TorvaneAudioProcessorEditor&)> button;
    };

    const Toggle toggles[] = {
        { ParameterIds::byPassButton,
          [] (auto& e) -> juce::Button& { return *e.bypassButtons.switchButton; } },
        { ParameterIds::infinityButton,
          [] (auto& e) -> juce::Button& { return *e.infiniteButtons.infinityToggle; } },
    };

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.parameterId);
        auto& button = t.button (*editor);

        for (bool on : { true, false, true })
        {
            // Sync, so the parameter follows before the check.
            button.setToggleState (on, juce::sendNotificationSync);
            EXPECT_EQ (parameter (t.parameterId), on ? 1.0f : 0.0f);

            // The host sets the opposite value, and the button must flip to match.
            set (processor, t.parameterId, on ? 0.0f : 1.0f);
            pumpMessages (20);
            EXPECT_EQ (button.getToggleState(), !on);
        }
    }
}

//==============================================================================
// The transport belongs to the standalone program.

struct StandaloneControlsWindow : ::testing::Test
{
    // The processor is made in the body, after standalone is constructed as a member, so it is
    // built while standalone exists.
    StandaloneControlsWindow()
    {
        processor = std::make_unique<TorvaneAudioProcessor>();
        // Preparing starts the clock's timer, as the existing note says; the transport tests rely
        // on that timer.
        processor->prepareToPlay (44100.0, 512); // starts the clock's timer in the program
        editor = std::make_unique<TorvaneAudioProcessorEditor> (*processor);
        pumpMessages (60);
    }

    ~StandaloneControlsWindow() override
    {
        // The editor goes before the processor it points to.
        editor.reset();
        // Both go explicitly here, so they are gone before the standalone member is destroyed
        // after this body.
        processor.reset();
        EXPECT_TRUE (testing_helpers::runDeferredCalls()) << "the window's deferred calls did not run";
    }

    StandaloneScope standalone;
    std::unique_ptr<TorvaneAudioProcessor> processor;
    std::unique_ptr<TorvaneAudioProcessorEditor> editor;
};

TEST_F (StandaloneControlsWindow, PlayStopShowsItsStateAndStartsAndStopsTheSequence)
{
    auto& button = editor->playStopButton;
    auto& label = editor->playLabel;
    auto& clock = processor->standaloneClock;

    EXPECT_EQ (button.getParentComponent(), editor.get());
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (label.getParentComponent(), editor.get());
    EXPECT_EQ (label.getText(), "Play");
    EXPECT_FALSE (clock.running);
    // The timer runs even while stopped, so a frozen step shows that the clock ignores ticks, not
    // that it has no timer.
    ASSERT_TRUE (clock.isTimerRunning());

    // Pumps for the given time, then returns the sequence's step at that moment.
    const auto stepAfter = [this] (int ms)
    {
        pumpMessages (ms);
        return processor->currentStep.load();
    };

    // Stopped: the clock ticks but the sequence stays where it is.
    const auto stopped = stepAfter (0);
    // 300 ms is more than two steps at 125 ms, yet nothing moved.
    EXPECT_EQ (stepAfter (300), stopped);

    // The posted click needs a short pump before the state is checked.
    button.triggerClick();
    pumpMessages (10);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (label.getText(), "Stop");
    EXPECT_TRUE (clock.running);

    // 1/16 at 120 bpm: a step every 125 ms; a slow machine gets longer.
    const auto moves = [this] (int from)
    { return testing_helpers::pumpUntil ([this, from] { return processor->currentStep.load() != from; }); };
    EXPECT_TRUE (moves (stopped));
    const auto first = processor->currentStep.load();
    // A second move shows that the sequence keeps running, not just that it jumped once.
    EXPECT_TRUE (moves (first));

    button.triggerClick();
    pumpMessages (10);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (label.getText(), "Play");
    EXPECT_FALSE (clock.running);

    const auto frozen = stepAfter (0);
    EXPECT_EQ (stepAfter (300), frozen);
}

TEST_F (StandaloneControlsWindow, ATempoEnteredInThePanelSetsTheSliderTheClockAndTheHeaderText)
{
    struct Case
    {
        const char* typed;
        double slider;
        int intervalMs;
        const char* text;
    };

    // The expected intervals equal 6000 divided by the tempo, with the fraction dropped. For
    // example, 6000 / 140 = 42.86 gives 42, and 6000 / 10 gives 600.
    const Case cases[] = {
        { "140", 140.0, 42, "140" }, { "90", 90.0, 66, "90" },    { "600", 600.0, 10, "600" },
        { "10", 10.0, 600, "10" },   { "120", 120.0, 50, "120" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // false: no change notification for the text itself; only the set button acts.
        editor->tempoPanel.tempoEditor->setText (c.typed, false);
        editor->tempoPanel.setButton->triggerClick();
        // The click and the slider's change are both posted.
        testing_helpers::pumpUntil (
            [&] { return editor->headerPanel.tempoLabelButton->getButtonText() == c.text; });

        // Read after the header text has changed, which happens once both posted messages have
        // been handled.
        EXPECT_EQ (editor->headerPanel.tempoSlider->getValue(), c.slider);
        EXPECT_EQ (processor->standaloneClock.getTimerInterval(), c.intervalMs);
        EXPECT_EQ (editor->headerPanel.tempoLabelButton->getButtonText(), c.text);
    }
}

TEST_F (StandaloneControlsWindow, StereoMonoReachesTheProcessorAndTheSound)
{
    auto& stereoMono = *editor->headerPanel.stereoMonoButton;
    // Dry/wet goes to 0 because the check below compares a sample with == against the exact input
    // value.
    set (*processor, ParameterIds::dryWet, 0.0f);

    const auto secondChannelCopiesFirst = [this]
    {
        juce::AudioBuffer<float> buffer (2, 512);

        for (int i = 0; i < 512; ++i)
        {
            buffer.setSample (0, i, 0.25f);
            buffer.setSample (1, i, -0.5f);
        }

        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        // In mono, channel 1 is replaced by channel 0, so sample 100 reads 0.25 instead of -0.5.
        return buffer.getSample (1, 100) == 0.25f;
    };

    // The default is stereo, so the channels stay apart.
    EXPECT_TRUE (processor->stereoInput.load());
    EXPECT_FALSE (secondChannelCopiesFirst());

    for (bool expectStereo : { false, true, false })
    {
        SCOPED_TRACE (expectStereo ? "STEREO" : "MONO");
        // Each click flips the mode: mono, stereo, mono.
        stereoMono.triggerClick();
        pumpMessages (20);
        EXPECT_EQ (processor->stereoInput.load(), expectStereo);
        EXPECT_EQ (secondChannelCopiesFirst(), !expectStereo);
    }
}

TEST_F (ControlsWindow, InThePluginsThereIsNoTransport)
{
    // The test binary is not a standalone app, so the editor takes the plug-in layout.
    ASSERT_FALSE (juce::JUCEApplicationBase::isStandaloneApp());

    // Neither transport control was added to the editor.
    EXPECT_EQ (editor->playStopButton.getParentComponent(), nullptr);
    EXPECT_EQ (editor->playLabel.getParentComponent(), nullptr);
    EXPECT_FALSE (editor->playStopButton.isShowing());
    EXPECT_FALSE (editor->playLabel.isShowing());
    // The tempo slider has no handler, so moving it changes no clock.
    EXPECT_FALSE ((bool) editor->headerPanel.tempoSlider->onValueChange);
    EXPECT_EQ (editor->headerPanel.stereoMonoButton, nullptr);

    // The header shows the host's tempo, and nothing starts a clock.
    processor.bpm = 97.0;
    // Calls the callback directly instead of waiting for the timer, so the header refreshes from
    // bpm at once.
    editor->timerCallback();
    EXPECT_EQ (editor->headerPanel.tempoLabelButton->getButtonText(), "97");
    // Showing the host's tempo must not start the standalone clock.
    EXPECT_FALSE (processor.standaloneClock.isTimerRunning());
}
} // namespace
