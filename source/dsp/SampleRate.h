#pragma once

#include <cmath>

namespace kwdsp
{
/** Lowest sample rate the DSP blocks run at. Below it, the millisecond-based ramp and block lengths round to zero
    samples; a smaller (or invalid) rate given to a prepare is raised to this value. */
inline constexpr double kMinSampleRate = 2000.0;

/** Returns the sample rate the blocks use for a host rate (Hz): at least kMinSampleRate, NaN counts as too low. */
inline double clampSampleRate (double sampleRate)
{
    return (std::isfinite (sampleRate) && sampleRate >= kMinSampleRate) ? sampleRate : kMinSampleRate;
}
} // namespace kwdsp
