#include "HostPrivateXServer.h"
#include "HostTestHelpers.h"
#include "HostXErrorWatch.h"
#include "HostXLoop.h"
#include "HostXWindowActions.h"

#include <dlfcn.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using host_testing::HostPrivateXServer;
using host_testing::HostXErrorWatch;
using host_testing::HostXLoop;
using host_testing::HostXWindowActions;

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The XEmbed messages a GTK socket sends to the window embedded in it.
constexpr long xembedEmbeddedNotify = 0, xembedWindowActivate = 1, xembedWindowDeactivate = 2,
               xembedFocusIn = 4, xembedFocusOut = 5, xembedFocusCurrent = 0;

/** A list of errors, each kind once with its count. */
std::string summary (const std::vector<std::string>& errors)
{
    std::map<std::string, int> kinds;

    for (const auto& error : errors)
        ++kinds[error];

    std::string lines = std::to_string (errors.size()) + " X errors through the plug-in:";

    for (const auto& [kind, count] : kinds)
        lines += "\n  " + std::to_string (count) + " x " + kind;

    return lines;
}

/** An X server the strict host runs on: the test display, or a server of the test's own. */
struct XServerKind
{
    const char* name;
    bool ownServer = false;
    bool ownIpcNamespace = false;
    std::vector<std::string> arguments;
};

// A display forwarded over ssh, or a server in another IPC namespace, has the shared-memory
// extension but cannot attach a segment the plug-in made; some servers have no such extension.
const XServerKind xServerKinds[] = {
    { "TheTestDisplay", false, false, {} },
    { "AServerThatCannotAttachThePlugInsSharedMemory", true, true, {} },
    { "AServerWithoutSharedMemory", true, false, { "-extension", "MIT-SHM" } },
};

std::vector<XServerKind> ownXServerKinds()
{
    std::vector<XServerKind> kinds;

    for (const auto& kind : xServerKinds)
        if (kind.ownServer)
            kinds.push_back (kind);

    return kinds;
}

void PrintTo (const XServerKind& kind, std::ostream* out)
{
    *out << kind.name;
}

std::string nameOf (const ::testing::TestParamInfo<XServerKind>& kind)
{
    return kind.param.name;
}

/** Points the process at the server of its kind before anything in it connects to X, or says why
    this process cannot run on it. */
struct XServerInUse
{
    explicit XServerInUse (const XServerKind& kind)
    {
        if (!kind.ownServer)
        {
            if (HostPrivateXServer::startedInThisProcess())
                notInThisProcess = "an earlier test moved this process to a server of its own";

            return;
        }

        // Connections opened before stay where they are: the host's own JUCE connection, and the
        // plug-in's, whose module stays loaded once loaded.
        if (!HostPrivateXServer::startedInThisProcess() &&
            (host_testing::juceConnectionIsOpen() || plugInIsLoaded()))
        {
            notInThisProcess =
                "this process is connected to the test display already (ctest runs each test in a "
                "process of its own)";
            return;
        }

        auto* server = HostPrivateXServer::forThisProcess (kind.ownIpcNamespace, kind.arguments);

        if (server == nullptr)
            notInThisProcess = "an earlier test moved this process to a server of another kind";
        else if (!server->isRunning())
            failure = server->failure();
    }

    static bool plugInIsLoaded()
    {
        const auto library = torvaneBundle().getChildFile ("Contents/x86_64-linux/Torvane_64.so");
        auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);

        if (handle != nullptr)
            dlclose (handle);

        return handle != nullptr;
    }

    std::string notInThisProcess, failure;
};

/** A host to which any X error raised through the plug-in is fatal, as it is to a GTK host (here
    the errors are recorded, and each test expects none), with a connection and windows of its own
    beside the test host's JUCE window, on each kind of X server. */
class VST3HostWindowInAStrictHost : public ::testing::TestWithParam<XServerKind>
{
protected:
    void SetUp() override
    {
        if (!server.notInThisProcess.empty())
            GTEST_SKIP() << "Not on " << GetParam().name << ": " << server.notInThisProcess;

        ASSERT_TRUE (server.failure.empty()) << "No server of its own: " << server.failure;
        ASSERT_TRUE (host.isOpen());
        watch.addHostConnection (host.connection());

        // A desktop's settings manager, whose window the plug-in's connection watches from its
        // start. Not on the test display: every other test process there would watch it too.
        if (GetParam().ownServer)
        {
            settingsManager = host.becomeSettingsManager();
            host.sync();
        }

        {
            // The host draws while it loads the plug-in, as a host does while it opens a session.
            HostXLoop busy (watch, HostXLoop::busyDrawing());
            ASSERT_TRUE (busy.isRunning());
            busy.waitForRounds (2);
            plugin = loadTorvane();
        }

        ASSERT_NE (plugin, nullptr);
    }

    /** Every error raised through the plug-in so far. The plug-in's own message thread reads its
        connection, and with it any error, about every millisecond; nothing outside it can tell
        when it has, so it is given a moment first. */
    std::vector<std::string> plugInErrorsSoFar()
    {
        pump (200);
        return watch.takePlugInErrors();
    }

    /** The view's window and the host window holding it, as the host's toolkit sees them. */
    struct Windows
    {
        unsigned long view = 0, holder = 0;
    };

    Windows windowsOf (HostedPluginWindow& window)
    {
        auto* peer = window.editor != nullptr ? window.editor->getPeer() : nullptr;

        if (peer == nullptr)
            return {};

        Windows w;
        w.view =
            host.findForeignWindowBelow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
        w.holder = host.parentOf (w.view);
        return w;
    }

    // First: every connection below goes to this test's server.
    XServerInUse server { GetParam() };

    // The display stays this test's between its windows: no other test's window takes the focus or
    // the pointer in between.
    ui_testing::ScopedDisplayLock displayLock;
    HostXErrorWatch watch;
    HostXWindowActions host;
    unsigned long settingsManager = 0;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

INSTANTIATE_TEST_SUITE_P (XServers, VST3HostWindowInAStrictHost, ::testing::ValuesIn (xServerKinds), nameOf);

TEST_P (VST3HostWindowInAStrictHost, LoadingAndRunningThePlugInWithNoWindowRaisesNoXError)
{
    // A second instance in the same process, both run and their states taken and given back.
    auto second = loadTorvane();
    ASSERT_NE (second, nullptr);

    for (auto* instance : { plugin.get(), second.get() })
    {
        instance->prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);

        juce::MemoryBlock state;
        instance->getStateInformation (state);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        instance->releaseResources();
    }

    second.reset();

    const auto errors = plugInErrorsSoFar();
    EXPECT_TRUE (errors.empty()) << summary (errors);
}

TEST_P (VST3HostWindowInAStrictHost, NothingTheHostDoesWithTheWindowRaisesAnXErrorThroughThePlugIn)
{
    struct Case
    {
        const char* name;
        std::function<void (HostXWindowActions&, const Windows&)> act; // between open and close
    };

    const Case cases[] = {
        { "opened and closed at once", [] (auto&, auto&) {} },
        { "closed after it was drawn", [] (auto&, auto&) { pump (150); } },
        { "resized by the host as it closes",
          [] (auto& x, auto& w)
          {
              pump (100);
              x.resize (w.holder, 800, 600);
              x.resize (w.view, 800, 600);
              x.sync();
          } },
        { "moved into another host window, which the host then destroys",
          [] (auto& x, auto& w)
          {
              pump (100);
              const auto other = x.createTopLevel (1024, 768);
              x.reparent (w.holder, other);
              x.sync();
              pump (50);
              x.destroy (other);
              x.sync();
              pump (50);
          } },
        { "focus messages still queued when the host destroys its window",
          [] (auto& x, auto& w)
          {
              pump (100);
              x.sendXEmbed (w.view, xembedEmbeddedNotify, 0, (long) w.holder, 0);
              x.sendXEmbed (w.view, xembedWindowActivate);
              x.sendXEmbed (w.view, xembedFocusIn, xembedFocusCurrent);
              x.sendXEmbed (w.view, xembedFocusOut);
              x.sendXEmbed (w.view, xembedWindowDeactivate);
              x.destroy (w.holder);
              x.sync();
              pump (50);
          } },
        { "its window destroyed by the host before the view is removed",
          [] (auto& x, auto& w)
          {
              pump (100);
              x.destroy (w.holder);
              x.sync();
              pump (50);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        for (int round = 0; round < 3; ++round)
        {
            {
                HostedPluginWindow window (*plugin);
                ASSERT_NE (window.editor, nullptr);
                pump (20);
                const auto windows = windowsOf (window);
                ASSERT_NE (windows.view, 0u) << "the plug-in's view is not inside the host window";
                c.act (host, windows);
            }

            pump (50);
        }

        const auto errors = watch.takePlugInErrors();
        EXPECT_TRUE (errors.empty()) << summary (errors);
    }
}

TEST_P (VST3HostWindowInAStrictHost, FocusMessagesWhileTheFocusedWindowComesAndGoesRaiseNoXError)
{
    {
        HostedPluginWindow window (*plugin);
        ASSERT_NE (window.editor, nullptr);
        pump (100);
        const auto windows = windowsOf (window);
        ASSERT_NE (windows.view, 0u);

        // Away from the windows: while the focus is on the root window, X gives the window under
        // the pointer focus events of its own, which this test leaves out.
        host.movePointerTo (1270, 1010);
        host.sync();

        HostXLoop churn (watch, HostXLoop::focusChurn());
        ASSERT_TRUE (churn.isRunning());

        // Focus in and out, with the plug-in's event loop run between messages, until the focus has
        // come and gone often enough for the race to be a likely one.
        const auto until = juce::Time::getMillisecondCounter() + 20000;
        int messages = 0;

        while ((messages < 400 || churn.rounds() < 200) && juce::Time::getMillisecondCounter() < until)
        {
            host.sendXEmbed (windows.view, messages++ % 2 == 0 ? xembedFocusIn : xembedFocusOut,
                             xembedFocusCurrent);
            host.sync();
            pump (1);
        }

        ASSERT_GE (churn.rounds(), 200) << "the focus did not come and go";
        const auto errors = watch.takePlugInErrors();
        EXPECT_TRUE (errors.empty()) << "while the focus messages came: " << summary (errors);
    }

    pump (50);
    const auto errors = watch.takePlugInErrors();
    EXPECT_TRUE (errors.empty()) << "when the window closed: " << summary (errors);
}

/** The same host on a server of the test's own only, where the host may do what would reach other
    test processes on the shared test display. */
class VST3PlugInOnAStrictHostsOwnDesktop : public VST3HostWindowInAStrictHost
{
};

INSTANTIATE_TEST_SUITE_P (OwnXServers, VST3PlugInOnAStrictHostsOwnDesktop,
                          ::testing::ValuesIn (ownXServerKinds()), nameOf);

TEST_P (VST3PlugInOnAStrictHostsOwnDesktop, ReplacingTheSettingsManagerWithNoWindowOpenRaisesNoXError)
{
    ASSERT_NE (settingsManager, 0u);

    // A settings manager that starts over and over (a session starting up, a manager restarted
    // by its supervisor): each new window takes the settings over before the last one goes. The
    // plug-in's connection follows each one on its own message thread, reading its settings and
    // watching it, and may meet a window that has already gone again.
    auto current = settingsManager;
    std::vector<std::string> errors;

    for (int replaced = 0; replaced < 2000 && errors.empty(); ++replaced)
    {
        const auto next = host.becomeSettingsManager();
        host.destroy (current);
        host.sync();
        current = next;
        errors = watch.takePlugInErrors();
    }

    for (auto& error : plugInErrorsSoFar())
        errors.push_back (std::move (error));

    EXPECT_TRUE (errors.empty()) << summary (errors);
}
} // namespace
