// The standalone program's window at work, end to end: real pointer gestures on the window that
// the program shows (holder, main window and editor, on the Xvfb desktop), then after each one
// the state tree, a block rendered through the holder's audio callback, the "filterState" the
// settings file holds after quitting, and a restart from that file.

#include "ProcessorTestFixture.h"
#include "StandaloneTestHelpers.h"
#include "TestHelpers.h"
#include "XErrorTolerance.h"
#include "editor/TorvaneAudioProcessorEditor.h"
#include "processor/StateKeys.h"
#include "ui/DesktopTestWindow.h"
#include "ui/XPointerEvents.h"

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

using namespace standalone_testing;

namespace
{
using Window = juce::OZStandaloneFilterWindow;
using Editor = TorvaneAudioProcessorEditor;
using Point = juce::Point<int>;
constexpr int numSteps = StateKeys::numSteps;

//==============================================================================
/** What the sequence holds: in the state tree, or as the window's controls show it. */
struct Sequence
{
    std::array<double, numSteps> levels {};
    std::array<bool, numSteps> locks {}, dots {};
    int loopMin = 0, loopMax = 32, length = 32;

    static Sequence fromTree (const juce::ValueTree& state, int length)
    {
        Sequence s;

        for (int i = 0; i < numSteps; ++i)
        {
            s.levels[(size_t) i] = state.getProperty (StateKeys::fader (i));
            s.locks[(size_t) i] = state.getProperty (StateKeys::lock (i));
            s.dots[(size_t) i] = state.getProperty (StateKeys::dots (i));
        }

        s.loopMin = state.getProperty (StateKeys::loopRangeMin);
        s.loopMax = state.getProperty (StateKeys::loopRangeMax);
        s.length = length;
        return s;
    }

    static Sequence fromControls (const Editor& editor)
    {
        Sequence s;

        for (size_t i = 0; i < (size_t) numSteps; ++i)
        {
            s.levels[i] = (double) editor.fadersTable.faders[i]->value;
            s.locks[i] = editor.fadersTable.faders[i]->locked;
            s.dots[i] = editor.dotsComponent.dots[i]->muted;
        }

        s.loopMin = (int) editor.loopRangeSlider.slider->getMinValue();
        s.loopMax = (int) editor.loopRangeSlider.slider->getMaxValue();
        s.length = (int) editor.sequenceLengthControl.slider->getValue();
        return s;
    }

    /** Every step takes what step (i + offset) mod 64 held. */
    Sequence rotated (int offset) const
    {
        auto s = *this;

        for (int i = 0; i < numSteps; ++i)
        {
            const auto from = (size_t) ((i + offset + numSteps) % numSteps);
            s.levels[(size_t) i] = levels[from];
            s.locks[(size_t) i] = locks[from];
            s.dots[(size_t) i] = dots[from];
        }

        return s;
    }

    /** The differences, one per line; empty when the two agree. */
    std::string differencesFrom (const Sequence& expected) const
    {
        std::ostringstream out;

        for (size_t i = 0; i < (size_t) numSteps; ++i)
        {
            // The controls hold levels as floats; the saved text keeps a float exactly.
            if ((float) levels[i] != (float) expected.levels[i])
                out << "level " << i << " is " << levels[i] << ", expected " << expected.levels[i] << "\n";

            if (locks[i] != expected.locks[i])
                out << "lock " << i << " is " << locks[i] << ", expected " << expected.locks[i] << "\n";

            if (dots[i] != expected.dots[i])
                out << "dot " << i << " is " << dots[i] << ", expected " << expected.dots[i] << "\n";
        }

        if (loopMin != expected.loopMin || loopMax != expected.loopMax)
            out << "loop is " << loopMin << ".." << loopMax << ", expected " << expected.loopMin << ".."
                << expected.loopMax << "\n";

        if (length != expected.length)
            out << "length is " << length << ", expected " << expected.length << "\n";

        return out.str();
    }
};

//==============================================================================
/** Real pointer gestures on a window that is already on the desktop: the X pointer is warped to
    each position first (the faders and dots ask the desktop where it is), then the event enters
    through the window's peer, as one from the X server would. Positions are given in the
    coordinates of the component they aim at. */
class WindowPointer
{
public:
    explicit WindowPointer (juce::Component& windowOnDesktop)
        : window (windowOnDesktop)
    {
        ui_testing::stopServerPointerEvents (peer());
    }

    void press (juce::Component& target, Point p)
    {
        send (target, p, juce::ModifierKeys::leftButtonModifier);
    }
    void dragTo (juce::Component& target, Point p)
    {
        send (target, p, juce::ModifierKeys::leftButtonModifier);
    }
    void release (juce::Component& target, Point p) { send (target, p, 0); }

    void drag (juce::Component& target, const std::vector<Point>& path)
    {
        press (target, path.front());

        for (size_t i = 1; i < path.size(); ++i)
            dragTo (target, path[i]);

        release (target, path.back());
    }

    void click (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre();
        send (target, centre, 0);
        press (target, centre);
        release (target, centre);
    }

private:
    juce::ComponentPeer& peer() const
    {
        auto* p = window.getPeer();
        jassert (p != nullptr);
        return *p;
    }

    void send (juce::Component& target, Point p, int buttons)
    {
        const auto onScreen = target.localPointToGlobal (p);
        juce::Desktop::setMousePosition (onScreen);
        ui_testing::DesktopTestWindow::pump (5);

        const auto modifiers = juce::ModifierKeys (buttons);
        juce::ModifierKeys::currentModifiers = modifiers;
        time += 20;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                 window.getLocalPoint (nullptr, onScreen).toFloat(), modifiers,
                                 juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, time);
        ui_testing::DesktopTestWindow::pump (5);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

//==============================================================================
/** Hears one step: a sine with a whole number of periods per block goes through the filter while
    the sequence stands on that step, until the smoothed cutoff and the filter have settled; the
    level is the RMS of the last block.

    Settled means that nothing is left of what the filter held before, neither the previous step
    heard through the program nor the silence a fresh reference starts from. The slowest case is a
    step near full level: the default low-pass then sits near 50 Hz with a Q of 8, and its ringing
    decays with a time constant of 2Q / (2 pi 50 Hz), about 51 ms, while the sine it leaves through
    is some 60 dB down. A fifth of a second (16 blocks) left tens of percent of that level to the
    previous state, so two seconds: the remainder is then far below any float rounding. */
struct StepListener
{
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;
    static constexpr int blocksToSettle = (int) (2.0 * sampleRate / blockSize) + 1;

    StepListener()
    {
        for (int c = 0; c < input.getNumChannels(); ++c)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (
                    c, i,
                    0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 23.0 * i / blockSize));
    }

    /** Through the program's own audio callback (the holder, its player, the processor). */
    float levelThroughHolder (juce::OZStandalonePluginHolder& holder, TorvaneAudioProcessor& processor,
                              int step)
    {
        // The clock is not running: the test puts the sequence on the step the clock would.
        processor.currentStep = step;
        juce::AudioBuffer<float> output (2, blockSize);

        for (int b = 0; b < blocksToSettle; ++b)
            holder.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2,
                                                     output.getArrayOfWritePointers(), 2, blockSize, {});

        return output.getRMSLevel (0, 0, blockSize);
    }

    /** What a processor with default parameters gives on a step holding this level and dot. */
    float expectedLevel (double level, bool dot)
    {
        TorvaneAudioProcessor reference;
        reference.parameters.state.setProperty (StateKeys::fader (0), level, nullptr);
        reference.parameters.state.setProperty (StateKeys::dots (0), dot, nullptr);
        reference.prepareToPlay (sampleRate, blockSize);
        reference.currentStep = 0;

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < blocksToSettle; ++b)
        {
            buffer.makeCopyOf (input);
            reference.processBlock (buffer, midi);
        }

        reference.releaseResources();
        return buffer.getRMSLevel (0, 0, blockSize);
    }

    juce::AudioBuffer<float> input { 2, blockSize };
};

//==============================================================================
class StandaloneGesturesOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "real windows need a display";

        tolerateXErrors();

        // Input passes through, so what the filter does can be heard.
        settings.open().setValue ("shouldMuteInput", false);
        start();
    }

    void TearDown() override { stop(); }

    void start()
    {
        window = std::make_unique<Window> ("Torvane", juce::Colours::darkgrey, settings.get());
        window->setVisible (true);
        window->toFront (true);

        auto& holder = *window->getPluginHolder();
        holder.deviceManager.closeAudioDevice();
        holder.audioDeviceAboutToStart (&device);

        restoreWatch.restored = false;
        processor().addListener (&restoreWatch);

        pointer = std::make_unique<WindowPointer> (*window);
        testing_helpers::pumpMessages (50);
    }

    void stop()
    {
        if (window == nullptr)
            return;

        pointer = nullptr;
        processor().removeListener (&restoreWatch);
        window->getPluginHolder()->audioDeviceStopped();
        window = nullptr;
        testing_helpers::pumpMessages (10);
    }

    /** What quitting and starting the program again does to the window and the settings file:
        the close button stores the state, shutdown destroys the window and writes the file, and
        the next run reads the file from disk. */
    void quitAndRestart()
    {
        window->getPluginHolder()->savePluginState();
        stop();
        ASSERT_TRUE (settings.get()->saveIfNeeded());
        settings.open();
        start();
    }

    Editor& editor()
    {
        auto* content = dynamic_cast<Window::MainContentComponent*> (window->getContentComponent());
        auto* e = content != nullptr ? dynamic_cast<Editor*> (content->editor.get()) : nullptr;
        jassert (e != nullptr);
        return *e;
    }

    TorvaneAudioProcessor& processor()
    {
        return dynamic_cast<TorvaneAudioProcessor&> (*window->getPluginHolder()->processor);
    }

    Sequence tree() { return Sequence::fromTree (processor().parameters.state, lengthParameter()); }

    int lengthParameter()
    {
        return (int) processor().parameters.getRawParameterValue (ParameterIds::sequenceSize)->load();
    }

    /** The sequence that the settings file's "filterState" holds. */
    Sequence savedInSettingsFile()
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (settings.getFile(), options);
        juce::MemoryBlock block;
        EXPECT_TRUE (block.fromBase64Encoding (file.getValue ("filterState")));

        TorvaneAudioProcessor saved;
        saved.setStateInformation (block.getData(), (int) block.getSize());
        const auto length = (int) saved.parameters.getRawParameterValue (ParameterIds::sequenceSize)->load();
        return Sequence::fromTree (saved.parameters.state, length);
    }

    //==============================================================================
    // Places on the window, from its live layout.

    /** A fader's centre column, at the height that draws this level (a whole pixel). */
    Point onFader (int step, int pixelsFromTop)
    {
        return { editor().fadersTable.faders[(size_t) step]->getBounds().getCentreX(), pixelsFromTop };
    }

    float levelDrawnAt (int pixelsFromTop)
    {
        return juce::jlimit (0.0f, 1.0f,
                             1.0f - (float) pixelsFromTop / (float) editor().fadersTable.getHeight());
    }

    /** A horizontal stroke over the faders first..last at one height. */
    std::vector<Point> strokeOverFaders (int first, int last, int pixelsFromTop)
    {
        std::vector<Point> path;

        for (int i = first; i <= last; ++i)
            path.push_back (onFader (i, pixelsFromTop));

        return path;
    }

    std::vector<Point> strokeOverDots (int first, int last)
    {
        std::vector<Point> path;

        for (int i = first; i <= last; ++i)
            path.push_back (editor().dotsComponent.dots[(size_t) i]->getBounds().getCentre());

        return path;
    }

    Point loopThumb (double value)
    {
        auto& slider = *editor().loopRangeSlider.slider;
        return { juce::roundToInt (slider.getPositionOfValue (value)), slider.getHeight() / 2 };
    }

    void clickUndo() { pointer->click (*editor().headerPanel.undoButton); }

    //==============================================================================
    /** The state tree holds the expected sequence, and each listed step sounds as a processor
        with that step's level and dot does. */
    void expectTreeAndSound (const Sequence& expected, std::initializer_list<int> stepsToHear)
    {
        EXPECT_EQ (tree().differencesFrom (expected), "") << "in the state tree";

        for (const auto step : stepsToHear)
        {
            SCOPED_TRACE ("step " + std::to_string (step));
            const auto heard = listener.levelThroughHolder (*window->getPluginHolder(), processor(), step);
            const auto expectedLevel =
                listener.expectedLevel (expected.levels[(size_t) step], expected.dots[(size_t) step]);
            EXPECT_NEAR (heard, expectedLevel, 1.0e-3f * expectedLevel + 1.0e-6f);
        }
    }

    /** The settings file holds it after quitting, and the restarted window shows it. */
    void expectSurvivesRestart (const Sequence& expectedTree, const Sequence& expectedControls)
    {
        quitAndRestart();
        EXPECT_EQ (savedInSettingsFile().differencesFrom (expectedTree), "") << "in the settings file";
        EXPECT_EQ (tree().differencesFrom (expectedTree), "") << "in the restored state tree";

        // The processor announces a restore 100 ms after it, or later on a busy machine, and the
        // window reloads its controls then: the check, and above all the next gesture, wait for
        // it. A reload arriving in the middle of a stroke would take back what the stroke drew.
        ASSERT_TRUE (testing_helpers::pumpUntil ([this] { return restoreWatch.restored; }, 10000))
            << "the restore was never announced";
        EXPECT_EQ (Sequence::fromControls (editor()).differencesFrom (expectedControls), "")
            << "on the restarted window";

        for (int i = 0; i < numSteps; ++i)
            EXPECT_EQ (editor().dotsComponent.dots[(size_t) i]->locked, expectedControls.locks[(size_t) i])
                << "dot lock " << i;

        // The loop as the faders and dots mark it.
        for (int i = 0; i < numSteps; ++i)
        {
            const auto inLoop = expectedControls.loopMin <= i && i < expectedControls.loopMax;
            EXPECT_EQ (editor().fadersTable.faders[(size_t) i]->inRange, inLoop) << "fader in loop " << i;
            EXPECT_EQ (editor().dotsComponent.dots[(size_t) i]->inRange, inLoop) << "dot in loop " << i;
        }

        int visible = 0;

        for (auto& fader : editor().fadersTable.faders)
            visible += fader->isVisible() ? 1 : 0;

        EXPECT_EQ (visible, expectedControls.length);
        EXPECT_EQ (processor().loopStart.load(), expectedControls.loopMin);
        EXPECT_EQ (processor().loopEnd.load(), expectedControls.loopMax);
    }

    void expectSurvivesRestart (const Sequence& expected) { expectSurvivesRestart (expected, expected); }

    /** Writes the window as it looks when TORVANE_SCREENSHOTS names a folder. */
    void screenshot (const juce::String& name)
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable ("TORVANE_SCREENSHOTS", {});

        if (folder.isEmpty())
            return;

        testing_helpers::pumpMessages (30);
        const auto image = window->createComponentSnapshot (window->getLocalBounds());
        const auto file = juce::File (folder).getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    ui_testing::ScopedDisplayLock displayLock;
    StandaloneScope standaloneProgram;
    ScopedStandaloneWrapperType standaloneWrapper;
    TemporarySettings settings;
    FakeAudioDevice device { 2, 2, StepListener::blockSize, StepListener::sampleRate };

    /** Hears the processor announce a restore, as the window does. */
    struct RestoreWatch : TorvaneAudioProcessor::Listener
    {
        void stateRestored() override { restored = true; }
        bool restored = false;
    } restoreWatch; // outlives the window it listens to

    std::unique_ptr<Window> window;
    std::unique_ptr<WindowPointer> pointer;
    StepListener listener;
};
} // namespace

TEST_F (StandaloneGesturesOnDesktop, EveryGestureReachesTheStateTheSoundTheSettingsFileAndTheNextRun)
{
    auto& e = editor();
    const auto top = e.fadersTable.getHeight() / 4, low = 3 * e.fadersTable.getHeight() / 4;

    // What the controls show: the tree's sequence, with a loop that the length cuts short.
    const auto shown = [] (Sequence s)
    {
        s.loopMax = juce::jmin (s.loopMax, s.length);
        return s;
    };

    struct Row
    {
        const char* gesture;
        std::function<void (Sequence&)> doAndExpect;
        std::initializer_list<int> stepsToHear;
    };

    const Row rows[] = {
        { "draw across faders 2..9",
          [&] (Sequence& s)
          {
              pointer->drag (editor().fadersTable, strokeOverFaders (2, 9, top));

              for (int i = 2; i <= 9; ++i)
                  s.levels[(size_t) i] = levelDrawnAt (top);
          },
          { 1, 2, 9, 10 } },

        { "a second stroke over 5..12, taken back by one undo",
          [&] (Sequence& s)
          {
              pointer->drag (editor().fadersTable, strokeOverFaders (5, 12, low));
              EXPECT_EQ ((double) processor().parameters.state.getProperty (StateKeys::fader (12)),
                         (double) levelDrawnAt (low));
              clickUndo();
              juce::ignoreUnused (s);
          },
          { 5, 12 } },

        { "click dot 5",
          [&] (Sequence& s)
          {
              pointer->click (*editor().dotsComponent.dots[5]);
              s.dots[5] = true;
          },
          { 4, 5 } },

        { "drag across dots 20..23",
          [&] (Sequence& s)
          {
              pointer->drag (editor().dotsComponent, strokeOverDots (20, 23));

              for (int i = 20; i <= 23; ++i)
                  s.dots[(size_t) i] = true;
          },
          { 20, 23, 24 } },

        { "drag across dots 10..13, taken back by one undo",
          [&] (Sequence&)
          {
              pointer->drag (editor().dotsComponent, strokeOverDots (10, 13));
              EXPECT_TRUE ((bool) processor().parameters.state.getProperty (StateKeys::dots (13)));
              clickUndo();
          },
          { 10, 13 } },

        { "lock steps 2..3 in lock mode",
          [&] (Sequence& s)
          {
              auto& key = *editor().lockAndResetButtons.keyButton;
              pointer->click (key);
              ASSERT_TRUE (editor().fadersTable.lockMode);
              pointer->drag (editor().fadersTable, strokeOverFaders (2, 3, low));
              pointer->click (key);
              EXPECT_FALSE (editor().fadersTable.lockMode);

              s.locks[2] = s.locks[3] = true;
              EXPECT_TRUE (editor().dotsComponent.dots[2]->locked);
              EXPECT_TRUE (editor().dotsComponent.dots[3]->locked);
              EXPECT_FALSE (editor().dotsComponent.dots[4]->locked);
          },
          { 2, 3 } },

        { "reset the sequence: the locked steps keep their levels",
          [&] (Sequence& s)
          {
              pointer->click (*editor().resetSequenceButton.button);

              for (int i = 0; i < numSteps; ++i)
                  if (!s.locks[(size_t) i])
                      s.levels[(size_t) i] = 0.0;
          },
          { 2, 4, 9 } },

        { "dice: new levels for the unlocked steps only",
          [&] (Sequence& s)
          {
              pointer->click (*editor().dice.diceButton);
              const auto after = tree();
              int changed = 0;

              for (size_t i = 0; i < (size_t) numSteps; ++i)
              {
                  if (s.locks[i])
                      continue;

                  EXPECT_GE (after.levels[i], 0.0);
                  EXPECT_LE (after.levels[i], 1.0);
                  changed += after.levels[i] != s.levels[i] ? 1 : 0;
                  s.levels[i] = after.levels[i];
              }

              EXPECT_GT (changed, 50);
          },
          { 2, 6, 30 } },

        { "move next: every step one place on, locks and dots with it",
          [&] (Sequence& s)
          {
              pointer->click (editor().moveSeqNextButton);
              s = s.rotated (-1);
          },
          { 0, 3, 6, 21 } },

        { "move back twice",
          [&] (Sequence& s)
          {
              pointer->click (editor().moveSeqBackButton);
              pointer->click (editor().moveSeqBackButton);
              s = s.rotated (2);
          },
          { 1, 2, 19, 63 } },

        { "loop thumbs to 4..24",
          [&] (Sequence& s)
          {
              auto& loop = *editor().loopRangeSlider.slider;
              pointer->drag (loop, { loopThumb (0.0), loopThumb (2.0), loopThumb (4.0) });
              pointer->drag (loop, { loopThumb (32.0), loopThumb (28.0), loopThumb (24.0) });
              s.loopMin = 4;
              s.loopMax = 24;
              EXPECT_EQ (processor().loopStart.load(), 4);
              EXPECT_EQ (processor().loopEnd.load(), 24);
              EXPECT_FALSE (editor().fadersTable.faders[3]->inRange);
              EXPECT_TRUE (editor().fadersTable.faders[4]->inRange);
              EXPECT_TRUE (editor().fadersTable.faders[23]->inRange);
              EXPECT_FALSE (editor().fadersTable.faders[24]->inRange);
          },
          { 4 } },

        { "left chevron 12 times: length 20, below the loop's end",
          [&] (Sequence& s)
          {
              for (int i = 0; i < 12; ++i)
                  pointer->click (*editor().sequenceLengthControl.decrementButton->button);

              ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return lengthParameter() == 20; }));
              s.length = 20;

              // The live loop follows the length; the stored one waits for the end of a drag.
              EXPECT_EQ ((int) editor().loopRangeSlider.slider->getMaxValue(), 20);
              EXPECT_EQ (processor().loopEnd.load(), 20);
              EXPECT_TRUE (editor().fadersTable.faders[19]->isVisible());
              EXPECT_FALSE (editor().fadersTable.faders[20]->isVisible());
          },
          { 19 } },

        { "a fast stroke off the right end of the faders draws up to the length only",
          [&] (Sequence& s)
          {
              auto& table = editor().fadersTable;
              // Past the right edge by more than a step's width, and then to the edge itself.
              pointer->drag (table, { onFader (17, top), { table.getWidth() + 60, top } });
              pointer->drag (table, { onFader (18, top), { table.getWidth(), top } });

              for (int i = 17; i < 20; ++i)
                  s.levels[(size_t) i] = levelDrawnAt (top);
          },
          { 19, 20 } },

        { "Play: the clock moves the sequence through the loop, the window marks the step played and "
          "the sound follows it; Stop",
          [&] (Sequence& s)
          {
              auto& play = editor().playStopButton;
              pointer->click (play);
              EXPECT_EQ (editor().playLabel.getText(), "Stop");

              std::set<int> played;
              EXPECT_TRUE (testing_helpers::pumpUntil (
                  [&]
                  {
                      if (const auto step = processor().currentStep.load(); step >= 0)
                          played.insert (step);

                      return played.size() >= 3;
                  }));

              pointer->click (play);
              EXPECT_EQ (editor().playLabel.getText(), "Play");

              for (const auto step : played)
              {
                  EXPECT_GE (step, s.loopMin);
                  EXPECT_LT (step, juce::jmin (s.loopMax, s.length));
              }

              // The sequence stays where the clock left it; the window marks that step.
              const auto step = processor().currentStep.load();
              ASSERT_GE (step, 0);
              EXPECT_TRUE (testing_helpers::pumpUntil (
                  [&]
                  {
                      for (int i = 0; i < numSteps; ++i)
                          if (editor().fadersTable.faders[(size_t) i]->isCurrentStep != (i == step))
                              return false;

                      return true;
                  }));

              ASSERT_EQ (processor().currentStep.load(), step);
              const auto heard = listener.levelThroughHolder (*window->getPluginHolder(), processor(), step);
              const auto expectedLevel =
                  listener.expectedLevel (s.levels[(size_t) step], s.dots[(size_t) step]);
              EXPECT_NEAR (heard, expectedLevel, 1.0e-3f * expectedLevel + 1.0e-6f);
          },
          {} },

        { "a drag on the length number stores the loop",
          [&] (Sequence& s)
          {
              auto& number = *editor().sequenceLengthControl.slider;
              const auto centre = number.getLocalBounds().getCentre();
              pointer->drag (number, { centre, centre.translated (0, 2), centre.translated (0, 4) });
              s.length = lengthParameter();
              ASSERT_LE (s.length, 20);
              s.loopMax = juce::jmin (24, s.length);
          },
          { 5 } },
    };

    auto expected = tree();
    ASSERT_EQ (expected.differencesFrom (Sequence {}), "") << "a first run starts from an empty sequence";

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.gesture);
        row.doAndExpect (expected);
        expectTreeAndSound (expected, row.stepsToHear);

        if (&row == std::end (rows) - 1)
            screenshot ("standalone-after-gestures");

        expectSurvivesRestart (expected, shown (expected));
    }

    screenshot ("standalone-after-gestures-restarted");

    // RESET with lock mode on: lock mode off, every step unlocked at level 0 with its dot lit, the
    // length 32, and 50 ms later the loop 0..32.
    {
        SCOPED_TRACE ("RESET with lock mode on");
        pointer->click (*editor().lockAndResetButtons.keyButton);
        ASSERT_TRUE (editor().fadersTable.lockMode);
        pointer->click (*editor().headerPanel.resetButton);
        EXPECT_FALSE (editor().lockAndResetButtons.keyButton->getToggleState());
        EXPECT_FALSE (editor().fadersTable.lockMode);

        ASSERT_TRUE (testing_helpers::pumpUntil (
            [&]
            {
                const auto t = tree();
                return t.loopMin == 0 && t.loopMax == 32 && t.length == 32;
            }));

        const Sequence reset;
        expectTreeAndSound (reset, { 2, 5, 20 });
        expectSurvivesRestart (reset);
        screenshot ("standalone-after-reset-and-restart");
    }
}
