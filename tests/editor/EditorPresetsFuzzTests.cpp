/*
 * Runs seeds 1 to 3, each with a fresh presets window and 40 random operations drawn from seven
 * kinds: save, slot click, remove, assign, load, state round-trip and reopen. After each
 * operation, once any row exists, expectInvariants checks the list, bar and state together. A
 * trace names the seed, step and operation, and a fatal failure ends the run.
 */
#include "EditorPresetsTestFixture.h"

namespace
{
/** Preset operations in random order, through the same calls the panel, the bar and the host
    make; after every step the list, the bar, the children and the bookkeeping must still agree
    and the state block must read back whole. The seed is printed with every failure. */
TEST (EditorPresetsFuzz, RandomOperationsKeepRowsChildrenAndSlotsInStep)
{
    // The names include a duplicate of a generated name, "Preset_2", and markup characters.
    const juce::StringArray names { "Bass", "Lead", "PARAM", "my pad", "Preset_2", "a<b>", "x" };

    for (juce::int64 seed : { 1, 2, 3 })
    {
        juce::Random random (seed);
        PresetsWindow w;

        for (int step = 0; step < 40; ++step)
        {
            auto& list = w.list();
            const auto rows = list.names.size();
            // Values 0..5 pick a named case, and 6 falls to reopen.
            const auto op = random.nextInt (7);
            juce::String what;

            switch (op)
            {
                case 0:
                    what = "save " + names[random.nextInt (names.size())];
                    // Moving a random fader before each save makes saved presets differ from one
                    // another.
                    w.setFader (random.nextInt (64), random.nextFloat());
                    w.saveFromPanel (what.fromFirstOccurrenceOf (" ", false, false));
                    break;
                case 1:
                {
                    const auto slot = random.nextInt (16);
                    what = "slot " + juce::String (slot);
                    auto& bar = w.editor->presetsBottomPanel;
                    // A visible number button is clicked when present; otherwise the slot's plus
                    // button is clicked.
                    w.click (bar.numberButtons[(size_t) slot]->isVisible() ? *bar.numberButtons[(size_t) slot]
                                                                           : *bar.plusButtons[(size_t) slot]);
                    break;
                }
                case 2:
                    if (rows > 0)
                    {
                        const auto row = random.nextInt (rows);
                        what = "remove " + juce::String (row);
                        list.removeRow (row);
                    }
                    break;
                case 3:
                    if (rows > 0)
                    {
                        const auto row = random.nextInt (rows);
                        // The slot ranges over -1..15.
                        const auto slot = random.nextInt (17) - 1;
                        what = "assign " + juce::String (row) + " " + juce::String (slot);
                        list.assignFastSlot (row, slot);
                    }
                    break;
                case 4:
                    if (rows > 0)
                    {
                        const auto row = random.nextInt (rows);
                        what = "load " + juce::String (row);
                        w.editor->doubleClickOnRowLoadPreset (list.names[row], list.fastSlots[row]);
                        // Pumping only 5 times sometimes leaves a load pending when the next
                        // operation runs.
                        testing_helpers::pumpMessages (random.nextBool() ? 60 : 5);
                    }
                    break;
                case 5:
                {
                    what = "restore";
                    juce::MemoryBlock block;
                    w.processor->getStateInformation (block);
                    // Round-trips the whole state through the processor's save and restore.
                    w.processor->setStateInformation (block.getData(), (int) block.getSize());
                    testing_helpers::pumpMessages (30);
                    break;
                }
                default:
                    what = "reopen";
                    // Replacing the editor destroys the old window, so the new one must rebuild
                    // from the state alone.
                    w.editor = std::make_unique<TorvaneAudioProcessorEditor> (*w.processor);
                    testing_helpers::pumpMessages (80);
                    break;
            }

            if (w.list().names.isEmpty())
                continue; // nothing saved yet: no bookkeeping to check

            SCOPED_TRACE ("seed " + std::to_string (seed) + " step " + std::to_string (step) + ": " +
                          what.toStdString());
            w.expectInvariants();

            // Stops all seeds after the first fatal failure, so later steps do not pile errors on
            // a broken state.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}
} // namespace
