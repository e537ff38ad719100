#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace kwstate
{
/**
    Keeps the message thread still while an object is torn down on another thread. Some hosts (and the LV2
    wrapper on Linux, which runs its own message thread) destroy a plugin away from the message thread, where
    timer and async callbacks of the object's members could otherwise run against members already destroyed.

    park() (any thread but the message thread) asks the message thread to wait inside one callback and returns
    once it does; the wait ends when this object is destroyed. Declared as an owner's first member, it is
    destroyed last, so every other member goes while the message thread waits. Both waits are bounded: a message
    thread that does not answer within kParkTimeoutMs is not waited for, and it never stays parked longer than
    kMaxParkMs.
*/
class MessageThreadParking final
{
public:
    MessageThreadParking() = default;
    ~MessageThreadParking();

    /** Parks the message thread unless called on it, by a thread that holds the message-manager lock, or when
        there is none. */
    void park();

    static constexpr int kParkTimeoutMs = 2000;
    static constexpr int kMaxParkMs = 10000;

private:
    struct Events
    {
        juce::WaitableEvent parked, release;
    };
    std::shared_ptr<Events> events; // shared with the parked callback, which may outlive this object

    JUCE_DECLARE_NON_COPYABLE (MessageThreadParking)
};
} // namespace kwstate
