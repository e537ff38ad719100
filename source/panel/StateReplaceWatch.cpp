/*
 * Detects state loads by comparing a remembered load count with the current one.
 */
#include "panel/StateReplaceWatch.h"

namespace kwpanel
{
StateReplaceWatch::StateReplaceWatch (const kwstate::StateAccess& stateAccess)
    : access (stateAccess), seenLoadCount (stateAccess.getLoadCount())
{
}

bool StateReplaceWatch::isPending() const noexcept
{
    return access.isLoading() || access.getLoadCount() != seenLoadCount.load();
}

bool StateReplaceWatch::take() noexcept
{
    // One reading serves both uses, so a load counted after it is left for the next call.
    const auto count = access.getLoadCount();
    return seenLoadCount.exchange (count) != count;
}
} // namespace kwpanel
