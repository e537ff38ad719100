/*
 * Lets a test block until another thread has made progress, by checking a condition about once a
 * millisecond and returning false once timeoutMs has passed, so the caller can fail instead of
 * hanging.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace kwdsp::analyzer::test
{
/** Polls until flag is true or a generous time-out passes; returns the flag. */
inline bool waitFor (const std::atomic<bool>& flag, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (!flag.load())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

// Takes a callable, which runs on the waiting thread and at least once, even with a time-out of 0.
template <typename Predicate>
bool waitUntil (Predicate predicate, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (!predicate())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}
} // namespace kwdsp::analyzer::test
