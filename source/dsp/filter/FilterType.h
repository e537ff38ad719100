#pragma once

#include <array>
#include <cstddef>

namespace kwdsp::filter
{
/** Band shapes. The band parameter "f_type" reaches values 0 to 4; the others come from internal designs. */
enum class FilterType : int
{
    peak = 0,
    lowShelf,
    highShelf,
    lowPass,
    highPass,
    notch,
    bandPass,
    tiltShelf,
    bandShelf
};

/** How a band's sections are connected: biquads in series, state-variable sections in series, or (for the
    shapes that have one) a parallel form whose filtered copy the controller adds to the dry signal. */
enum class FilterStructure : int
{
    serial = 0,
    stateVariable = 1,
    parallel = 2
};

/** One second-order section {a0, a1, a2, b0, b1, b2}: denominator first, then numerator. */
using Section = std::array<double, 6>;

/** The sections of one band, designed from index 0 on. */
template <size_t N>
using Sections = std::array<Section, N>;

/** Largest number of sections a band uses. */
inline constexpr size_t kMaxSections = 16;
} // namespace kwdsp::filter
