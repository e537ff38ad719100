#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>

namespace kwp
{
/**
    Turns a curve file (nodes "XY" and bend handles "V" over the unit square) into a
    lookup table of 1024 single-precision values. Entry j holds 1 - (curve height) at
    about x = j / 1024, i.e. the curve as drawn with y growing downwards; a reader takes
    1 minus the entry.

    Thread: whichever thread calls loadCurvePreset (the message thread at start-up).
    The owner copies curveTable after each load; the cache is never copied itself.
*/
class GridCache final
{
public:
    static constexpr size_t kMaxPoints = 256;
    /** The point counts are 8-bit; a file with more nodes or handles is refused. */
    static constexpr int kMaxPointsInFile = 255;
    static constexpr int kTableSize = 1024;

    GridCache();

    /** Reads the nodes and handles of a curve tree and rebuilds curveTable. An invalid tree
        or one without "XY" gives a table of zeros. A tree with more than 255 nodes or
        handles is refused: zero nodes, a table of zeros and hasLoadError() true. */
    void loadCurvePreset (juce::ValueTree tree);

    /** True when the last load refused its file. */
    bool hasLoadError() const noexcept { return loadError; }

    /** Number of nodes of the last load. */
    int getPointNum() const noexcept { return static_cast<int> (pointNum); }

    /** The table of the last load, 1024 values in 0..1. */
    const std::array<float, kTableSize>& getCurveTable() const noexcept { return curveTable; }

    struct CurvePoint
    {
        float x = 0.f, y = 0.f;
    };

    std::array<CurvePoint, kMaxPoints> xyPoints{};
    std::array<CurvePoint, kMaxPoints> vPoints{};
    std::array<float, kMaxPoints> vPortions{};
    std::array<bool, kMaxPoints> isRising{};
    std::uint8_t pointNum = 1;
    std::array<float, kTableSize> curveTable{};

private:
    void buildTable();
    void buildSegment (size_t i);
    void refuse();

    // the upper half takes the part of a segment that runs past the right edge
    std::array<float, 2 * kTableSize> tableBuffer{};
    int tableSize = kTableSize;
    bool loadError = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridCache)
};
} // namespace kwp
