#pragma once

#include "EditorTestFixture.h"
#include "processor/StateKeys.h"

#include <array>
#include <cmath>
#include <ostream>

namespace step_sequence_testing
{
constexpr int numSteps = StateKeys::numSteps;

/** Everything the window keeps of the step sequence: per-step level, lock and dot, and the loop
    range. Used both for what the state tree holds and for what a test expects it to hold. */
struct Sequence
{
    std::array<double, numSteps> level {};
    std::array<bool, numSteps> lock {}, dot {};
    int loopMin = 0, loopMax = 32;

    bool operator== (const Sequence& other) const
    {
        return level == other.level && lock == other.lock && dot == other.dot && loopMin == other.loopMin &&
               loopMax == other.loopMax;
    }
    bool operator!= (const Sequence& other) const { return !(*this == other); }
};

inline void PrintTo (const Sequence& s, std::ostream* os)
{
    *os << "loop " << s.loopMin << ".." << s.loopMax << "; steps (level lock dot):";

    for (int i = 0; i < numSteps; ++i)
        *os << " " << i << ":" << s.level[(size_t) i] << (s.lock[(size_t) i] ? "L" : "")
            << (s.dot[(size_t) i] ? "D" : "");
}

/** Step i at level i/64 (every level distinct, so a moved step is recognised), a few locked
    steps, a few dotted ones (one step both), the loop 0..32. */
inline Sequence seededSequence()
{
    Sequence s;

    for (int i = 0; i < numSteps; ++i)
        s.level[(size_t) i] = i / 64.0;

    for (auto i : { 3, 17, 40 })
        s.lock[(size_t) i] = true;

    for (auto i : { 5, 17, 21, 50 })
        s.dot[(size_t) i] = true;

    return s;
}

/** Each step takes the values of step (i + offset) mod 64: +1 is a move back, -1 a move next. */
inline Sequence rotated (Sequence s, int offset)
{
    const auto before = s;

    for (int i = 0; i < numSteps; ++i)
    {
        const auto from = (size_t) ((i + offset + numSteps) % numSteps);
        s.level[(size_t) i] = before.level[from];
        s.lock[(size_t) i] = before.lock[from];
        s.dot[(size_t) i] = before.dot[from];
    }

    return s;
}

/** A window open on a processor whose state holds a known sequence, with helpers that read the
    state back, check what the window shows and render blocks through the audio path. */
class SequenceWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The smoother off, so each block's cutoff is exactly the one its step asks for. A save
        // writes the parameter into the tree at once, so no later flush joins a test's undo step.
        setParameter (ParameterIds::smoother, 0.0f);
        flushParameters();
        writeState (initial);
        processor.undoManager.clearUndoHistory();
        processor.prepareToPlay (sampleRate, blockSize);
        open();
        testing_helpers::pumpMessages (60); // the loop slider reports its range asynchronously
    }

    void flushParameters()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
    }

    /** Writes a sequence into the state tree outside the undo history, as a restore would. */
    void writeState (const Sequence& s)
    {
        {
            const juce::ScopedLock lock (processor.getStateLock());
            auto state = processor.parameters.state;

            for (int i = 0; i < numSteps; ++i)
            {
                state.setProperty (StateKeys::fader (i), s.level[(size_t) i], nullptr);
                state.setProperty (StateKeys::lock (i), s.lock[(size_t) i], nullptr);
                state.setProperty (StateKeys::dots (i), s.dot[(size_t) i], nullptr);
            }

            state.setProperty (StateKeys::loopRangeMin, s.loopMin, nullptr);
            state.setProperty (StateKeys::loopRangeMax, s.loopMax, nullptr);
        }

        processor.setLoopRangeFields (s.loopMin, s.loopMax);
    }

    Sequence readState()
    {
        const juce::ScopedLock lock (processor.getStateLock());
        const auto state = processor.parameters.state;
        Sequence s;

        for (int i = 0; i < numSteps; ++i)
        {
            s.level[(size_t) i] = state.getProperty (StateKeys::fader (i));
            s.lock[(size_t) i] = state.getProperty (StateKeys::lock (i));
            s.dot[(size_t) i] = state.getProperty (StateKeys::dots (i));
        }

        s.loopMin = state.getProperty (StateKeys::loopRangeMin);
        s.loopMax = state.getProperty (StateKeys::loopRangeMax);
        return s;
    }

    bool undo()
    {
        const juce::ScopedLock lock (processor.getStateLock());
        return processor.undoManager.undo();
    }

    bool redo()
    {
        const juce::ScopedLock lock (processor.getStateLock());
        return processor.undoManager.redo();
    }

    int visibleFaders() const
    {
        int n = 0;

        for (auto& fader : editor->fadersTable.faders)
            n += fader->isVisible() ? 1 : 0;

        return n;
    }

    int visibleDots() const
    {
        int n = 0;

        for (auto& dot : editor->dotsComponent.dots)
            n += dot->isVisible() ? 1 : 0;

        return n;
    }

    /** Faders, their locks, the dots and their locks, and the loop as the window shows them. */
    void expectWindowShows (const Sequence& s)
    {
        int wrong = 0;

        for (int i = 0; i < numSteps && wrong < 5; ++i)
        {
            const auto& fader = *editor->fadersTable.faders[(size_t) i];
            const auto& dot = *editor->dotsComponent.dots[(size_t) i];
            const auto before = ::testing::Test::HasFailure();

            EXPECT_EQ (fader.value, (float) s.level[(size_t) i]) << "fader " << i;
            EXPECT_EQ (fader.locked, s.lock[(size_t) i]) << "fader lock " << i;
            EXPECT_EQ (dot.muted, s.dot[(size_t) i]) << "dot " << i;
            // A step's dot is locked exactly when its fader is.
            EXPECT_EQ (dot.locked, s.lock[(size_t) i]) << "dot lock " << i;
            EXPECT_EQ (fader.inRange, s.loopMin <= i && i < s.loopMax) << "fader in range " << i;
            EXPECT_EQ (dot.inRange, s.loopMin <= i && i < s.loopMax) << "dot in range " << i;

            if (!before && ::testing::Test::HasFailure())
                ++wrong;
        }

        EXPECT_EQ (editor->loopRangeSlider.slider->getMinValue(), (double) s.loopMin);
        EXPECT_EQ (editor->loopRangeSlider.slider->getMaxValue(), (double) s.loopMax);
    }

    /** The cutoff the low-pass filter (the default type, range 0.5) gives a step's level. */
    static float cutoffFor (double level)
    {
        const auto m = (1000.0f - 5000.0f) * 0.5f + 5000.0f;
        return m + (50.0f - m) * (float) level;
    }

    struct Rendered
    {
        float cutoff = 0.0f, wetGain = 0.0f, rms = 0.0f;
    };

    /** One block of a 1 kHz sine with the given step playing (no host transport, so the step
        stays where it is put); what the audio path made of it. */
    Rendered renderStep (int step)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < blockSize; ++i, ++phase)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i,
                                  0.5f * std::sin (juce::MathConstants<float>::twoPi * 1000.0f *
                                                   (float) phase / (float) sampleRate));

        processor.currentStep = step;
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return { processor.smoothedCutoff, processor.wetGain, buffer.getRMSLevel (0, 0, blockSize) };
    }

    /** Every step's next block uses the state's level and dot, and the sequencer plays the loop
        range the sequence holds. */
    void expectBlocksUse (const Sequence& s)
    {
        EXPECT_EQ (processor.loopStart.load(), s.loopMin);
        EXPECT_EQ (processor.loopEnd.load(), s.loopMax);

        int wrong = 0;

        for (int i = 0; i < numSteps && wrong < 5; ++i)
        {
            const auto r = renderStep (i);
            const auto before = ::testing::Test::HasFailure();
            EXPECT_NEAR (r.cutoff, cutoffFor (s.level[(size_t) i]), 0.01f) << "step " << i;
            EXPECT_EQ (r.wetGain, s.dot[(size_t) i] ? 0.0f : 1.0f) << "step " << i;

            if (!before && ::testing::Test::HasFailure())
                ++wrong;
        }
    }

    /** A point of the window at the middle of a child (any depth). */
    juce::Point<float> centreOf (juce::Component& c) const
    {
        return editor->getLocalArea (&c, c.getLocalBounds()).toFloat().getCentre();
    }

    juce::Rectangle<int> faderArea (int step) const
    {
        auto& fader = *editor->fadersTable.faders[(size_t) step];
        return editor->getLocalArea (&fader, fader.getLocalBounds());
    }

    /** The middle of fader i, at the height that stands for `level` (whole pixels). */
    juce::Point<float> faderPoint (int step, double level) const
    {
        const auto r = faderArea (step);
        return { (float) r.getCentreX(),
                 (float) (r.getY() + juce::roundToInt ((1.0 - level) * r.getHeight())) };
    }

    /** The level a fader takes from a pointer at that point. */
    float levelAt (int step, juce::Point<float> p) const
    {
        const auto r = faderArea (step);
        return juce::jlimit (0.0f, 1.0f, 1.0f - (p.y - (float) r.getY()) / (float) r.getHeight());
    }

    juce::Point<float> dotPoint (int step) const
    {
        return centreOf (*editor->dotsComponent.dots[(size_t) step]);
    }

    const Sequence initial = seededSequence();

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    juce::int64 phase = 0;
};
} // namespace step_sequence_testing
