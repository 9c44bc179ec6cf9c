/*
 * Checks the controller action table against the mapping that users see: each row's name and
 * position, that raising row i reaches exactly the listener callback numbered i, and which
 * controller values each trigger kind accepts. SlotRecorder turns each listener callback into its
 * table index, so one raise can be compared with the row it came from. The trigger test builds
 * throwaway actions rather than reading the table.
 */
#include "processor/MidiActions.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The mapping table shows these names in this order, and users find their controller maps by
// them, so a spelling is part of the saved behaviour ("Bypas Across" included).
const char* const expectedNames[] = {
    "Random Dice",  "Direction",       "Reset Sequence",  "Type Of Filter", "Smoother",       "Filter Range",
    "Resonance",    "Quantization",    "Sequence Length", "Lock Switch",    "Dry/Wet Slider", "Bypass State",
    "Bypas Across", "Infinity Switch", "Infinity Number", "Reset All",      "Tempo",          "Undo",
    "Preset 1",     "Preset 2",        "Preset 3",        "Preset 4",       "Preset 5",       "Preset 6",
    "Preset 7",     "Preset 8",        "Preset 9",        "Preset 10",      "Preset 11",      "Preset 12",
    "Preset 13",    "Preset 14",       "Preset 15",       "Preset 16"
};

/** Records which callback slot each call reached, counting the listener's callbacks in order. */
struct SlotRecorder : TorvaneAudioProcessor::Listener
{
    // Slot numbers follow the order of expectedNames, so a callback's slot equals the table index
    // that should reach it, from 0 for Random Dice to 33 for Preset 16.
    void ccRandomDice() override { hit (0); }
    void ccDirection (int) override { hit (1); }
    void ccResetSequence() override { hit (2); }
    void ccTypeOfFilter (int) override { hit (3); }
    void ccSmoother (int) override { hit (4); }
    void ccFilterRange (int) override { hit (5); }
    void ccResonance (int) override { hit (6); }
    void ccQuantization (int) override { hit (7); }
    void ccSequenceLength (int) override { hit (8); }
    void ccLockSwitch() override { hit (9); }
    void ccDryWet (int) override { hit (10); }
    void ccBypassState() override { hit (11); }
    void ccBypassAcross (bool) override { hit (12); }
    void ccInfinitySwitch() override { hit (13); }
    void ccInfinityNumber (int) override { hit (14); }
    void ccResetAll() override { hit (15); }
    void ccTempo (int) override { hit (16); }
    void ccUndo() override { hit (17); }
    void ccPreset1() override { hit (18); }
    void ccPreset2() override { hit (19); }
    void ccPreset3() override { hit (20); }
    void ccPreset4() override { hit (21); }
    void ccPreset5() override { hit (22); }
    void ccPreset6() override { hit (23); }
    void ccPreset7() override { hit (24); }
    void ccPreset8() override { hit (25); }
    void ccPreset9() override { hit (26); }
    void ccPreset10() override { hit (27); }
    void ccPreset11() override { hit (28); }
    void ccPreset12() override { hit (29); }
    void ccPreset13() override { hit (30); }
    void ccPreset14() override { hit (31); }
    void ccPreset15() override { hit (32); }
    void ccPreset16() override { hit (33); }

    // Appends rather than overwrites, so a row that raises two callbacks, or none, gives a vector
    // other than { i }.
    void hit (int slot) { slots.push_back (slot); }

    std::vector<int> slots;
};
} // namespace

TEST (MidiActionTable, NamesTheActionsInMappingOrder)
{
    // Fails the build when the table grows or shrinks without this list, before the loop could
    // index past either array.
    static_assert (std::size (expectedNames) == MidiActions::count);

    for (int i = 0; i < MidiActions::count; ++i)
        EXPECT_STREQ (MidiActions::get (i).name, expectedNames[i]) << "action " << i;
}

// A table of 34 near-identical rows invites a row that calls its neighbour's callback.
TEST (MidiActionTable, EachActionRaisesItsOwnCallback)
{
    for (int i = 0; i < MidiActions::count; ++i)
    {
        SlotRecorder recorder;
        // A fresh recorder for each row keeps earlier rows' calls out of the comparison; 127 is a
        // value every trigger kind accepts.
        MidiActions::get (i).raise (recorder, 127);
        EXPECT_EQ (recorder.slots, std::vector<int> { i }) << MidiActions::get (i).name;
    }
}

TEST (MidiActionTable, TriggersOnTheValuesOfItsKind)
{
    struct Case
    {
        MidiActions::Trigger trigger;
        std::set<int> values;
    };

    // Each case lists the values its kind must accept, and all others in 0 to 127 must be refused.
    const Case cases[] = { { MidiActions::Trigger::only127, { 127 } },
                           { MidiActions::Trigger::only127Or0, { 0, 127 } },
                           { MidiActions::Trigger::anyValue, {} } };

    for (const auto& c : cases)
    {
        // Only triggersOn is exercised here, so the action has a null raise and a placeholder
        // name.
        const MidiActions::Action action { "x", c.trigger, nullptr };

        for (int value = 0; value <= 127; ++value)
        {
            // An empty set stands for anyValue, so every value from 0 to 127 is expected to
            // trigger; otherwise only the listed values do, e.g. only127Or0 gives true at 0 and
            // 127 and false at 1 through 126.
            const auto expected = c.values.empty() || c.values.count (value) > 0;
            EXPECT_EQ (action.triggersOn (value), expected) << "value " << value;
        }
    }
}
