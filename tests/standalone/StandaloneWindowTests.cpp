/*
 * Checks the standalone program's window on a real display. Each test builds a window over a
 * temporary settings file, or over no settings, and checks its placement, the mute bar above the
 * editor, how unmuting shrinks the window and is remembered, how the content follows the editor's
 * size, and the lookup of the plug-in holder. The fixture skips every test when no display exists,
 * calls tolerateXErrors otherwise, and holds a display lock for each test's lifetime. The last
 * test lays out a mute bar on its own at several widths.
 */
#include "StandaloneTestHelpers.h"
#include "TestHelpers.h"
#include "XErrorTolerance.h"
#include "ui/DesktopTestWindow.h"

using namespace standalone_testing;

namespace
{
using Window = juce::OZStandaloneFilterWindow;
using Content = Window::MainContentComponent;
using Bar = Content::NotificationArea;

class StandaloneWindow : public ::testing::Test
{
protected:
    // GTEST_SKIP returns from SetUp, so tolerateXErrors runs only when there is a display, and the
    // test body is not run after a skip.
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "real windows need a display";

        tolerateXErrors();
    }

    std::unique_ptr<Window> makeWindow (juce::PropertySet* settings)
    {
        return std::make_unique<Window> ("Torvane", juce::Colours::darkgrey, settings);
    }

    static Content& contentOf (Window& window)
    {
        auto* content = dynamic_cast<Content*> (window.getContentComponent());
        EXPECT_NE (content, nullptr);
        return *content;
    }

    static bool isCentred (const Window& window)
    {
        // A window counts as centred when its centre lies within one pixel of the centre of the
        // user area of the display it sits on; the slack covers halving an odd width or height.
        const auto* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getBounds());
        const auto offset = window.getBounds().getCentre() - display->userArea.getCentre();
        return std::abs (offset.x) <= 1 && std::abs (offset.y) <= 1;
    }

    // These windows would otherwise appear under another test process's pointer gestures.
    ui_testing::ScopedDisplayLock displayLock;
};
} // namespace

TEST_F (StandaloneWindow, FirstRunIsCentredWithTheMuteBarAboveTheEditor)
{
    TemporarySettings settings;
    auto window = makeWindow (&settings.open());
    auto& content = contentOf (*window);

    EXPECT_EQ (window->getName(), "Torvane");
    EXPECT_TRUE (isCentred (*window));

    ASSERT_NE (content.editor, nullptr);
    EXPECT_TRUE (content.notification.isVisible());
    EXPECT_EQ (content.notification.label.getText(), "Audio input is muted to avoid feedback loop");
    EXPECT_EQ (content.notification.label.findColour (juce::Label::textColourId), juce::Colour (0xffffbe00));
    EXPECT_EQ (content.notification.unmuteButton.getButtonText(), "UNMUTE INPUT");

    // The bar spans the full width at the top, Bar::height tall, and the editor fills everything
    // below it.
    EXPECT_EQ (content.notification.getBounds(),
               juce::Rectangle<int> (0, 0, content.getWidth(), Bar::height));
    EXPECT_EQ (content.editor->getBounds(),
               juce::Rectangle<int> (0, Bar::height, content.getWidth(), content.getHeight() - Bar::height));
}

TEST_F (StandaloneWindow, PlacesItselfFromTheStoredPosition)
{
    struct Row
    {
        const char* name;
        const char* x; // null: no such key
        const char* y;
        bool expectCentred;
    };

    // Only a pair of stored keys places the window: one key alone centres it, as does an x of -100
    // even with a y. A stored place off every screen, such as 5000, -3000, is still used as it
    // stands.
    const Row rows[] = {
        { "both stored", "123", "87", false },          { "only windowX", "123", nullptr, true },
        { "only windowY", nullptr, "87", true },        { "the never-stored value", "-100", "87", true },
        { "off every screen", "5000", "-3000", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TemporarySettings settings;
        auto& properties = settings.open();

        if (row.x != nullptr)
            properties.setValue ("windowX", row.x);

        if (row.y != nullptr)
            properties.setValue ("windowY", row.y);

        auto window = makeWindow (&properties);

        if (row.expectCentred)
        {
            EXPECT_TRUE (isCentred (*window));
        }
        else
        {
            EXPECT_EQ (window->getX(), juce::String (row.x).getIntValue());
            EXPECT_EQ (window->getY(), juce::String (row.y).getIntValue());
        }
    }
}

TEST_F (StandaloneWindow, WithoutSettingsItIsCentredAndStoresNothing)
{
    auto window = makeWindow (nullptr);
    EXPECT_TRUE (isCentred (*window));
    EXPECT_TRUE ((bool) window->getPluginHolder()->shouldMuteInput.getValue());
}

TEST_F (StandaloneWindow, StoresItsPositionWhenDestroyed)
{
    TemporarySettings settings;
    auto& properties = settings.open();

    {
        auto window = makeWindow (&properties);
        // The position is written to the settings when the window is destroyed at the end of this
        // block, so the checks below read it only after that.
        window->setTopLeftPosition (211, 97);
    }

    EXPECT_EQ (properties.getIntValue ("windowX"), 211);
    EXPECT_EQ (properties.getIntValue ("windowY"), 97);

    auto reopened = makeWindow (&properties);
    EXPECT_EQ (reopened->getPosition(), juce::Point<int> (211, 97));
}

TEST_F (StandaloneWindow, UnmuteHidesTheBarShrinksTheWindowAndIsRemembered)
{
    TemporarySettings settings;
    auto& properties = settings.open();

    {
        auto window = makeWindow (&properties);
        auto& content = contentOf (*window);
        auto& holder = *window->getPluginHolder();
        // The editor's size is kept without its origin, because once the bar hides the editor
        // moves up to y = 0 and only its size must stay the same.
        const auto editorSize = content.editor->getBounds().withZeroOrigin();
        const auto windowHeight = window->getHeight();

        content.notification.unmuteButton.triggerClick();
        // The message loop is pumped until the bar hides, so the test does not depend on the bar
        // hiding within triggerClick itself.
        ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return !content.notification.isVisible(); }));

        EXPECT_FALSE (holder.muteInput.load());
        EXPECT_EQ (content.editor->getBounds(), editorSize);
        EXPECT_EQ (content.getHeight(), editorSize.getHeight());
        EXPECT_EQ (window->getHeight(), windowHeight - Bar::height);
    }

    // The unmuted state is read back only after the window is gone, and the reopened window must
    // then start without the bar.
    EXPECT_EQ (properties.getValue ("shouldMuteInput"), "0");

    auto reopened = makeWindow (&properties);
    auto& content = contentOf (*reopened);
    EXPECT_FALSE (content.notification.isVisible());
    EXPECT_EQ (content.getHeight(), content.editor->getHeight());
}

TEST_F (StandaloneWindow, FollowsTheEditorsSize)
{
    for (const bool muted : { true, false })
    {
        SCOPED_TRACE (muted ? "muted" : "unmuted");
        TemporarySettings settings;
        auto& properties = settings.open();
        properties.setValue ("shouldMuteInput", muted);

        auto window = makeWindow (&properties);
        auto& content = contentOf (*window);
        const auto barHeight = muted ? Bar::height : 0;

        // Growing the editor by 50 by 20 must make the content match it, plus Bar::height when
        // muted, and the window must match the content plus its border.
        content.editor->setSize (content.editor->getWidth() + 50, content.editor->getHeight() + 20);

        EXPECT_EQ (content.getWidth(), content.editor->getWidth());
        EXPECT_EQ (content.getHeight(), content.editor->getHeight() + barHeight);
        EXPECT_EQ (content.editor->getY(), barHeight);
        EXPECT_EQ (window->getContentComponentBorder().getTopAndBottom() + content.getHeight(),
                   window->getHeight());
    }
}

TEST_F (StandaloneWindow, MaximisedEditorTakesTheWholeAreaBelowTheBar)
{
    auto window = makeWindow (nullptr);
    auto& content = contentOf (*window);

    // What a larger window does to its content.
    content.setSize (content.getWidth() + 300, content.getHeight() + 200);

    // A larger content hands all of its area below the bar to the editor, not only the editor's
    // own size.
    EXPECT_EQ (content.editor->getBounds(), content.getLocalBounds().withTrimmedTop (Bar::height));
}

TEST_F (StandaloneWindow, GetInstanceFindsTheMainWindowsHolder)
{
    auto window = makeWindow (nullptr);

    // Only the standalone program has a holder to find.
    EXPECT_EQ (juce::OZStandalonePluginHolder::getInstance(), nullptr);

    // With the wrapper type set to standalone, getInstance finds the live window's holder; once
    // the window is destroyed it finds none again.
    ScopedStandaloneWrapperType standalone;
    EXPECT_EQ (juce::OZStandalonePluginHolder::getInstance(), window->getPluginHolder());

    window = nullptr;
    EXPECT_EQ (juce::OZStandalonePluginHolder::getInstance(), nullptr);
}

namespace
{
// The bar takes a listener when it is built; this one ignores clicks, since the test only lays the
// bar out.
struct IgnoredClicks : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override {}
};
} // namespace

TEST (StandaloneMuteBar, ButtonTakesTheRightHundredPixelsOrAllThereIs)
{
    struct Row
    {
        int width;
        juce::Rectangle<int> button, label;
    };

    // The bar is inset by 5 on each side and the button takes up to 100 at the right. At width 400
    // the button starts at 400 - 5 - 100 = 295 and the label gets 290. At 110 the button fills the
    // 100 left over, and at 60 it gets the 50 left over; the label gets nothing in both.
    const Row rows[] = {
        { 400, { 295, 5, 100, 20 }, { 5, 5, 290, 20 } },
        { 110, { 5, 5, 100, 20 }, { 5, 5, 0, 20 } },
        { 60, { 5, 5, 50, 20 }, { 5, 5, 0, 20 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        IgnoredClicks clicks;
        Bar bar (&clicks);
        bar.setSize (row.width, Bar::height);
        EXPECT_EQ (bar.unmuteButton.getBounds(), row.button);
        EXPECT_EQ (bar.label.getBounds(), row.label);
    }
}
