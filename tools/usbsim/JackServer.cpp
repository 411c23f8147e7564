/*
 * Runs jackd with its dummy backend as a child process and keeps track of it by pid. start forks
 * and execs it with the preloads removed from the environment and its output in the log, isRunning
 * reaps it without blocking once it has exited, and stop ends it with SIGTERM, falling back to
 * SIGKILL. A pid of 0 means no child, and the destructor stops any server still running.
 */
#include "JackServer.h"

#include <glib.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

JackServer::~JackServer()
{
    stop();
}

bool JackServer::start (const std::string& serverName, const std::string& logPath, std::string& error)
{
    name = serverName;
    // The returned path is newly allocated and is freed with g_free once copied.
    auto* found = g_find_program_in_path ("jackd");

    if (found == nullptr)
    {
        error = "jackd is not installed (package jackd2); give --no-audio to run without audio devices";
        return false;
    }

    const std::string program (found);
    g_free (found);

    // -t 5000 gives clients five seconds, in milliseconds, to register.
    const auto rate = std::to_string (sampleRate), period = std::to_string (periodFrames);
    // A client that registers while the machine is loaded (sanitized tests in parallel) can take
    // longer than the server's default half second; the server would then turn it away.
    std::vector<std::string> arguments{ program, "--no-realtime", "-t", "5000", "-n", name, "-d", "dummy", "-r", rate, "-p", period, "-C", "0", "-P", "0" };
    std::vector<char*> argv;

    // argv points into arguments, so arguments must stay alive until execve.
    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    // Everything but the preloads: umockdev's library makes jackd abort.
    std::vector<char*> envp;

    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp (*variable, "LD_PRELOAD=", 11) != 0)
            envp.push_back (*variable);

    envp.push_back (nullptr);

    // O_CLOEXEC keeps the log out of the parent's later children; the dup2 copies in this child do
    // not carry the flag and so survive exec.
    const auto log = ::open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    if (log < 0)
    {
        error = "cannot write " + logPath + ": " + std::strerror (errno);
        return false;
    }

    // The parent's pid is taken before fork so the child can tell whether the parent died before
    // prctl took effect.
    const auto parent = getpid();
    pid = fork();

    if (pid == 0)
    {
        // Between fork and exec only async-signal-safe calls.
        prctl (PR_SET_PDEATHSIG, SIGTERM);

        // If the parent is already gone, the death signal would never come.
        if (getppid() != parent)
            _exit (1);

        dup2 (log, STDOUT_FILENO);
        dup2 (log, STDERR_FILENO);
        execve (argv[0], argv.data(), envp.data());
        // 127 marks a failed exec.
        _exit (127);
    }

    ::close (log);

    // fork failed; pid goes back to 0 so isRunning and stop see no server.
    if (pid < 0)
    {
        pid = 0;
        error = std::string ("cannot start jackd: ") + std::strerror (errno);
        return false;
    }

    return true;
}

bool JackServer::isRunning()
{
    if (pid == 0)
        return false;

    int status = 0;

    // Reaps an exited child, so the pid is never signalled after it is gone.
    if (waitpid (pid, &status, WNOHANG) == pid)
        pid = 0;

    return pid != 0;
}

void JackServer::stop()
{
    if (! isRunning())
        return;

    kill (pid, SIGTERM);

    // Polls every 10 ms for up to three seconds.
    for (int waited = 0; waited < 3000 && isRunning(); waited += 10)
        g_usleep (10 * 1000);

    if (isRunning())
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
        pid = 0;
    }
}
