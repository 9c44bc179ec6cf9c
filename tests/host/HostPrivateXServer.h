#pragma once

#include <string>
#include <vector>

namespace host_testing
{
/** An Xvfb of this process's own, for what a plug-in meets on X servers unlike the test display.

    Started in an IPC namespace of its own, the server cannot attach shared memory this process
    makes, as a display forwarded over ssh cannot: the client's shared-memory check is then
    answered with errors. Other servers leave out extensions with Xvfb's own arguments
    ("-extension MIT-SHM").

    Every X connection the process opens from then on, its own and a loaded plug-in's, goes to this
    server: DISPLAY names it for as long as the object lives. Connections opened before stay on
    the old display, so the object is made before the process opens any; and it has to outlive
    every connection to it (Xlib ends a process whose server goes away under an open
    connection), so a test holds it for the life of the process (see forThisProcess). */
class HostPrivateXServer
{
public:
    /** Starts the server and waits until it takes clients. With ownIpcNamespace the server runs
        in an IPC namespace of its own (as root, or in a user namespace of its own otherwise). */
    HostPrivateXServer (bool ownIpcNamespace, const std::vector<std::string>& extraArguments);

    /** Ends the server and gives DISPLAY back its old value. */
    ~HostPrivateXServer();

    /** The one server of this kind for the rest of the process, started on the first call; only
        one kind per process. Null when one of another kind runs already. */
    static HostPrivateXServer* forThisProcess (bool ownIpcNamespace,
                                               const std::vector<std::string>& extraArguments);

    /** Whether a server of any kind was started by forThisProcess in this process. */
    static bool startedInThisProcess();

    bool isRunning() const noexcept { return pid > 0; }

    /** Why the server is not running, when it is not. */
    const std::string& failure() const noexcept { return whyNot; }

    /** ":N", the display the server took. */
    const std::string& displayName() const noexcept { return name; }

private:
    int pid = -1;
    std::string name, previousDisplay, whyNot;
    bool hadDisplay = false, ownNamespace = false;
    std::vector<std::string> arguments;

    HostPrivateXServer (const HostPrivateXServer&) = delete;
    HostPrivateXServer& operator= (const HostPrivateXServer&) = delete;
};
} // namespace host_testing
