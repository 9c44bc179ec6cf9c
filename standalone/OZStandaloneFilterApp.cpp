#include "OZStandaloneFilterApp.h"
#include "OZSettingsFileOptions.h"
#include "OZUnreadableSettings.h"

#include <vector>

#if JUCE_LINUX || JUCE_BSD
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

/** Turns SIGTERM into the operating system's quit request. Logging out and service managers end
    programs on Linux with SIGTERM; without a handler the program would die on the spot and lose
    the settings it writes at shutdown. A signal handler may do almost nothing, so it only writes a
    byte into a pipe that the message loop watches; the quit itself runs on the message thread. */
class OZStandaloneFilterApp::TerminationSignalWatcher
{
public:
    explicit TerminationSignalWatcher (std::function<void()> onRequest)
    {
#if JUCE_LINUX || JUCE_BSD
        if (::pipe (pipeEnds) != 0)
        {
            pipeEnds[0] = pipeEnds[1] = -1;
            return;
        }

        for (auto end : pipeEnds)
        {
            ::fcntl (end, F_SETFL, ::fcntl (end, F_GETFL) | O_NONBLOCK);
            ::fcntl (end, F_SETFD, FD_CLOEXEC);
        }

        writeEnd = pipeEnds[1];

        juce::LinuxEventLoop::registerFdCallback (pipeEnds[0],
                                                  [onRequest = std::move (onRequest)] (int fd)
                                                  {
                                                      char bytes[16];

                                                      while (::read (fd, bytes, sizeof (bytes)) > 0)
                                                      {
                                                      }

                                                      onRequest();
                                                  });

        struct sigaction action
        {
        };
        action.sa_handler = signalled;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed = ::sigaction (SIGTERM, &action, &previous) == 0;
#else
        juce::ignoreUnused (onRequest);
#endif
    }

    ~TerminationSignalWatcher()
    {
#if JUCE_LINUX || JUCE_BSD
        if (installed)
            ::sigaction (SIGTERM, &previous, nullptr);

        writeEnd = -1;

        if (pipeEnds[0] >= 0)
        {
            juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
            ::close (pipeEnds[0]);
            ::close (pipeEnds[1]);
        }
#endif
    }

private:
#if JUCE_LINUX || JUCE_BSD
    static void signalled (int)
    {
        const char byte = 1;

        if (writeEnd >= 0) [[maybe_unused]]
            const auto written = ::write (writeEnd, &byte, 1);
    }

    static inline volatile std::sig_atomic_t writeEnd = -1;
    int pipeEnds[2] { -1, -1 };
    struct sigaction previous
    {
    };
    bool installed = false;
#endif

    JUCE_DECLARE_NON_COPYABLE (TerminationSignalWatcher)
};

OZStandaloneFilterApp::OZStandaloneFilterApp()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    appProperties.setStorageParameters (OZSettingsFileOptions::get (getApplicationName()));
}

OZStandaloneFilterApp::~OZStandaloneFilterApp()
{
    terminationWatcher = nullptr;
    mainWindow = nullptr;
}

const juce::String OZStandaloneFilterApp::getApplicationName()
{
    return JucePlugin_Name;
}

const juce::String OZStandaloneFilterApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

bool OZStandaloneFilterApp::moreThanOneInstanceAllowed()
{
    return true;
}

void OZStandaloneFilterApp::initialise (const juce::String&)
{
    const auto now = juce::Time::getCurrentTime();

    // Before JUCE reads the settings, a file that is not the program's own is kept aside unread;
    // where that cannot be done, the program runs without settings.
    auto userOptions = appProperties.getStorageParameters();
    userOptions.commonToAllUsers = false;
    settingsMayBeOpened =
        OZUnreadableSettings::keepAsideBeforeReading (userOptions.getDefaultFile(), now).mayOpenSettings;

    mainWindow.reset (createWindow());

    // Before anything writes the settings, a file the program could not read, or whose state
    // did not restore, is kept aside.
    if (settingsMayBeOpened)
        if (auto* settings = appProperties.getUserSettings())
            OZUnreadableSettings::keepIfNeeded (*settings, *mainWindow->getPluginHolder(), now);

    mainWindow->setVisible (true);

    terminationWatcher = std::make_unique<TerminationSignalWatcher> ([this] { systemRequestedQuit(); });
}

void OZStandaloneFilterApp::shutdown()
{
    terminationWatcher = nullptr;
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void OZStandaloneFilterApp::anotherInstanceStarted (const juce::String&) {}

void OZStandaloneFilterApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder()->savePluginState();

    // On Windows this is the end of the session (WM_QUERYENDSESSION): once the session-end
    // messages have been answered, Windows may end the process before the message loop gets to
    // shutdown(), so the state just saved goes to disk now rather than only at shutdown.
    appProperties.saveIfNeeded();

    auto& modalManager = *juce::ModalComponentManager::getInstance();
    const auto numModal = modalManager.getNumModalComponents();

    if (numModal == 0)
    {
        quit();
        return;
    }

    // Dismissing one changes the indices of the others, so collect them first, lowest first.
    std::vector<juce::Component::SafePointer<juce::Component>> openModals;

    for (int i = numModal; --i >= 0;)
        openModals.emplace_back (modalManager.getModalComponent (i));

    for (auto& modal : openModals)
        if (modal != nullptr)
            modal->exitModalState (0);

    // The dismissed components finish on the message loop; ask again once they have.
    juce::Timer::callAfterDelay (100,
                                 []
                                 {
                                     if (auto* app = juce::JUCEApplicationBase::getInstance())
                                         app->systemRequestedQuit();
                                 });
}

juce::OZStandaloneFilterWindow* OZStandaloneFilterApp::createWindow()
{
    return new juce::OZStandaloneFilterWindow (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        settingsMayBeOpened ? appProperties.getUserSettings() : nullptr);
}

START_JUCE_APPLICATION (OZStandaloneFilterApp)
