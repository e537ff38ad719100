/*
 * Counts begin and end gesture callbacks per watched parameter; a count above zero means an edit
 * is open on it. Changing band unhooks the old parameters, swaps the pointers and hooks the new
 * ones.
 */
#include "panel/BandGestureWatch.h"

#include "panel/BandParameterListener.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
BandGestureWatch::BandGestureWatch (juce::AudioProcessorValueTreeState& treeToUse, std::vector<const char*> stemsToUse)
    : tree (treeToUse), stems (std::move (stemsToUse))
{
    jassert (stems.size() <= kMaxStems);
}

BandGestureWatch::~BandGestureWatch()
{
    setWatching (false);
}

void BandGestureWatch::watch (size_t band)
{
    // Must precede the swap, since it removes the listener through the pointers still stored.
    setWatching (false);
    band = std::min (band, kwp::kNumBands - 1);
    for (size_t k = 0; k < stems.size() && k < kMaxStems; ++k)
        watched[k] = tree.getParameter (bandParameterID (stems[k], band));
    setWatching (true);
}

bool BandGestureWatch::isEditing (size_t stemIdx) const noexcept
{
    return stemIdx < kMaxStems && openGestures[stemIdx].load() > 0;
}

void BandGestureWatch::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    for (size_t k = 0; k < kMaxStems; ++k)
    {
        if (watched[k] == nullptr || watched[k]->getParameterIndex() != parameterIndex)
            continue;
        if (gestureIsStarting)
            openGestures[k].fetch_add (1);
        else if (openGestures[k].fetch_sub (1) <= 0)
            openGestures[k].store (0); // an end without its begin (the begin came before the watch)
    }
}

void BandGestureWatch::setWatching (bool on)
{
    if (on == isWatching)
        return;
    for (size_t k = 0; k < kMaxStems; ++k)
    {
        // Cleared both ways, or a gesture left open on the old band would count as an edit of the
        // new one.
        openGestures[k].store (0);
        if (watched[k] == nullptr)
            continue;
        if (on)
            watched[k]->addListener (this);
        else
            watched[k]->removeListener (this);
    }
    isWatching = on;
}
} // namespace kwpanel
