#pragma once

#include <atomic>

namespace kwdsp
{
/** Clears a request flag and says whether it was set. Audio thread, once per block or sub-block: flags are rarely
    set, and a plain load costs far less than the atomic exchange (a locked instruction) that only runs when the
    flag is up. A flag raised after the load is taken at the next call. */
inline bool takeFlag (std::atomic<bool>& flag) noexcept
{
    return flag.load (std::memory_order_relaxed) && flag.exchange (false);
}
} // namespace kwdsp
