#include "HostPrivateXServer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host_testing
{
namespace
{
/** The full path of a program on PATH, or an empty string. */
std::string findProgram (const std::string& program)
{
    const char* path = std::getenv ("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";

    for (std::string::size_type start = 0; start <= folders.size();)
    {
        auto end = folders.find (':', start);

        if (end == std::string::npos)
            end = folders.size();

        const auto candidate = folders.substr (start, end - start) + "/" + program;

        if (end > start && access (candidate.c_str(), X_OK) == 0)
            return candidate;

        start = end + 1;
    }

    return {};
}

// The descriptor on which Xvfb writes the number of the display it took, once it takes clients.
constexpr int displayNumberDescriptor = 3;

// Xvfb is up in a fraction of a second; this is only the point at which a server that never
// answers counts as failed.
constexpr auto startTimeLimit = std::chrono::seconds (60);
} // namespace

HostPrivateXServer::HostPrivateXServer (bool ownIpcNamespace, const std::vector<std::string>& extraArguments)
    : ownNamespace (ownIpcNamespace)
    , arguments (extraArguments)
{
    const auto xvfb = findProgram ("Xvfb");
    const auto unshare = findProgram ("unshare");

    if (xvfb.empty() || (ownIpcNamespace && unshare.empty()))
    {
        whyNot = "Xvfb or unshare (util-linux) is not installed";
        return;
    }

    std::vector<std::string> command;

    if (ownIpcNamespace)
    {
        command = { unshare, "--ipc" };

        // Only root may make a namespace by itself; anyone else makes it inside a user namespace
        // of its own, in which the server runs as that namespace's root.
        if (geteuid() != 0)
            command.insert (command.end(), { "--user", "--map-root-user" });

        command.push_back ("--");
    }

    command.insert (command.end(), { xvfb, "-displayfd", std::to_string (displayNumberDescriptor), "-noreset",
                                     "-nolisten", "tcp", "-screen", "0", "1280x1024x24" });
    command.insert (command.end(), extraArguments.begin(), extraArguments.end());

    // Everything the child needs is made before the fork: a process with threads may do only
    // async-signal-safe calls between fork and exec.
    std::vector<char*> argv;

    for (auto& argument : command)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    int pipeEnds[2] = { -1, -1 };

    if (pipe2 (pipeEnds, O_CLOEXEC) != 0)
    {
        whyNot = std::string ("no pipe: ") + std::strerror (errno);
        return;
    }

    const auto parent = getpid();
    const auto child = fork();

    if (child == 0)
    {
        // The server goes with this process, whatever way it ends.
        prctl (PR_SET_PDEATHSIG, SIGTERM);

        if (getppid() != parent)
            _exit (127);

        if (pipeEnds[1] == displayNumberDescriptor)
            fcntl (displayNumberDescriptor, F_SETFD, 0);
        else
            dup2 (pipeEnds[1], displayNumberDescriptor);

        // Xvfb's notes on fonts and keymaps are no part of a test's output.
        const auto devNull = open ("/dev/null", O_WRONLY);

        if (devNull >= 0)
        {
            dup2 (devNull, STDOUT_FILENO);
            dup2 (devNull, STDERR_FILENO);
        }

        execv (argv[0], argv.data());
        _exit (127);
    }

    close (pipeEnds[1]);

    if (child < 0)
    {
        whyNot = std::string ("no fork: ") + std::strerror (errno);
        close (pipeEnds[0]);
        return;
    }

    // The display number, then a line end, once the server takes clients; nothing when it ends
    // before that.
    std::string number;
    const auto until = std::chrono::steady_clock::now() + startTimeLimit;

    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds> (until - std::chrono::steady_clock::now())
                .count();

        pollfd readable { pipeEnds[0], POLLIN, 0 };

        if (left <= 0 || poll (&readable, 1, (int) left) == 0)
        {
            whyNot = "Xvfb did not take clients in time";
            break;
        }

        char c = 0;
        const auto got = read (pipeEnds[0], &c, 1);

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
        {
            whyNot = "Xvfb ended before it took clients";
            break;
        }

        if (c == '\n')
            break;

        number += c;
    }

    close (pipeEnds[0]);

    if (!whyNot.empty() || number.empty())
    {
        kill (child, SIGTERM);
        int status = 0;
        waitpid (child, &status, 0);

        if (whyNot.empty())
            whyNot = "Xvfb gave no display number";

        if (ownIpcNamespace)
            whyNot += " (in an IPC namespace of its own: does this system let " +
                      std::string (geteuid() == 0 ? "root" : "users") + " make one?)";

        return;
    }

    pid = child;
    name = ":" + number;

    if (const char* old = std::getenv ("DISPLAY"))
    {
        hadDisplay = true;
        previousDisplay = old;
    }

    setenv ("DISPLAY", name.c_str(), 1);
}

HostPrivateXServer::~HostPrivateXServer()
{
    if (pid <= 0)
        return;

    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);

    if (hadDisplay)
        setenv ("DISPLAY", previousDisplay.c_str(), 1);
    else
        unsetenv ("DISPLAY");
}

namespace
{
std::unique_ptr<HostPrivateXServer>& processServer()
{
    // Destroyed after main has returned, once the test environment has closed JUCE's connections.
    static std::unique_ptr<HostPrivateXServer> server;
    return server;
}
} // namespace

HostPrivateXServer* HostPrivateXServer::forThisProcess (bool ownIpcNamespace,
                                                        const std::vector<std::string>& extraArguments)
{
    auto& server = processServer();

    if (server == nullptr)
        server = std::make_unique<HostPrivateXServer> (ownIpcNamespace, extraArguments);
    else if (server->ownNamespace != ownIpcNamespace || server->arguments != extraArguments)
        return nullptr;

    return server.get();
}

bool HostPrivateXServer::startedInThisProcess()
{
    return processServer() != nullptr;
}
} // namespace host_testing
