#pragma once

#include "TestHelpers.h"
#include "editor/OZEditorLayout.h"
#include "editor/TorvaneAudioProcessorEditor.h"

#include <gtest/gtest.h>

/** A processor with its plug-in window open, as a host holds them. */
class EditorFixture : public ::testing::Test
{
protected:
    using Editor = TorvaneAudioProcessorEditor;
    using Panel = Editor::Panel;

    void SetUp() override { open(); }

    // A closed window still has its loop reset pending for 50 ms: the test leaves nothing behind.
    void TearDown() override
    {
        close();
        EXPECT_TRUE (testing_helpers::runDeferredCalls()) << "the window's deferred calls did not run";
    }

    void open() { editor = std::make_unique<Editor> (processor); }
    void close() { editor.reset(); }

    void setParameter (const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float parameterValue (const char* id)
    {
        auto* parameter = processor.parameters.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    /** One tick of the window's 10 ms timer. */
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editor->timerCallback();
    }

    OZPanelAnimation& slideOf (Panel panel)
    {
        switch (panel)
        {
            case Panel::info:
                return editor->infoPanelAnimation;
            case Panel::tempo:
                return editor->tempoPanelAnimation;
            case Panel::presets:
                return editor->presetsPanelAnimation;
            case Panel::settings:
                break;
        }
        return editor->settingsPanelAnimation;
    }

    juce::Component& componentOf (Panel panel)
    {
        switch (panel)
        {
            case Panel::info:
                return editor->infoPanel;
            case Panel::tempo:
                return editor->tempoPanel;
            case Panel::presets:
                return editor->presetsPanel;
            case Panel::settings:
                break;
        }
        return editor->settingsPanelForPlugIn;
    }

    /** Where the layout puts a panel at the window's current size and the given slide value. */
    juce::Rectangle<int> placeOf (Panel panel, float value)
    {
        OZEditorLayout::PanelValues values;
        (panel == Panel::info      ? values.info
         : panel == Panel::tempo   ? values.tempo
         : panel == Panel::presets ? values.presets
                                   : values.settings) = value;
        const auto layout = OZEditorLayout::compute (editor->getWidth(), editor->getHeight(), values);

        switch (panel)
        {
            case Panel::info:
                return layout.infoPanel;
            case Panel::tempo:
                return layout.tempoPanel;
            case Panel::presets:
                return layout.presetsPanel;
            case Panel::settings:
                break;
        }
        return layout.settingsPanel;
    }

    /** Ticks until the panel's slide stops; returns how many layout passes that took. */
    int ticksUntilAtRest (Panel panel, int limit = 100)
    {
        int passes = 0;

        for (; passes < limit && slideOf (panel).active; ++passes)
            tick();

        return passes;
    }

    /** Ticks until no slide runs; returns how many layout passes that took. */
    int ticksUntilAtRest (int limit = 100)
    {
        int passes = 0;

        while (passes < limit &&
               (editor->infoPanelAnimation.active || editor->tempoPanelAnimation.active ||
                editor->presetsPanelAnimation.active || editor->settingsPanelAnimation.active))
        {
            tick();
            ++passes;
        }

        return passes;
    }

    TorvaneAudioProcessor processor;
    std::unique_ptr<Editor> editor;
};
