#pragma once

// Watches what the calling thread does while a probe is alive: heap allocations, the system calls an audio thread
// must never make (writing to a pipe or socket, waiting, sleeping, signalling) and mutex locks. The test binary
// stands in for those C library functions and counts a call only on a thread with a live probe, then hands it
// to the library. The sanitizer builds bring their own stand-ins for the same functions, so there the probe is
// not available and tests that need it skip.

#include <string>

namespace orvane_test
{
class AudioThreadProbe
{
public:
    /** True when the counts are real (glibc, no sanitizer). */
    static bool isAvailable() noexcept;

    /** Starts counting on this thread from zero. */
    AudioThreadProbe() noexcept;
    /** Stops counting on this thread. */
    ~AudioThreadProbe();

    long allocations() const noexcept;
    long systemCalls() const noexcept;
    long locks() const noexcept;
    /** The name of the last system call counted, or an empty string. */
    std::string lastSystemCall() const;

    AudioThreadProbe (const AudioThreadProbe&) = delete;
    AudioThreadProbe& operator= (const AudioThreadProbe&) = delete;
};
} // namespace orvane_test
