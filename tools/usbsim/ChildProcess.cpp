/*
 * Spawns the command through GLib with a merged environment and keeps its pid and a child watch.
 * On exit it reaps the child, clears both, and passes a shell-style status to the stored callback.
 */
#include "ChildProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::~ChildProcess()
{
    if (watch != 0)
        g_source_remove (watch);
}

bool ChildProcess::start (const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
                          ExitCallback onExit, std::string& error)
{
    std::vector<gchar*> arguments;

    for (const auto& argument : command)
        arguments.push_back (const_cast<gchar*> (argument.c_str()));

    arguments.push_back (nullptr);

    auto** childEnvironment = g_get_environ();

    for (const auto& [name, value] : environment)
        childEnvironment = g_environ_setenv (childEnvironment, name.c_str(), value.c_str(), TRUE);

    GError* failure = nullptr;
    // The command is looked up in the PATH of the merged environment; not reaping lets the child
    // watch collect the exit status, and the child shares the simulator's standard input.
    const auto flags = (GSpawnFlags) (G_SPAWN_SEARCH_PATH_FROM_ENVP | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_CHILD_INHERITS_STDIN);
    const auto started = g_spawn_async (nullptr, arguments.data(), childEnvironment, flags, childSetup,
                                        GINT_TO_POINTER (getpid()), &pid, &failure);
    g_strfreev (childEnvironment);

    if (! started)
    {
        error = "cannot run " + command.front() + ": " + failure->message;
        g_clear_error (&failure);
        return false;
    }

    exitCallback = std::move (onExit);
    watch = g_child_watch_add (pid, exitedThunk, this);
    return true;
}

void ChildProcess::sendSignal (int signal)
{
    // After the exit has been handled pid is 0, so a late signal cannot reach a reused process ID.
    if (pid != 0)
        kill (pid, signal);
}

void ChildProcess::childSetup (gpointer parentPid)
{
    // Runs between fork and exec: only async-signal-safe calls.
    prctl (PR_SET_PDEATHSIG, SIGKILL);

    // If the simulator died before prctl ran, the child was already re-parented and the death
    // signal would never come, so it exits instead.
    if (getppid() != GPOINTER_TO_INT (parentPid))
        _exit (1);
}

void ChildProcess::exitedThunk (GPid exitedPid, gint waitStatus, gpointer self)
{
    auto& child = *static_cast<ChildProcess*> (self);
    g_spawn_close_pid (exitedPid);
    child.pid = 0;
    child.watch = 0;

    const auto exitStatus = WIFEXITED (waitStatus)     ? WEXITSTATUS (waitStatus)
                            : WIFSIGNALED (waitStatus) ? 128 + WTERMSIG (waitStatus)
                                                       : 1;
    child.exitCallback (exitStatus);
}
