#include "gui/DeferredUpdate.h"

#include <vector>

namespace kwgui
{
/** The one timer that serves every DeferredUpdate alive: it exists while at least one does. Message thread
    only, so its list needs no lock. Updates may be created or destroyed by the updates it runs. */
class DeferredUpdatePoll final : private juce::Timer
{
public:
    static void join (DeferredUpdate* u)
    {
        auto& instance = get();
        if (instance == nullptr)
            instance.reset (new DeferredUpdatePoll());
        instance->members.push_back (u);
    }

    static void leave (DeferredUpdate* u)
    {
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

    void timerCallback() override
    {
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

namespace
{
// The message thread as last seen by a DeferredUpdate being built (always there). JUCE's own test takes a mutex.
std::atomic<juce::Thread::ThreadID> messageThreadID{nullptr};
} // namespace

DeferredUpdate::DeferredUpdate (std::function<void()> updateToRun) : update (std::move (updateToRun))
{
    JUCE_ASSERT_MESSAGE_THREAD
    messageThreadID.store (juce::Thread::getCurrentThreadId());
    DeferredUpdatePoll::join (this);
}

DeferredUpdate::~DeferredUpdate()
{
    JUCE_ASSERT_MESSAGE_THREAD
    DeferredUpdatePoll::leave (this);
    cancelPendingUpdate();
}

bool DeferredUpdate::isMessageThread() noexcept
{
    // A thread id (pthread_self) against an atomic: no lock, no system call. Should the host ever move its
    // message thread, requests from the new one are still served, by the poll instead of at once.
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
    runIfPending();
}

void DeferredUpdate::runIfPending()
{
    if (pending.exchange (false) && update)
        update();
}
} // namespace kwgui
