/*
 * Runs a program as a child process whose standard output and error go to a temporary file, so its
 * text can be read while it still runs. The constructor spawns the child, the waiting methods poll
 * it against a deadline, and the destructor stops it before deleting the file. Whether the child
 * has ended is decided in `reap`, which collects the exit status once and remembers that in
 * `ended`.
 */
#include "ExternalProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace orvane_test
{
ExternalProcess::ExternalProcess (const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    if (arguments.empty())
        return;

    // A writable array, because mkostemp replaces the X's in place with the name it chose.
    char pathTemplate[] = "/tmp/orvane-process-XXXXXX";
    const int outputFd = mkostemp (pathTemplate, O_CLOEXEC);
    if (outputFd < 0)
        return;
    outputPath = pathTemplate;

    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);
        // The name keeps its '=', so an added "PATH=/x" replaces "PATH=/bin" but leaves
        // "PATHEXT=..." alone.
        const auto name = entry.substr (0, entry.find ('=') + 1);
        bool replaced = false;
        for (const auto& added : environment)
            replaced = replaced || added.compare (0, name.size(), name) == 0;
        if (! replaced)
            variables.push_back (entry);
    }
    variables.insert (variables.end(), environment.begin(), environment.end());

    // These arrays only point into `arguments` and `variables`, so neither may change until the
    // spawn is done.
    std::vector<char*> argv, envp;
    for (const auto& a : arguments)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);
    for (const auto& v : variables)
        envp.push_back (const_cast<char*> (v.c_str()));
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Both streams share one open file and its write position, so they append in turn instead of
    // overwriting each other.
    posix_spawn_file_actions_adddup2 (&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, outputFd, STDERR_FILENO);
    pid_t child = -1;
    if (posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        pid = child;
    posix_spawn_file_actions_destroy (&actions);

    close (outputFd);
}

ExternalProcess::~ExternalProcess()
{
    stop();
    if (! outputPath.empty())
        unlink (outputPath.c_str());
}

bool ExternalProcess::isRunning()
{
    return started() && ! reap (0);
}

std::string ExternalProcess::output() const
{
    std::ifstream file (outputPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool ExternalProcess::waitForOutput (const std::function<bool (const std::string&)>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        // Read before checking whether the program ended, so that its last words still count.
        const bool running = isRunning();
        if (condition (output()))
            return true;
        if (! running || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
}

// Gives -1 when the program never started, is still running at the timeout or was ended by a
// signal.
int ExternalProcess::waitForExit (int timeoutMs)
{
    if (! started() || ! reap (timeoutMs))
        return -1;
    return WIFEXITED (exitStatus) ? WEXITSTATUS (exitStatus) : -1;
}

bool ExternalProcess::reap (int timeoutMs)
{
    // Once collected, the pid may be reused by the system, so it must not be waited for or
    // signalled again.
    if (ended)
        return true;
    // A timeout of 0 still checks once, without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        int status = 0;
        const auto result = waitpid (pid, &status, WNOHANG);
        if (result == pid || (result < 0 && errno == ECHILD))
        {
            exitStatus = status;
            return ended = true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

// True if the program had ended or ended within 10 s of SIGTERM, false if it took SIGKILL.
bool ExternalProcess::stop()
{
    if (! started() || reap (0))
        return true;
    kill (pid, SIGTERM);
    if (reap (10000))
        return true;
    kill (pid, SIGKILL);
    reap (10000);
    return false;
}
} // namespace orvane_test
