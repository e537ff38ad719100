#pragma once

// A program a test runs beside itself (an audio server, a plugin host), with variables added to its environment,
// its standard output and error collected in a file the test reads while it runs, and nothing on its standard
// input. The program is stopped when the object goes: asked with SIGTERM, and killed if it has not ended 10 seconds
// later.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace orvane_test
{
class ExternalProcess
{
public:
    /** Starts arguments[0], looked up on PATH, with NAME=value entries added to (or replacing those of) this
        process's environment. */
    ExternalProcess (const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
    ~ExternalProcess();

    bool started() const noexcept { return pid > 0; }
    bool isRunning();

    /** Everything the program has written so far. */
    std::string output() const;

    /** Polls until condition (output()) holds, up to timeoutMs; false if it never did or the program ended first. */
    bool waitForOutput (const std::function<bool (const std::string&)>& condition, int timeoutMs);

    /** Waits up to timeoutMs for the program to end by itself; its exit code, or -1 if it is still running or was
        ended by a signal. */
    int waitForExit (int timeoutMs);

    /** Asks the program to end and waits for it (SIGTERM, then SIGKILL after 10 s); true if it ended on the
        request. */
    bool stop();

    ExternalProcess (const ExternalProcess&) = delete;
    ExternalProcess& operator= (const ExternalProcess&) = delete;

private:
    bool reap (int timeoutMs);

    pid_t pid = -1;
    std::string outputPath;
    bool ended = false;
    int exitStatus = 0;
};
} // namespace orvane_test
