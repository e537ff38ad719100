#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace kwstate
{
/** A message-thread update that parameter callbacks on any thread may ask for. JUCE's VST3 and LV2 wrappers
    deliver host automation inside the audio callback, where posting a message would take a lock and make a
    system call; so a request from any thread but the message thread only raises a flag, which a shared
    message-thread poll (about 60 times a second) picks up. A request on the message thread posts an
    asynchronous update at once, so edits made in the editor show without waiting for the poll.

    Built on any thread (a host may build its plugin away from JUCE's message thread). Destroyed on the message
    thread, or on another thread only while the message thread is held still (a message-manager lock, or the
    processor's MessageThreadParking), so that the update cannot be running meanwhile. */
class DeferredUpdate final : private juce::AsyncUpdater
{
public:
    /** `update` runs on the message thread, once per burst of requests. */
    explicit DeferredUpdate (std::function<void()> update);
    ~DeferredUpdate() override;

    /** Asks for one run of the update. Any thread; on other threads than the message thread it only stores a
        flag (no lock, no allocation, no system call). */
    void request() noexcept;

    /** Runs the update now if one was requested and has not run yet. Message thread. */
    void handleUpdateNowIfNeeded();

    /** Drops a pending request. Any thread. */
    void cancel();

    /** Whether a request waits for its run. Any thread. */
    bool isPending() const noexcept { return pending.load(); }

    /** Whether the calling thread is the message thread: the thread the updates last ran on (or, before any ran,
        the one that built a DeferredUpdate while being JUCE's message thread). No lock, no allocation (JUCE's own
        test takes a mutex). Any thread. */
    static bool isMessageThread() noexcept;

    /** The interval of the shared poll that picks up requests made off the message thread. */
    static constexpr int kPollIntervalMs = 16;

private:
    friend class DeferredUpdatePoll;

    void handleAsyncUpdate() override;
    void runIfPending();

    // Message thread.
    std::function<void()> update;

    // Any thread.
    std::atomic<bool> pending{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeferredUpdate)
};
} // namespace kwstate
