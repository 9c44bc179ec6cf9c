// A host restores a project while the plug-in's window is open, and the user then works in the
// window: what the window shows must be what the restored state holds, and what the user changes
// must leave the rest of the restored state alone. Everything is seen and done from the host's
// side: the state block, the screen's pixels and the pointer.
#include "HostEditorOnScreen.h"
#include "HostEditorPlaces.h"
#include "TestHelpers.h"
#include "standalone/XErrorTolerance.h"

namespace
{
using testing_helpers::pumpUntil;

using host_places::fastPresetSlot;
using host_places::MappingTable;

class VST3HostWindowRestore
    : public ::testing::Test
    , public HostEditorOnScreen
{
protected:
    static void SetUpTestSuite() { standalone_testing::tolerateXErrors(); }

    void SetUp() override
    {
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (44100.0, 256);
        ASSERT_TRUE (screen.isOpen());
        openWindow (*plugin);
        ASSERT_NE (window->editor, nullptr);

        // The first window writes the default mapping and picks "OMNI" a moment after it opens.
        ASSERT_TRUE (
            pumpUntil ([this] { return own()->getIntAttribute ("comboChannelChangeSelector") == 1; }, 5000));
    }

    void TearDown() override
    {
        closeWindow();
        plugin->releaseResources();
    }

    std::unique_ptr<juce::XmlElement> own() { return HostedPluginState (*plugin).own; }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name)
    {
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (100) == name)
                return parameter;

        return nullptr;
    }

    /** A click on the header's settings button, then the panel's slide. */
    void openSettingsPanel()
    {
        click (headerIconButton (layout, 1).getCentre());
        waitUntilStill();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin = loadTorvane();
};

//==============================================================================
TEST_F (VST3HostWindowRestore, TheMappingTableFollowsARestoreAndAnEditOfOneRowKeepsTheOthers)
{
    // The host brings back a project: action i on controller 60 + i, the actions listening to
    // channel 5 (the channel box's item 6).
    {
        HostedPluginState state (*plugin);
        ASSERT_NE (state.own, nullptr);

        for (int i = 0; i < 34; ++i)
            state.own->setAttribute ("CCstates" + juce::String (i), 60 + i);

        state.own->setAttribute ("comboChannelChangeSelector", 6);
        state.restore();
    }
    pump (300);

    openSettingsPanel();
    const MappingTable table (whole());
    const auto shownAfterTheRestore = grab (table.area);

    // One row changed by hand: "Type Of Filter" (row 3) two items further down its list, once
    // the list has popped up over the box.
    const auto item =
        juce::Rectangle<int> (1, 1).withCentre (table.itemBelowTheChosenOne (3, 2)).expanded (6, 3);
    const auto beforeThePopUp = grab (item);
    click (table.controllerBoxOf (3));
    ASSERT_TRUE (waitForPixels (item, [&] (const juce::Image& now)
                                { return host_testing::countDifferentPixels (now, beforeThePopUp) > 0; }))
        << "the box's list did not pop up";
    pump (100);
    click (table.itemBelowTheChosenOne (3, 2));
    ASSERT_TRUE (pumpUntil ([this] { return own()->getIntAttribute ("CCstates3") != 63; }, 3000))
        << "the edit did not reach the state";

    auto state = own();
    EXPECT_EQ (state->getIntAttribute ("CCstates3"), 65) << "the row showed the restored controller 63";

    for (int i = 0; i < 34; ++i)
    {
        if (i != 3)
        {
            EXPECT_EQ (state->getIntAttribute ("CCstates" + juce::String (i)), 60 + i) << "row " << i;
        }
    }

    EXPECT_EQ (state->getIntAttribute ("comboChannelChangeSelector"), 6);

    // What the window showed after the restore is what a window opened on that state shows (the
    // edited row set back first).
    {
        HostedPluginState back (*plugin);
        back.own->setAttribute ("CCstates3", 63);
        back.restore();
    }
    closeWindow();
    openWindow (*plugin);
    openSettingsPanel();
    const auto shownByANewWindow = grab (table.area);
    EXPECT_EQ (host_testing::countDifferentPixels (shownAfterTheRestore, shownByANewWindow), 0)
        << "the table or the channel box still showed the mapping from before the restore";
}

//==============================================================================
TEST_F (VST3HostWindowRestore, AFastPresetThatCannotBeLoadedStaysOffAndIsNotRecorded)
{
    // Slot 1 holds a preset made by its "+" button; the restored project also shows slot 5 for a
    // preset that is gone and slot 7 for one that was never written whole (no loop range).
    click (fastPresetSlot (layout, 0).getCentre());
    ASSERT_TRUE (pumpUntil ([this] { return own()->getChildByName ("Preset_1") != nullptr; }, 3000));

    {
        HostedPluginState state (*plugin);
        state.own->setAttribute ("fastPresetState4", 1);
        state.own->setAttribute ("fastPresetNameAssigned4", "Gone");
        state.own->setAttribute ("fastPresetState6", 1);
        state.own->setAttribute ("fastPresetNameAssigned6", "Half");
        state.own->createNewChildElement ("Half")->setAttribute ("fader0", 0.5);
        state.restore();
    }
    pump (300);
    waitUntilStill();

    const auto accentPixels = [this] (int slot)
    {
        const auto image = grab (fastPresetSlot (layout, slot));
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == juce::Colour (0xffffbe00) ? 1 : 0;

        return n;
    };

    const auto recordedAsSelected = [this] (int slot)
    { return own()->getBoolAttribute ("fastPresetIsSelected" + juce::String (slot)); };

    // Clicks are handled in the order they come; a click on the infinity toggle after each one
    // tells when the window has handled it, whatever that did or did not do.
    auto* infinity = parameterNamed ("Infinity");
    ASSERT_NE (infinity, nullptr);
    const auto clickThenWait = [&] (juce::Point<int> position)
    {
        const auto infinityBefore = infinity->getValue();
        click (position);
        const auto toggle = layout.infiniteButtons;
        click ({ toggle.getX() + (int) (0.34f * (float) toggle.getWidth()), toggle.getCentreY() });
        return pumpUntil ([&] { return infinity->getValue() != infinityBefore; }, 3000);
    };

    const auto faderBefore = own()->getDoubleAttribute ("fader0");

    for (int slot : { 4, 6 })
    {
        SCOPED_TRACE (slot + 1);
        ASSERT_TRUE (clickThenWait (fastPresetSlot (layout, slot).getCentre()));
        waitUntilStill();
        EXPECT_EQ (accentPixels (slot), 0) << "the button lights with nothing loaded";
        EXPECT_FALSE (recordedAsSelected (slot));
        EXPECT_EQ (own()->getDoubleAttribute ("fader0"), faderBefore);
    }

    // The slot that holds a preset lights and is recorded, as the bar is meant to show.
    click (fastPresetSlot (layout, 0).getCentre());
    EXPECT_TRUE (waitForPixels (fastPresetSlot (layout, 0),
                                [&] (const juce::Image&) { return accentPixels (0) > 100; }))
        << accentPixels (0);
    EXPECT_TRUE (recordedAsSelected (0));
}
} // namespace
