#pragma once

#include <atomic>

#include "state/StateAccess.h"

namespace kwpanel
{
/**
    Notices when the processor's whole state is replaced: a preset load or a host's state restore, which then sets
    every parameter the new state changes. It reads the load count of the processor's state access rather than
    listening to the parameter trees, whose listeners run on whichever thread replaces them (a host's own thread)
    and whose listener lists are not safe to change there while the editor comes and goes. Built and destroyed on
    the message thread.
*/
class StateReplaceWatch final
{
public:
    explicit StateReplaceWatch (const kwstate::StateAccess& stateAccess);

    /** Whether a load runs now or one came since the last `take`. Any thread: atomic loads only. */
    bool isPending() const noexcept;

    /** Returns whether a load came since the last call, and forgets it. Message thread. */
    bool take() noexcept;

private:
    const kwstate::StateAccess& access;
    // The load count as of the last take (or the watch's start). Read on any thread.
    std::atomic<juce::uint32> seenLoadCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateReplaceWatch)
};
} // namespace kwpanel
