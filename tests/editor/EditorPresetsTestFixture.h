#pragma once

#include "TestHelpers.h"
#include "editor/TorvaneAudioProcessorEditor.h"
#include "processor/PresetNameCodec.h"
#include "processor/StateKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** A processor, optionally restored from a state block, with its window open and its presets
    read (the window reads them 50 ms after it opens). */
struct PresetsWindow
{
    explicit PresetsWindow (const juce::MemoryBlock* block = nullptr)
    {
        if (block != nullptr)
            processor->setStateInformation (block->getData(), (int) block->getSize());

        editor = std::make_unique<TorvaneAudioProcessorEditor> (*processor);
        runDeferredCalls();
    }

    // A closed window still has its loop reset pending for 50 ms.
    ~PresetsWindow()
    {
        editor.reset();
        runDeferredCalls();
    }

    /** Waits until the window's deferred calls (the list reading, a load's second half, a closed
        window's loop reset) have run. */
    static void runDeferredCalls()
    {
        if (!testing_helpers::runDeferredCalls())
            ADD_FAILURE() << "the window's deferred calls did not run within 10 s";
    }

    juce::ValueTree state() { return processor->parameters.state; }
    OZPresetsSavedForPanelRows& list() { return editor->presetsPanel.presetRows; }

    /** As the user types a name and presses "SAVE". */
    void saveFromPanel (const juce::String& name)
    {
        editor->presetsPanel.nameEditor->setText (name, false);
        click (*editor->presetsPanel.saveButton);
    }

    /** A posted click, as a mouse click or a controller action makes it. */
    void click (juce::Button& button)
    {
        button.triggerClick();
        testing_helpers::pumpMessages (30);
    }

    void setFader (int step, float value) { editor->fadersTable.faders[(size_t) step]->value = value; }

    std::vector<std::string> rowNames()
    {
        std::vector<std::string> result;

        for (const auto& n : list().names)
            result.push_back (n.toStdString());

        return result;
    }

    std::vector<int> slotList()
    {
        const auto& slots = list().fastSlots;
        return { slots.begin(), slots.end() };
    }

    int parameterChildren()
    {
        int n = 0;

        while (n < state().getNumChildren() && state().getChild (n).hasType (StateKeys::parameterType))
            ++n;

        return n;
    }

    /** Preset children after the parameter children, by the names they stand for. */
    std::vector<std::string> presetChildNames()
    {
        std::vector<std::string> result;

        for (int i = parameterChildren(); i < state().getNumChildren(); ++i)
            result.push_back (
                PresetNameCodec::decode (state().getChild (i).getType().toString()).toStdString());

        return result;
    }

    /** The steps' levels, locks and dots and the loop range that the state holds: what the
        window's clicks and deferred steps write. */
    std::string stepsInState()
    {
        auto s = state();
        juce::StringArray found;

        for (int i = 0; i < StateKeys::numSteps; ++i)
            for (const auto* key : { &StateKeys::fader (i), &StateKeys::lock (i), &StateKeys::dots (i) })
                if (s.hasProperty (*key))
                    found.add (key->toString() + "=" + s[*key].toString());

        found.add ("loop=" + s[StateKeys::loopRangeMin].toString() + ".." +
                   s[StateKeys::loopRangeMax].toString());
        return found.joinIntoString (" ").toStdString();
    }

    /** What every preset operation must leave behind. */
    void expectInvariants()
    {
        auto s = state();
        ASSERT_EQ (parameterChildren(), 12);

        const auto& names = list().names;
        ASSERT_EQ (s.getNumChildren() - 12, names.size()) << "one child per row";
        ASSERT_EQ (list().fastSlots.size(), names.size());
        ASSERT_EQ ((int) s.getProperty (StateKeys::fastPresetCount, 0), names.size());

        bool held[16] {};

        for (int r = 0; r < names.size(); ++r)
        {
            const auto child = s.getChild (12 + r);
            EXPECT_TRUE (child.hasType (PresetNameCodec::encode (names[r]))) << "row " << r;
            EXPECT_TRUE (child.hasProperty ("loopMax")) << "row " << r << " loads from a full preset";
            EXPECT_EQ (names.indexOf (names[r]), r) << "names are unique";

            const auto slot = list().fastSlots[r];
            EXPECT_EQ ((int) s.getProperty (StateKeys::fastPresetList (r)), slot);

            if (slot >= 0)
            {
                ASSERT_LT (slot, 16);
                EXPECT_FALSE (held[slot]) << "slot " << slot << " held twice";
                held[slot] = true;
                EXPECT_EQ (editor->fastPresetNames[slot], names[r]);
            }
        }

        for (int k = 0; k < 16; ++k)
        {
            const auto shown = editor->presetsBottomPanel.numberButtons[(size_t) k]->isVisible();
            EXPECT_EQ (shown, held[k]) << "slot " << k;
            EXPECT_NE (shown, editor->presetsBottomPanel.plusButtons[(size_t) k]->isVisible())
                << "slot " << k;
            EXPECT_EQ ((bool) s.getProperty (StateKeys::fastPresetState (k)), shown) << "slot " << k;
        }

        // The block reads back whole.
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        TorvaneAudioProcessor other;
        other.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (other.parameters.state.getNumChildren(), s.getNumChildren());
    }

    std::unique_ptr<TorvaneAudioProcessor> processor = std::make_unique<TorvaneAudioProcessor>();
    std::unique_ptr<TorvaneAudioProcessorEditor> editor;
};
