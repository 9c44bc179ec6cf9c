#pragma once

#include "OZAudioStateView.h"
#include "OZNotificationQueue.h"
#include "OZStandaloneClock.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

/** The step filter: parameters and state tree, step sequencer, per-channel state-variable filter
    with dry/wet mix, MIDI controller actions and the standalone clock. */
class TorvaneAudioProcessor
    : public juce::AudioProcessor
    , public OZStandaloneClock::Listener
{
public:
    /** What the processor tells its editor. Every callback runs on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void stateRestored() {}
        virtual void randomStepsGenerated() {}
        virtual void stepPositionChanged (int /*step*/) {}
        virtual void ccRandomDice() {}
        virtual void ccDirection (int /*threeState*/) {}
        virtual void ccResetSequence() {}
        virtual void ccTypeOfFilter (int /*threeState*/) {}
        virtual void ccSmoother (int /*value*/) {}
        virtual void ccFilterRange (int /*value*/) {}
        virtual void ccResonance (int /*value*/) {}
        virtual void ccQuantization (int /*value*/) {}
        virtual void ccSequenceLength (int /*value*/) {}
        virtual void ccLockSwitch() {}
        virtual void ccDryWet (int /*value*/) {}
        virtual void ccBypassState() {}
        virtual void ccBypassAcross (bool /*effectOn*/) {}
        virtual void ccInfinitySwitch() {}
        virtual void ccInfinityNumber (int /*value*/) {}
        virtual void ccResetAll() {}
        virtual void ccTempo (int /*value*/) {}
        virtual void ccUndo() {}
        virtual void ccPreset1() {}
        virtual void ccPreset2() {}
        virtual void ccPreset3() {}
        virtual void ccPreset4() {}
        virtual void ccPreset5() {}
        virtual void ccPreset6() {}
        virtual void ccPreset7() {}
        virtual void ccPreset8() {}
        virtual void ccPreset9() {}
        virtual void ccPreset10() {}
        virtual void ccPreset11() {}
        virtual void ccPreset12() {}
        virtual void ccPreset13() {}
        virtual void ccPreset14() {}
        virtual void ccPreset15() {}
        virtual void ccPreset16() {}
    };

    TorvaneAudioProcessor();
    ~TorvaneAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void clockTicked (float position) override;

    //==============================================================================
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    using juce::AudioProcessor::addListener;
    using juce::AudioProcessor::removeListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Step sequencer
    static float getQuantizeMultiplier (int quantize);
    void updateStepPosition (double positionInSteps, bool playing);
    void stepPositionToUI (int step);
    void resyncNextStep();
    void setLoopRange (int first, int end);
    void setLoopRangeFields (int first, int end);

    // State
    void addPresetTree (const juce::String& name);

    // Filter and mix
    void processFilterAndMix (juce::AudioBuffer<float>& buffer, int numOutputChannels);
    bool isStepActive (int step) const;
    void updateFilterCoefficients (int step);

    // MIDI
    void handleIncomingMidi (const juce::MidiBuffer& midi);
    void CCMessagesToUI (const juce::MidiMessage& message);
    static int ccValueToThreeState (int value);

    /** Message-thread writers of the state tree hold this lock while they write, so that a host
        saving or restoring the state on another thread never sees a half-written tree. The
        audio thread never takes it. */
    juce::CriticalSection& getStateLock() noexcept { return stateLock; }

    /** The copies of the step, mapping and channel properties that the audio thread reads. */
    const OZAudioStateView& getAudioStateView() const noexcept { return audioStateView; }

    /** Tells the host that the project changed when the state tree changes outside the parameters.

        The host hears of every parameter change from the parameter itself, and marks its project
        as changed. Everything else the state saves (levels, locks and dots, the loop range, the
        presets and fast-preset slots, the MIDI mapping and channel) is written into the tree
        without the host knowing; a host that is not told closes the project without offering to
        save it, and the edits are lost. So every write to the tree outside the parameter
        children is reported through updateHostDisplay as a change that is no parameter's
        (JUCE's VST3 wrapper turns that into the host's setDirty), once per pass of the message
        loop: a gesture that writes 192 properties is one report.

        A host's restore replaces the tree and writes none of its properties, so it is never
        reported. Nor is what is written while a Quiet lives: defaults a window writes when it
        opens follow from the state it reads, so the saved project would not change. */
    class StateEditReport
        : private juce::ValueTree::Listener
        , private juce::AsyncUpdater
    {
    public:
        StateEditReport (juce::AudioProcessor& processorToReportFor, juce::ValueTree& stateToWatch);
        ~StateEditReport() override;

        /** Ends its hold when it goes; does nothing once the report is gone. */
        struct HoldToken
        {
            ~HoldToken();
            juce::WeakReference<StateEditReport> report;
        };

        /** What is written while a copy of the handle lives waits until the last copy has gone, and
            is then reported once: for a gesture that writes again a moment later (a deferred part),
            so that it is still one change for the host. Message thread. */
        using Hold = std::shared_ptr<const HoldToken>;
        Hold hold();

        /** What is written on any thread while one lives is not reported. */
        class Quiet
        {
        public:
            explicit Quiet (StateEditReport& r) noexcept
                : report (r)
            {
                ++report.quietScopes;
            }

            ~Quiet() { --report.quietScopes; }

        private:
            StateEditReport& report;
            JUCE_DECLARE_NON_COPYABLE (Quiet)
        };

    private:
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override;
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child) override;
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int) override;
        void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;
        void handleAsyncUpdate() override;

        /** A write inside this tree: reported unless it is a parameter's child or a Quiet lives. */
        void written (const juce::ValueTree& where);

        juce::AudioProcessor& processor;
        juce::ValueTree& state;
        std::atomic<bool> pending { false };
        std::atomic<int> quietScopes { 0 };
        int holds = 0; // message thread only

        JUCE_DECLARE_WEAK_REFERENCEABLE (StateEditReport)
        JUCE_DECLARE_NON_COPYABLE (StateEditReport)
    };

    StateEditReport& getStateEditReport() noexcept { return stateEditReport; }

    //==============================================================================
    // Shared between threads: each is read and written whole, no ordering between them.
    std::atomic<int> currentStep { -1 };
    OZStandaloneClock standaloneClock;
    std::atomic<bool> stereoInput { true };
    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager;
    std::vector<std::unique_ptr<juce::ValueTree>> presetTrees;
    std::atomic<double> bpm { 100.0 };
    bool wasPlaying = false;
    std::atomic<bool> editorOpen { false };
    std::atomic<int> infinityCounter { 0 };
    int lastTick = -1;
    std::atomic<int> nextStep { 0 };
    int tick = -1;
    std::atomic<int> loopStart { 0 };
    std::atomic<int> loopEnd { 32 };
    float smoothedCutoff = -1.0f;
    std::atomic<bool> effectEnabled { true };
    juce::dsp::StateVariableFilter::Parameters<float>::Ptr filterParameters;
    juce::OwnedArray<juce::dsp::StateVariableFilter::Filter<float>> filters;
    juce::AudioBuffer<float> wetBuffer;
    float sampleRate = 44100.0f;
    juce::ListenerList<Listener> listeners;
    float wetGain = 0.0f;
    float lastWetGain = 0.0f;
    bool pingPongAscending = true;
    int lastInfinityStep = -1;
    int lastStepSentToUI = -1;

private:
    void advanceStep();
    void checkInfinity (int step, int loopStartStep);
    void generateRandomStepsInfinity();

    /** What a queued notification tells the listeners. */
    enum NotificationKind
    {
        stepPositionNotice,
        randomStepsNotice,
        stateRestoredNotice,
        midiActionNotice
    };

    /** Queues a notification for the listeners without allocating or blocking, from any thread;
        false when the queue is full. */
    bool postNotification (NotificationKind kind, int index = 0, int value = 0) noexcept;

    /** Calls the listeners for a queued notification (message thread). */
    void deliverNotification (const OZNotificationQueue::Notification& notification);

    /** Draws 64 new levels into the tree as one undoable transaction (message thread). */
    void writeRandomLevels();

    /** Posts the notification of MIDI action i with the argument its controller value gives. */
    void raiseAction (int actionIndex, int value);

    /** What the filter coefficients were last computed from. */
    struct CoefficientInputs
    {
        float sampleRate = 0.0f, cutoff = 0.0f, q = 0.0f;

        bool operator!= (const CoefficientInputs& other) const noexcept
        {
            return std::memcmp (this, &other, sizeof (CoefficientInputs)) != 0;
        }
    };

    juce::CriticalSection stateLock;
    CoefficientInputs lastCoefficientInputs;
    OZAudioStateView audioStateView { parameters.state };
    StateEditReport stateEditReport { *this, parameters.state };

    // The parameters' raw values, looked up once instead of by id on every read.
    std::atomic<float>& typeOfFilterValue;
    std::atomic<float>& filterRangeValue;
    std::atomic<float>& resonanceValue;
    std::atomic<float>& smootherValue;
    std::atomic<float>& quantizeValue;
    std::atomic<float>& infinityButtonValue;
    std::atomic<float>& numbersBeforeInfinityValue;
    std::atomic<float>& dryWetValue;
    std::atomic<float>& directionValue;

    /** Puts every move of the bypass switch into effectEnabled when it happens, on the thread that
        makes it: automation, a restored state or a preset move the switch with no window open to
        pass the change on. The window's across button inverts the sound while it is held, through
        effectEnabled; that lasts until the switch moves again. Acting when the move happens, not
        at the next block, keeps a press of the across button that follows a move in its place. */
    struct BypassSwitchFollower : juce::AudioProcessorParameter::Listener
    {
        explicit BypassSwitchFollower (TorvaneAudioProcessor&);
        ~BypassSwitchFollower() override;
        void parameterValueChanged (int, float newValue) override;
        void parameterGestureChanged (int, bool) override {}

        TorvaneAudioProcessor& owner;
        juce::AudioProcessorParameter* parameter;
        std::atomic<bool> switchOn { true }; // the parameter's default
    };

    BypassSwitchFollower bypassSwitchFollower { *this };

    // Declared last so that it goes first: nothing is delivered while the rest is torn down. The
    // step position only needs its latest value.
    OZNotificationQueue notifications { [this] (const auto& notification)
                                        { deliverNotification (notification); },
                                        stepPositionNotice };

    JUCE_DECLARE_WEAK_REFERENCEABLE (TorvaneAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvaneAudioProcessor)
};
