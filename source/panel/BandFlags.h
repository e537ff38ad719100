#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace kwpanel
{
/** The three switches of one band that decide what the display shows of it: whether it is the selected band,
    switched on ("active") and dynamic ("dynamic_on"). The owner hands its parameter callbacks to hearFlag. */
struct BandFlags
{
    /** Stores the flag that a change of "selected_band_idx" or of the band's "active"/"dynamic_on" stands for;
        returns false (and stores nothing) for any other parameter. Any thread: atomic stores only. */
    bool hearFlag (const juce::String& parameterID, float value, size_t band) noexcept;

    // Any thread: as last heard.
    std::atomic<bool> isDynamicOn{false}, isSelected{false}, isActive{false};
};
} // namespace kwpanel
