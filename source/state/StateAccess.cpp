/*
 * Counts nested loads under a re-entrant lock, so only the outermost one publishes the loading
 * thread and runs the callbacks.
 */
#include "state/StateAccess.h"

namespace kwstate
{
StateAccess::ScopedLoad::ScopedLoad (StateAccess& accessToUse) : access (accessToUse)
{
    access.lock.enter();
    if (access.depth++ > 0)
        return;
    access.loadCount.fetch_add (1);
    access.loadingThread.store (juce::Thread::getCurrentThreadId());
    if (access.onLoadStarted != nullptr)
        access.onLoadStarted();
}

StateAccess::ScopedLoad::~ScopedLoad()
{
    if (--access.depth == 0)
    {
        // Cleared before the callback, so isThisThreadLoading already answers false for whatever
        // onLoadEnded writes.
        access.loadingThread.store (nullptr);
        if (access.onLoadEnded != nullptr)
            access.onLoadEnded();
    }
    access.lock.exit();
}

bool StateAccess::isThisThreadLoading() const noexcept
{
    // pthread_self against an atomic: no lock, no system call.
    return loadingThread.load() == juce::Thread::getCurrentThreadId();
}
} // namespace kwstate
