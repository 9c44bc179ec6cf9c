// A host restores a project while the plug-in's window is open, and the user then works in the
// window: what the window shows must be what the restored state holds, and what the user changes
// must leave the rest of the restored state alone. Everything is seen and done from the host's
// side: the state block, the screen's pixels and the pointer.
#include "HostEditorOnScreen.h"
#include "TestHelpers.h"
#include "standalone/XErrorTolerance.h"

namespace
{
using testing_helpers::pumpUntil;

/** Every place here is worked out the way the window's components work out their own, as
    fractions of their parents, truncated. */
int fractionOf (float fraction, int size)
{
    return (int) (fraction * (float) size);
}

/** The fast-preset bar's slot (0 to 15) in the window, as the bar places its buttons. */
juce::Rectangle<int> fastPresetSlot (const OZEditorLayout& layout, int slot)
{
    const auto bar = layout.presetsBottomPanel;
    const auto w = (float) bar.getWidth();
    const auto h = (float) bar.getHeight();
    return juce::Rectangle<int> ((int) ((w - 0.05f * w) * 0.0625f * (float) slot + 0.03f * w),
                                 (int) (0.25f * h), (int) (0.0625f * w - 0.12f * h),
                                 (int) (0.65f * h - 0.12f * h)) +
           bar.getPosition();
}

/** The settings panel's mapping table in the window, with the panel slid in. */
struct MappingTable
{
    explicit MappingTable (juce::Rectangle<int> window)
    {
        const auto panel =
            OZEditorLayout::compute (window.getWidth(), window.getHeight(), { 0, 0, 0, 1 }).settingsPanel;
        area = panel;
        const int titleBottom = fractionOf (0.03f, panel.getHeight()) + fractionOf (0.06f, panel.getHeight());
        const juce::Rectangle<int> table { fractionOf (0.052f, panel.getWidth()), titleBottom,
                                           panel.getWidth() - fractionOf (0.05f, panel.getWidth()),
                                           fractionOf (0.9f, panel.getHeight()) };
        const auto w = table.getWidth();
        const auto h = table.getHeight();
        const auto buttonsBottom = fractionOf (0.04f, h) + fractionOf (0.05f, h) + fractionOf (0.01f, h) +
                                   fractionOf (0.02f, h) + fractionOf (0.05f, h);
        list = juce::Rectangle<int> (0, buttonsBottom + fractionOf (0.01f, h), w - fractionOf (0.05f, w),
                                     fractionOf (0.8f, h)) +
               table.getPosition() + panel.getPosition();
        rowHeight = fractionOf (0.04f, h);
    }

    /** A point inside row r's controller box, which sits at the right-hand end of the row whatever
        room the list's scroll bar takes. */
    juce::Point<int> controllerBoxOf (int row) const
    {
        return { list.getX() + fractionOf (0.85f, list.getWidth()),
                 list.getY() + row * rowHeight + rowHeight / 2 };
    }

    /** The box's pop-up list lays its items over the box, the one chosen now on the box itself,
        one box height apart. */
    juce::Point<int> itemBelowTheChosenOne (int row, int itemsDown) const
    {
        return controllerBoxOf (row) + juce::Point<int> (0, itemsDown * fractionOf (0.8f, rowHeight));
    }

    juce::Rectangle<int> area, list;
    int rowHeight = 0;
};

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
