/*
 * Drives the processor end to end with MIDI blocks and checks which listener callbacks result. The
 * fixture prepares the processor, registers an ActionLog, marks the editor open, sets the channel
 * selector to 1 and ties all 34 actions to controller 0. Each test then remaps actions in the
 * shared state tree and calls send, which runs one processBlock and returns the logged callbacks.
 * The tests cover channel selection, the values each action reacts to, firing order, behaviour
 * with the editor closed, non-controller messages, mappings stored as text, and the three-way
 * value split.
 */
#include "NotificationWait.h"
#include "ProcessorTestFixture.h"

namespace
{
/** Logs every controller action as "name" or "name:argument", in delivery order. */
struct ActionLog : TorvaneAudioProcessor::Listener
{
    void randomStepsGenerated() override { log ("draw"); }
    void ccRandomDice() override { log ("dice"); }
    void ccDirection (int v) override { log ("direction", v); }
    void ccResetSequence() override { log ("resetSequence"); }
    void ccTypeOfFilter (int v) override { log ("typeOfFilter", v); }
    void ccSmoother (int v) override { log ("smoother", v); }
    void ccFilterRange (int v) override { log ("filterRange", v); }
    void ccResonance (int v) override { log ("resonance", v); }
    void ccQuantization (int v) override { log ("quantization", v); }
    void ccSequenceLength (int v) override { log ("sequenceLength", v); }
    void ccLockSwitch() override { log ("lockSwitch"); }
    void ccDryWet (int v) override { log ("dryWet", v); }
    void ccBypassState() override { log ("bypassState"); }
    // Logs the flag as 1 or 0, so the expected strings can use the same "name:number" form as the
    // int callbacks.
    void ccBypassAcross (bool on) override { log ("bypassAcross", on ? 1 : 0); }
    void ccInfinitySwitch() override { log ("infinitySwitch"); }
    void ccInfinityNumber (int v) override { log ("infinityNumber", v); }
    void ccResetAll() override { log ("resetAll"); }
    void ccTempo (int v) override { log ("tempo", v); }
    void ccUndo() override { log ("undo"); }
    void ccPreset1() override { log ("preset1"); }
    void ccPreset2() override { log ("preset2"); }
    void ccPreset3() override { log ("preset3"); }
    void ccPreset4() override { log ("preset4"); }
    void ccPreset5() override { log ("preset5"); }
    void ccPreset6() override { log ("preset6"); }
    void ccPreset7() override { log ("preset7"); }
    void ccPreset8() override { log ("preset8"); }
    void ccPreset9() override { log ("preset9"); }
    void ccPreset10() override { log ("preset10"); }
    void ccPreset11() override { log ("preset11"); }
    void ccPreset12() override { log ("preset12"); }
    void ccPreset13() override { log ("preset13"); }
    void ccPreset14() override { log ("preset14"); }
    void ccPreset15() override { log ("preset15"); }
    void ccPreset16() override { log ("preset16"); }

    void log (const char* name) { entries.push_back (name); }
    // Joins name and argument with a colon, e.g. ("direction", 2) becomes "direction:2".
    void log (const char* name, int value) { entries.push_back (name + (":" + std::to_string (value))); }

    std::vector<std::string> entries;
};

// The log expected when every action sits on one controller and that controller sends 127, in
// table index order. Direction and Type Of Filter report 2, the top of the three-way split; Bypass
// Across reports 1; the value-taking actions pass 127 through.
const std::vector<std::string> allActionsAt127 { "dice",           "direction:2",      "resetSequence",
                                                 "typeOfFilter:2", "smoother:127",     "filterRange:127",
                                                 "resonance:127",  "quantization:127", "sequenceLength:127",
                                                 "lockSwitch",     "dryWet:127",       "bypassState",
                                                 "bypassAcross:1", "infinitySwitch",   "infinityNumber:127",
                                                 "resetAll",       "tempo:127",        "undo",
                                                 "preset1",        "preset2",          "preset3",
                                                 "preset4",        "preset5",          "preset6",
                                                 "preset7",        "preset8",          "preset9",
                                                 "preset10",       "preset11",         "preset12",
                                                 "preset13",       "preset14",         "preset15",
                                                 "preset16" };

class MidiActions : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        // The 64-sample block size matches the buffer that send builds.
        processor.prepareToPlay (44100.0, 64);
        processor.addListener (&actions);
        // With the editor closed, only the dice action has an effect (see
        // WithoutAnEditorOnlyRandomDiceActs), so the full action set is tested with it open.
        processor.editorOpen = true;
        setChannel (1);
        // Controller 0 mapping for every action is the state that
        // AClearedMappingTiesEveryActionToControllerZero relies on.
        mapAll (0);
    }

    // Unregisters the log before the fixture members are destroyed, so the processor keeps no
    // listener pointer into a dead object.
    void TearDown() override { processor.removeListener (&actions); }

    void setChannel (juce::var selector)
    {
        // Takes a var so that tests can store an int, text or a void value, as a restored state
        // might hold.
        processor.parameters.state.setProperty ("comboChannelChangeSelector", selector, nullptr);
    }

    void map (int action, int controller)
    {
        processor.parameters.state.setProperty (StateKeys::ccStates (action), controller, nullptr);
    }

    /** Maps every action to controllers the tests never send, or to one number. */
    void mapAll (int controller)
    {
        for (int i = 0; i < 34; ++i)
            map (i, controller == 0 ? 0 : controller);
    }

    void mapAllAway()
    {
        // Spreads the actions over controllers 100 to 119, e.g. action 25 goes to 105; no test
        // sends those numbers, so only actions remapped afterwards can fire.
        for (int i = 0; i < 34; ++i)
            map (i, 100 + (i % 20));
    }

    /** Sends messages through processBlock, as the host delivers them, and collects the actions. */
    std::vector<std::string> send (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        // Each message gets its own sample position, so the buffer keeps them in the order given.
        int sample = 0;

        for (const auto& m : messages)
            midi.addEvent (m, sample++);

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        processor.processBlock (buffer, midi);
        // The log is read only after this helper returns true; a false result fails the test.
        EXPECT_TRUE (testing_helpers::pumpUntilNotificationsDelivered());

        // Copies and then clears, so each send returns only the actions from its own block.
        auto result = actions.entries;
        actions.entries.clear();
        return result;
    }

    ActionLog actions;
};

// Selector is the stored channel choice, messageChannel the channel the controller message uses,
// and handled whether Reset Sequence should fire.
struct ChannelCase
{
    const char* name;
    juce::var selector;
    int messageChannel;
    bool handled;
};

class ChannelFilter
    : public MidiActions
    , public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P (ChannelFilter, LetsOnlyTheChosenChannelThrough)
{
    mapAllAway();
    map (2, 20); // "Reset Sequence"
    // Overrides the selector of 1 that SetUp stored.
    setChannel (GetParam().selector);

    const auto result = send ({ juce::MidiMessage::controllerEvent (GetParam().messageChannel, 20, 127) });
    EXPECT_EQ (result, GetParam().handled ? std::vector<std::string> { "resetSequence" }
                                          : std::vector<std::string> {});
}

// Per these cases, selector 1 accepts every channel and a selector from 2 to 17 accepts only
// channel selector minus 1 (5 passes channel 4, not 5). Selectors of 0, 18, the int extremes, or a
// missing value block everything, and text such as "5" counts as the number.
INSTANTIATE_TEST_SUITE_P (
    Midi, ChannelFilter,
    ::testing::Values (
        ChannelCase { "OmniChannel1", 1, 1, true }, ChannelCase { "OmniChannel16", 1, 16, true },
        ChannelCase { "Sel5Channel4", 5, 4, true }, ChannelCase { "Sel5Channel5", 5, 5, false },
        ChannelCase { "Sel5Channel1", 5, 1, false }, ChannelCase { "Sel17Channel16", 17, 16, true },
        ChannelCase { "Sel17Channel1", 17, 1, false }, ChannelCase { "Sel2Channel1", 2, 1, true },
        ChannelCase { "Sel0", 0, 1, false }, ChannelCase { "Sel18", 18, 16, false },
        ChannelCase { "SelAsText", "5", 4, true }, ChannelCase { "SelMissing", juce::var(), 1, false },
        ChannelCase { "SelLowestInt", "-2147483648", 1, false },
        ChannelCase { "SelHighestInt", "2147483647", 16, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (MidiActions, AMissingChannelSelectorBlocksRandomDiceToo)
{
    // With the selector removed and the editor closed, even the dice action, the one that still
    // works without an editor, must not fire.
    processor.parameters.state.removeProperty ("comboChannelChangeSelector", nullptr);
    processor.editorOpen = false;
    mapAllAway();
    map (0, 20);

    EXPECT_TRUE (send ({ juce::MidiMessage::controllerEvent (1, 20, 127) }).empty());
}

struct ValueCase
{
    const char* name;
    int action;
    int value;
    std::vector<std::string> expected;
};

class ValueConditions
    : public MidiActions
    , public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P (ValueConditions, DecideWhetherAndWithWhatAnActionFires)
{
    mapAllAway();
    map (GetParam().action, 20);
    // Channel 3 passes because SetUp left the selector at 1.
    EXPECT_EQ (send ({ juce::MidiMessage::controllerEvent (3, 20, GetParam().value) }), GetParam().expected);
}

// Direction splits at 42 and 85 into 0, 1 and 2; Bypass Across fires only on 0 or 127; Reset
// Sequence, Undo and the presets fire only on 127; Type Of Filter and Smoother fire on any value.
INSTANTIATE_TEST_SUITE_P (Midi, ValueConditions,
                          ::testing::Values (ValueCase { "ResetSequence127", 2, 127, { "resetSequence" } },
                                             ValueCase { "ResetSequence126", 2, 126, {} },
                                             ValueCase { "Direction41", 1, 41, { "direction:0" } },
                                             ValueCase { "Direction42", 1, 42, { "direction:1" } },
                                             ValueCase { "Direction84", 1, 84, { "direction:1" } },
                                             ValueCase { "Direction85", 1, 85, { "direction:2" } },
                                             ValueCase { "TypeOfFilter0", 3, 0, { "typeOfFilter:0" } },
                                             ValueCase { "Smoother64", 4, 64, { "smoother:64" } },
                                             ValueCase { "BypassAcross127", 12, 127, { "bypassAcross:1" } },
                                             ValueCase { "BypassAcross0", 12, 0, { "bypassAcross:0" } },
                                             ValueCase { "BypassAcross64", 12, 64, {} },
                                             ValueCase { "BypassAcross126", 12, 126, {} },
                                             ValueCase { "Undo0", 17, 0, {} },
                                             ValueCase { "Preset16", 33, 127, { "preset16" } },
                                             ValueCase { "Preset1At1", 18, 1, {} }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// Actions on a shared controller fire by table index (1, 4, 15), not in the order they were
// mapped. At value 10, Reset All, which takes only 127, drops out.
TEST_F (MidiActions, TwoActionsOnOneControllerFireInIndexOrder)
{
    mapAllAway();
    map (15, 30); // "Reset All", 127 only
    map (4, 30);  // "Smoother", any value
    map (1, 30);  // "Direction", any value

    EXPECT_EQ (send ({ juce::MidiMessage::controllerEvent (1, 30, 127) }),
               (std::vector<std::string> { "direction:2", "smoother:127", "resetAll" }));
    EXPECT_EQ (send ({ juce::MidiMessage::controllerEvent (1, 30, 10) }),
               (std::vector<std::string> { "direction:0", "smoother:10" }));
}

TEST_F (MidiActions, AClearedMappingTiesEveryActionToControllerZero)
{
    // At 127, every action on controller 0 fires, in index order.
    EXPECT_EQ (send ({ juce::MidiMessage::controllerEvent (1, 0, 127) }), allActionsAt127);

    // At 0, only the any-value actions and Bypass Across fire; the 127-only actions, including
    // Undo, stay silent.
    EXPECT_EQ (send ({ juce::MidiMessage::controllerEvent (1, 0, 0) }),
               (std::vector<std::string> { "direction:0", "typeOfFilter:0", "smoother:0", "filterRange:0",
                                           "resonance:0", "quantization:0", "sequenceLength:0", "dryWet:0",
                                           "bypassAcross:0", "infinityNumber:0", "tempo:0" }));
}

TEST_F (MidiActions, MessagesOfOneBlockArriveInBufferOrder)
{
    mapAllAway();
    // Sequence Length takes any value, so each of the three messages fires and keeps its own
    // value.
    map (8, 40);
    EXPECT_EQ (
        send ({ juce::MidiMessage::controllerEvent (1, 40, 1), juce::MidiMessage::controllerEvent (1, 40, 2),
                juce::MidiMessage::controllerEvent (1, 40, 3) }),
        (std::vector<std::string> { "sequenceLength:1", "sequenceLength:2", "sequenceLength:3" }));
}

TEST_F (MidiActions, WithoutAnEditorOnlyRandomDiceActs)
{
    // Every step starts at 0.5, so a randomised step shows up as a fader value that differs from
    // it.
    for (int i = 0; i < 64; ++i)
        setStep (i, 0.5);

    processor.editorOpen = false;
    // Every action is on controller 0 here, yet only the random-step notification arrives and no
    // controller callback is logged.
    EXPECT_EQ (send ({ juce::MidiMessage::controllerEvent (1, 0, 127) }),
               (std::vector<std::string> { "draw" }));

    int changed = 0;
    for (int i = 0; i < 64; ++i)
        changed += (double) processor.parameters.state[StateKeys::fader (i)] != 0.5 ? 1 : 0;

    // Passes when at least 61 of the 64 faders have moved off 0.5.
    EXPECT_GT (changed, 60);
}

TEST_F (MidiActions, OtherMessagesNeverAct)
{
    // Each message is on channel 1, which the selector accepts, and none is a controller change,
    // so nothing may fire.
    const auto result =
        send ({ juce::MidiMessage::noteOn (1, 0, (juce::uint8) 127), juce::MidiMessage::noteOff (1, 0),
                juce::MidiMessage::programChange (1, 0), juce::MidiMessage::pitchWheel (1, 16383),
                juce::MidiMessage::aftertouchChange (1, 0, 127),
                juce::MidiMessage::channelPressureChange (1, 127), juce::MidiMessage::midiClock(),
                juce::MidiMessage::midiStart(), juce::MidiMessage::createSysExMessage ("\x01\x00\x7f", 3) });
    EXPECT_TRUE (result.empty());
}

TEST_F (MidiActions, MappingTextFromARestoredStateIsReadAsNumbers)
{
    mapAllAway();
    // Lock Switch's mapping and the channel selector are stored as text, as a restored state may
    // hold them, and must still act as 21 and 1.
    processor.parameters.state.setProperty (StateKeys::ccStates (9), "21", nullptr);
    setChannel ("1");
    EXPECT_EQ (send ({ juce::MidiMessage::controllerEvent (2, 21, 127) }),
               (std::vector<std::string> { "lockSwitch" }));
}

TEST (ThreeState, SplitsTheControllerRange)
{
    // Each pair is a boundary value and its expected result: 0–41 gives 0, 42–84 gives 1, and
    // 85–127 gives 2.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 41, 0 }, { 42, 1 }, { 84, 1 }, { 85, 2 }, { 127, 2 } };

    for (const auto& [value, expected] : cases)
        EXPECT_EQ (TorvaneAudioProcessor::ccValueToThreeState (value), expected) << value;
}
} // namespace
