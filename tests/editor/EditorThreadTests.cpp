// The window lives on the message thread while a host saves and restores the state on a thread of
// its own. Run under ThreadSanitizer these show that the two never touch the same data unguarded;
// in any build they show that the user's gestures still make one undo step each.

#include "EditorTestFixture.h"
#include "processor/StateKeys.h"
#include "ui/DesktopTestWindow.h"

#include <atomic>
#include <thread>

namespace
{
using ui_testing::DesktopTestWindow;

/** A host thread that saves and restores the state until told to stop. */
class HostStateThread
{
public:
    explicit HostStateThread (juce::AudioProcessor& p)
        : processor (p)
        , thread ([this] { run(); })
    {
    }

    ~HostStateThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> rounds { 0 };

private:
    void run()
    {
        while (running)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            processor.setStateInformation (block.getData(), (int) block.getSize());
            ++rounds;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** Drags a slider of the window from one end to the other, as a user would. */
void dragAcross (DesktopTestWindow& window, juce::Component& root, juce::Slider& slider, bool rightwards)
{
    const auto area = root.getLocalArea (&slider, slider.getLocalBounds()).toFloat();
    const float y = area.getCentreY();
    const float from = rightwards ? area.getX() + 2.0f : area.getRight() - 2.0f;
    const float to = rightwards ? area.getRight() - 2.0f : area.getX() + 2.0f;

    window.drag ({ { from, y }, { (from + to) * 0.5f, y }, { to, y } });
}

using EditorThreads = EditorFixture;

TEST_F (EditorThreads, GesturesOnAttachedControlsWhileAHostSavesAndRestores)
{
    DesktopTestWindow window (*editor);
    auto& slider = *editor->filterRangeSlider.slider;

    {
        HostStateThread host (processor);

        for (int i = 0; i < 30; ++i)
        {
            dragAcross (window, *editor, slider, i % 2 == 0);

            if (i % 5 == 4)
                editor->headerPanel.undoButton->triggerClick();

            DesktopTestWindow::pump (5);
        }

        host.stop();
        EXPECT_GT (host.rounds.load(), 10);
    }

    // With the host gone, a drag is still one undo step, and the window follows the undo.
    DesktopTestWindow::pump (50);
    // A parameter reaches the tree on the parameter state's timer, whenever that next runs; a save
    // writes it at once, so each gesture is saved before the next begins.
    juce::MemoryBlock block;
    dragAcross (window, *editor, slider, false);
    processor.getStateInformation (block);
    const float before = parameterValue (ParameterIds::filterRange);
    dragAcross (window, *editor, slider, true);
    processor.getStateInformation (block);
    ASSERT_GT (parameterValue (ParameterIds::filterRange), before);

    {
        const juce::ScopedLock lock (processor.getStateLock());
        processor.undoManager.undo();
    }

    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return slider.getValue() == (double) before; }, 500));
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::filterRange), before);
}

TEST_F (EditorThreads, TreeChangesOnAHostThreadReachTheWindowOnlyOnTheMessageThread)
{
    // A restore on a host thread changes the tree there; the window may hear of it, but only on
    // the message thread, and not after it is gone. The restored state holds a preset and a level
    // that the window does not show yet.
    juce::MemoryBlock block;
    {
        TorvaneAudioProcessor source;
        source.addPresetTree ("Restored");
        source.parameters.state.setProperty (StateKeys::fader (3), 0.25, nullptr);
        source.getStateInformation (block);
    }

    auto& list = editor->presetsPanel.presetRows.names;
    auto& fader = *editor->fadersTable.faders[3];
    ASSERT_TRUE (list.isEmpty());
    ASSERT_NE (fader.value, 0.25f);
    const auto restoreOnAHostThread = [&]
    { std::thread ([&] { processor.setStateInformation (block.getData(), (int) block.getSize()); }).join(); };

    restoreOnAHostThread();
    EXPECT_TRUE (list.isEmpty()) << "the host's thread read the list into the window";
    EXPECT_NE (fader.value, 0.25f) << "the host's thread moved a fader";
    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return list.size() == 1 && fader.value == 0.25f; }))
        << "the message thread hands the restore to the window";

    // Restored again, and the window closes with the hand-over still posted: the list it would
    // read goes with it, and a call that still reached it would touch freed memory (the sanitizer
    // builds report that). The next window reads the state once, on its own.
    for (int i = 0; i < 5; ++i)
        restoreOnAHostThread();

    close();
    testing_helpers::pumpMessages (150);
    EXPECT_EQ (processor.listeners.size(), 0);
    open();
    EXPECT_TRUE (
        testing_helpers::pumpUntil ([this] { return editor->presetsPanel.presetRows.names.size() == 1; }));
    testing_helpers::pumpMessages (60);
    EXPECT_EQ (editor->presetsPanel.presetRows.names, juce::StringArray ("Restored"));
    EXPECT_EQ (editor->fadersTable.faders[3]->value, 0.25f);
}

/** The study behind the window's own transactions: JUCE's attachments, given the processor's
    undo manager, open transactions on the message thread with no lock while a host's save flushes
    parameters through the same undo manager on its thread. Under ThreadSanitizer this reports a
    data race in juce::UndoManager (beginNewTransaction against perform and clearUndoHistory), so
    it is not part of the normal runs: --gtest_also_run_disabled_tests shows it. */
TEST (EditorThreadsStudy, DISABLED_JuceAttachmentsWithTheUndoManagerRaceAHostSave)
{
    TorvaneAudioProcessor processor;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setSize (300, 30);
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.parameters,
                                                                     ParameterIds::filterRange, slider);
    DesktopTestWindow window (slider);
    HostStateThread host (processor);

    for (int i = 0; i < 30; ++i)
    {
        dragAcross (window, slider, slider, i % 2 == 0);
        DesktopTestWindow::pump (5);
    }
}
} // namespace
