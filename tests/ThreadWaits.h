#pragma once

#include <juce_core/juce_core.h>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace orvane_test
{
/** The calling thread's id as the kernel (and /proc/self/task) names it. */
inline long kernelThreadId()
{
    return static_cast<long> (::syscall (SYS_gettid));
}

/** Whether the thread whose kernel id is tid sleeps waiting for lock, which another thread holds. No portable call
    tells; Linux shows what a sleeping thread waits in (/proc/self/task/<tid>/syscall): a futex wait on the lock's
    address, which on Linux is that of the mutex a juce::CriticalSection is made of. Nothing when the kernel does
    not show it. Any thread. */
inline std::optional<bool> isWaitingFor (long tid, const juce::CriticalSection& lock)
{
    static_assert (sizeof (juce::CriticalSection) == sizeof (pthread_mutex_t),
                   "a critical section is one mutex, whose first word is its futex");
    std::ifstream in ("/proc/self/task/" + std::to_string (tid) + "/syscall");
    std::string call, firstArgument;
    if (!(in >> call))
        return std::nullopt;
    if (call != std::to_string (SYS_futex) || !(in >> firstArgument))
        return false; // running, or in another call
    return std::stoull (firstArgument, nullptr, 16) == reinterpret_cast<std::uintptr_t> (&lock);
}

/** Whether this kernel shows what a sleeping thread waits for (see isWaitingFor). */
inline bool canSeeLockWaits()
{
    const juce::CriticalSection lock;
    return isWaitingFor (kernelThreadId(), lock).has_value();
}

/** Checks done() until it holds, running `between` after each check that fails, or until timeoutMs have passed;
    says whether it holds. */
template <typename Predicate, typename Step>
bool checkUntil (Predicate&& done, int timeoutMs, Step&& between)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        between();
    }
    return true;
}

/** Waits until done() holds, checking every millisecond, or until timeoutMs have passed; says whether it holds.
    For what other threads bring about while this one must not run the message loop. */
template <typename Predicate>
bool waitUntil (Predicate&& done, int timeoutMs = 20000)
{
    return checkUntil (done, timeoutMs, [] { std::this_thread::sleep_for (std::chrono::milliseconds (1)); });
}
} // namespace orvane_test
