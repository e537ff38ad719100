#include "state/DeferredUpdate.h"

#include <vector>

namespace kwstate
{
namespace
{
// The message thread as last seen running an update. JUCE's own test takes a mutex.
std::atomic<juce::Thread::ThreadID> messageThreadID{nullptr};

void noteMessageThread() noexcept
{
    messageThreadID.store (juce::Thread::getCurrentThreadId());
}
} // namespace

/** The one timer that serves every DeferredUpdate alive: it exists while at least one does. Members join and leave
    on any thread (a processor may be built on a host's thread), so the list is guarded; the lock is held through a
    pass, which lets an update create or destroy others on the message thread (the lock nests) while a member
    leaving on another thread waits for the pass to end. Never the audio thread: requests touch no list. */
class DeferredUpdatePoll final : private juce::Timer
{
public:
    static void join (DeferredUpdate* u)
    {
        const juce::ScopedLock lock (membersLock());
        auto& instance = get();
        if (instance == nullptr)
            instance.reset (new DeferredUpdatePoll());
        instance->members.push_back (u);
    }

    static void leave (DeferredUpdate* u)
    {
        const juce::ScopedLock lock (membersLock());
        auto& instance = get();
        jassert (instance != nullptr);
        if (instance == nullptr)
            return;

        auto& m = instance->members;
        const auto it = std::find (m.begin(), m.end(), u);
        if (it == m.end())
            return;

        if (instance->passDepth > 0)
        {
            *it = nullptr; // keep the indices of the running pass valid; compacted after it
            instance->hasHoles = true;
        }
        else
        {
            m.erase (it);
        }

        if (std::none_of (m.begin(), m.end(), [] (auto* x) { return x != nullptr; }) && instance->passDepth == 0)
            instance.reset();
    }

    ~DeferredUpdatePoll() override { stopTimer(); }

private:
    DeferredUpdatePoll() { startTimer (DeferredUpdate::kPollIntervalMs); }

    static std::unique_ptr<DeferredUpdatePoll>& get()
    {
        static std::unique_ptr<DeferredUpdatePoll> instance;
        return instance;
    }

    static juce::CriticalSection& membersLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    void timerCallback() override
    {
        noteMessageThread();
        const juce::ScopedLock lock (membersLock());
        ++passDepth;
        // By index, re-reading the size: members that join during the pass are polled in it too.
        for (size_t i = 0; i < members.size(); ++i)
            if (auto* u = members[i])
                u->runIfPending();
        --passDepth;

        if (passDepth > 0 || !hasHoles)
            return;

        members.erase (std::remove (members.begin(), members.end(), nullptr), members.end());
        hasHoles = false;
        if (members.empty())
            get().reset(); // deletes this: nothing may follow
    }

    std::vector<DeferredUpdate*> members;
    int passDepth = 0;
    bool hasHoles = false;
};

DeferredUpdate::DeferredUpdate (std::function<void()> updateToRun) : update (std::move (updateToRun))
{
    if (messageThreadID.load() == nullptr && juce::MessageManager::existsAndIsCurrentThread())
        noteMessageThread();
    DeferredUpdatePoll::join (this);
}

DeferredUpdate::~DeferredUpdate()
{
    DeferredUpdatePoll::leave (this);
    cancelPendingUpdate();
}

bool DeferredUpdate::isMessageThread() noexcept
{
    // A thread id (pthread_self) against an atomic: no lock, no system call. Should the host move JUCE's message
    // thread (a Linux host attaching its run loop does), requests from the new one are served by the poll until
    // the first update runs there.
    return juce::Thread::getCurrentThreadId() == messageThreadID.load();
}

void DeferredUpdate::request() noexcept
{
    pending.store (true);
    if (isMessageThread())
        triggerAsyncUpdate();
}

void DeferredUpdate::handleUpdateNowIfNeeded()
{
    cancelPendingUpdate();
    runIfPending();
}

void DeferredUpdate::cancel()
{
    pending.store (false);
    cancelPendingUpdate();
}

void DeferredUpdate::handleAsyncUpdate()
{
    noteMessageThread();
    runIfPending();
}

void DeferredUpdate::runIfPending()
{
    if (pending.exchange (false) && update)
        update();
}
} // namespace kwstate
