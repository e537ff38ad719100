#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace kwstate
{
/**
    Orders what one processor does with its whole state: loads (a preset, a host's restore, a program change) and
    copies (a host's save, a preset save) never overlap, and the work that follows parameter changes later (the band
    rules catching up on the message thread) never runs inside a load.

    It also tells parameter listeners which writes are a load's own: those of the thread that runs the load. A load
    sets every value as stored, so listeners derive nothing from its writes; a change from any other thread at the
    same time (host automation on the audio thread) is the host's and keeps its effects.

    The lock is for threads that may wait (the message thread, the host's threads), never the audio thread:
    listeners only ask isThisThreadLoading(), which is one atomic load.
*/
class StateAccess final
{
public:
    StateAccess() = default;

    /** Runs a load for its lifetime on the calling thread: takes the lock, and the outermost of nested loads on one
        thread runs onLoadStarted before any value is written. At its end the thread stops counting as loading and
        onLoadEnded runs, still under the lock, so it can carry out what other threads asked for meanwhile. Any
        thread but the audio thread. */
    class ScopedLoad final
    {
    public:
        explicit ScopedLoad (StateAccess& accessToUse);
        ~ScopedLoad();

    private:
        StateAccess& access;
        JUCE_DECLARE_NON_COPYABLE (ScopedLoad)
    };

    /** Held while the state is copied or derived values are written: loads wait for it. Any thread but the audio
        thread; nests on one thread. */
    using ScopedLock = juce::CriticalSection::ScopedLockType;
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    /** Whether the calling thread is running a load now. Any thread: no lock, no system call. */
    bool isThisThreadLoading() const noexcept;

    /** Whether any thread is running a load now. Any thread. */
    bool isLoading() const noexcept { return loadingThread.load() != nullptr; }

    /** How many loads have started (nested ones count once), wrapping round. It counts up before a load writes
        anything, so a reader that sees the same count twice with no load running in between saw no load. Any
        thread: one atomic load. */
    juce::uint32 getLoadCount() const noexcept { return loadCount.load(); }

    // Set by the owner before the first load; run on the loading thread under the lock.
    std::function<void()> onLoadStarted, onLoadEnded;

private:
    juce::CriticalSection lock;
    int depth = 0; // under the lock
    std::atomic<juce::Thread::ThreadID> loadingThread{nullptr};
    std::atomic<juce::uint32> loadCount{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateAccess)
};
} // namespace kwstate
