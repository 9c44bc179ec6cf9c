// Several instances of the plug-in in one host process, one of them deleted: the views of the
// others must go on painting and taking clicks. On Linux every instance of one module shares the
// plug-in's message loop, which the host serves through the run loop it hands each view, and a
// host may hand all views one and the same run loop (Ardour does). The host here is the SDK-level
// test host, with real windows on the display; what counts is what the user sees on the screen.
#include "HostEditorOnScreen.h"
#include "SdkViewHost.h"
#include "standalone/XErrorTolerance.h"

#include <vector>

namespace
{
using vst3_testing::SdkViewHost;
using Rect = juce::Rectangle<int>;

/** How an instance's window is when the instance that leaves is deleted. */
enum class Window
{
    open,
    hidden,       ///< closed as Ardour closes it: hidden, the view still attached
    viewRemoved,  ///< closed as other hosts close it: the view removed and released
    notYetOpened, ///< the view is opened only after the other instance is gone
    notYetLoaded  ///< the instance is made only after the other one is gone and its module released
};

struct Case
{
    const char* name;
    int instances;
    int leaving;          ///< which instance is deleted, in the order the windows were opened
    Window leavingWindow; ///< the deleted instance's window at its deletion
    Window otherWindows;  ///< the windows of the instances that stay
    bool oneRunLoop;      ///< one run loop for every view, or one per view
    bool frameClearedBeforeRemoval = false;
    bool viewReleasedWithoutRemoval = false;
};

std::ostream& operator<< (std::ostream& out, const Case& c)
{
    return out << c.name;
}

/** Pixels of pure black: what the host's window shows where the view has not painted since it was
    shown again. The view's own colours are never pure black. */
int unpaintedPixels (const juce::Image& image)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y) == juce::Colour (0xff000000) ? 1 : 0;

    return n;
}

class VST3InstanceTeardown : public ::testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite() { standalone_testing::tolerateXErrors(); }

    /** A new host for one instance, on the first host's run loop when the case has one for all. */
    SdkViewHost& addHost()
    {
        const auto& c = GetParam();
        hosts.push_back (c.oneRunLoop && !hosts.empty() ? std::make_unique<SdkViewHost> (*hosts.front())
                                                        : std::make_unique<SdkViewHost>());
        hosts.back()->clearFrameBeforeRemoving = c.frameClearedBeforeRemoval;
        hosts.back()->removeViewBeforeReleasing = !c.viewReleasedWithoutRemoval;
        return *hosts.back();
    }

    /** Serves every host's run loop until the condition holds or the time is up, as a host's one
        thread serves all its windows. */
    bool runAllUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (juce::Time::getMillisecondCounter() < until)
        {
            if (condition())
                return true;

            for (auto& h : hosts)
                h->run (10);
        }

        return condition();
    }

    void runAll (int milliseconds)
    {
        runAllUntil ([] { return false; }, milliseconds);
    }

    /** Shows the window again and waits until the view has painted all of it. */
    bool paints (SdkViewHost& host)
    {
        host.show();
        return runAllUntil ([&host] { return unpaintedPixels (host.grab()) == 0; }, 5000);
    }

    /** Clicks the window's collapse button and waits for the view to ask for its collapsed size
        and take it. */
    bool takesAClick (SdkViewHost& host)
    {
        const auto size = host.viewSize();
        const auto before = host.requests.size();
        host.click (
            headerIconButton (OZEditorLayout::compute (size.getWidth(), size.getHeight()), 2).getCentre());
        return runAllUntil (
            [&host, before]
            {
                return host.requests.size() > before && host.requests.back() == Rect (820, 615) &&
                       host.viewSize() == Rect (820, 615);
            },
            3000);
    }

    std::vector<std::unique_ptr<SdkViewHost>> hosts;
};

TEST_P (VST3InstanceTeardown, TheOtherInstancesViewsStillPaintAndTakeClicks)
{
    const auto& c = GetParam();
    const auto othersLater = c.otherWindows == Window::notYetOpened || c.otherWindows == Window::notYetLoaded;

    // The instances, their windows opened one after the other (unless the case opens the others'
    // later), then closed or left open as the case has them.
    for (int i = 0; i < c.instances; ++i)
    {
        const auto leaves = i == c.leaving;

        if (!leaves && c.otherWindows == Window::notYetLoaded)
            continue;

        auto& host = addHost();
        ASSERT_TRUE (host.load()) << host.problem;

        if (leaves || !othersLater)
        {
            ASSERT_TRUE (host.openView()) << host.problem;
            ASSERT_TRUE (paints (host)) << "before anything was deleted, window " << i;
        }
    }

    const auto leavingIndex = c.otherWindows == Window::notYetLoaded ? 0 : c.leaving;

    for (int i = 0; i < (int) hosts.size(); ++i)
    {
        switch (i == leavingIndex ? c.leavingWindow : c.otherWindows)
        {
            case Window::hidden:
                hosts[(size_t) i]->hide();
                break;
            case Window::viewRemoved:
                hosts[(size_t) i]->closeView();
                break;
            case Window::open:
            case Window::notYetOpened:
            case Window::notYetLoaded:
                break;
        }
    }

    runAll (200);

    // The instance is deleted: its view, the instance, its factory reference and its module entry
    // given back, and its hold on the module's shared object.
    hosts[(size_t) leavingIndex]->release();
    hosts.erase (hosts.begin() + leavingIndex);
    runAll (200);

    for (int i = 0; c.otherWindows == Window::notYetLoaded && i < c.instances - 1; ++i)
        ASSERT_TRUE (addHost().load()) << hosts.back()->problem;

    for (size_t i = 0; i < hosts.size(); ++i)
    {
        auto& host = *hosts[i];

        if (othersLater)
            ASSERT_TRUE (host.openView()) << host.problem;

        EXPECT_TRUE (paints (host)) << "window " << i << " of those that stay shows "
                                    << unpaintedPixels (host.grab()) << " pixels it has not painted";
        EXPECT_TRUE (takesAClick (host)) << "window " << i << " of those that stay";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Host, VST3InstanceTeardown,
    ::testing::Values (
        // Ardour: both windows opened and closed, the second instance deleted, the first window
        // opened again.
        Case { "OneRunLoopBothWindowsHidden", 2, 1, Window::hidden, Window::hidden, true },
        Case { "OneRunLoopFirstOpenedLeaves", 2, 0, Window::hidden, Window::hidden, true },
        Case { "OneRunLoopWindowOpenAtDeletion", 2, 1, Window::open, Window::open, true },
        Case { "OneRunLoopViewRemovedOnClose", 2, 1, Window::viewRemoved, Window::open, true },
        Case { "OneRunLoopThreeInstances", 3, 1, Window::open, Window::hidden, true },
        Case { "OneRunLoopFrameClearedBeforeRemoval", 2, 1, Window::open, Window::open, true, true },
        Case { "OneRunLoopOtherViewOpenedLaterClosedOneDeleted", 2, 0, Window::viewRemoved,
               Window::notYetOpened, true },
        Case { "OneRunLoopOtherViewOpenedLaterOpenOneDeleted", 2, 0, Window::open, Window::notYetOpened,
               true },
        Case { "ModuleReleasedBeforeTheNextInstance", 2, 0, Window::open, Window::notYetLoaded, true },
        Case { "RunLoopPerViewBothWindowsHidden", 2, 1, Window::hidden, Window::hidden, false },
        Case { "RunLoopPerViewFirstOpenedLeaves", 2, 0, Window::open, Window::open, false },
        // The deleted view's registration with its own run loop must go with it, whatever the
        // frame holds by then: the run loop goes with the window.
        Case { "RunLoopPerViewFrameClearedBeforeRemoval", 2, 1, Window::open, Window::open, false, true },
        Case { "RunLoopPerViewFirstOpenedFrameClearedBeforeRemoval", 2, 0, Window::open, Window::open, false,
               true },
        Case { "RunLoopPerViewViewReleasedWithoutRemoval", 2, 1, Window::open, Window::open, false, false,
               true },
        Case { "RunLoopPerViewFirstOpenedViewReleasedWithoutRemoval", 2, 0, Window::open, Window::open, false,
               false, true }),
    [] (const auto& p) { return std::string (p.param.name); });
} // namespace
