#include "engine/GridCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kwp
{
namespace
{
/** Relative float comparison used to tell a flat segment from a sloped one. */
bool approximatelyEqual (float a, float b) noexcept
{
    if (!std::isfinite (a) || !std::isfinite (b))
        return a == b;

    const auto diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min() ||
           diff <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<float>::epsilon();
}

/** Reads one coordinate; the format keeps points inside the unit square, and keeping them
    there also keeps every table index in range whatever the file holds. */
float readCoordinate (const juce::ValueTree& point, const juce::Identifier& name)
{
    const auto v = static_cast<float> (static_cast<double> (point.getProperty (name)));
    return std::isfinite (v) ? std::clamp (v, 0.f, 1.f) : 0.f;
}

const juce::Identifier kXY{"XY"};
const juce::Identifier kV{"V"};
const juce::Identifier kX{"x"};
const juce::Identifier kY{"y"};

// How far a handle may pull a segment away from the straight line (1 would be a corner).
constexpr float kMaxBend = 0.99f;
} // namespace

GridCache::GridCache() = default;

void GridCache::loadCurvePreset (juce::ValueTree tree)
{
    loadError = false;

    const auto xy = tree.getChildWithName (kXY);
    const auto v = tree.getChildWithName (kV);

    if (xy.getNumChildren() > kMaxPointsInFile || v.getNumChildren() > kMaxPointsInFile)
    {
        refuse();
        return;
    }

    const auto nodeCount = xy.getNumChildren();
    for (int i = 0; i < nodeCount; ++i)
    {
        const auto point = xy.getChild (i);
        xyPoints[static_cast<size_t> (i)] = {readCoordinate (point, kX), readCoordinate (point, kY)};
    }
    pointNum = static_cast<std::uint8_t> (nodeCount);

    // handles beyond those in the file keep their previous values
    for (int j = 0; j < v.getNumChildren(); ++j)
    {
        const auto point = v.getChild (j);
        vPoints[static_cast<size_t> (j)] = {readCoordinate (point, kX), readCoordinate (point, kY)};
    }

    isRising.fill (false);
    for (size_t i = 0; i < pointNum; ++i)
    {
        const auto next = (i + 1) % pointNum;
        const auto y0 = xyPoints[i].y;
        const auto y1 = xyPoints[next].y;
        isRising[i] = y1 > y0;

        const auto hi = std::max (y0, y1);
        const auto lo = std::min (y0, y1);
        vPortions[i] = approximatelyEqual (hi, lo) ? 0.f : (vPoints[i].y - lo) / (hi - lo);
    }

    buildTable();
}

void GridCache::refuse()
{
    loadError = true;
    pointNum = 0;
    tableBuffer.fill (0.f);
    curveTable.fill (0.f);
}

void GridCache::buildTable()
{
    tableBuffer.fill (0.f);

    for (size_t i = 0; i < pointNum; ++i)
        buildSegment (i);

    // NaN-safe clamp: a degenerate segment must not leave a non-finite entry behind
    for (auto& value : tableBuffer)
        value = value > 0.f ? std::min (value, 1.f) : 0.f;

    std::copy_n (tableBuffer.begin(), tableSize, curveTable.begin());
}

void GridCache::buildSegment (size_t i)
{
    const auto next = (i + 1) % pointNum;
    const auto [x0, y0] = std::pair{xyPoints[i].x, xyPoints[i].y};
    const auto [x1, y1] = std::pair{xyPoints[next].x, xyPoints[next].y};

    auto k = static_cast<int> (x0 * static_cast<float> (tableSize));
    auto e = static_cast<int> (x1 * static_cast<float> (tableSize));

    if (e >= k)
    {
        if (k == e && next == 0) // a single node spans the whole width
            e += tableSize;
    }
    else if (k < tableSize)
    {
        e += tableSize; // wraps past the right edge into the upper half
    }
    else
    {
        k -= tableSize;
        if (k == e)
            return;
    }

    const auto falling = y0 > y1;
    const auto hi = falling ? y0 : y1;
    const auto lo = falling ? y1 : y0;

    auto upper = false;
    auto bend = 0.f;
    auto u = 0.f;
    if (!approximatelyEqual (hi, lo))
    {
        const auto t = (vPoints[i].y - lo) / (hi - lo);
        upper = t >= 0.5f;
        bend = upper ? (t - 0.5f) * kMaxBend * -2.f : t * kMaxBend * 2.f - kMaxBend;
        const auto g = 1.f / (hi - lo);
        u = (g - 1.f) * bend + g;
    }

    if (e == k)
    {
        if (k <= tableSize - 2)
        {
            tableBuffer[static_cast<size_t> (k)] = 1.f - lo;
            tableBuffer[static_cast<size_t> (k + 1)] = 1.f - hi;
        }
    }
    else if (bend + u == 0.f)
    {
        for (auto j = k; j < e; ++j)
            tableBuffer[static_cast<size_t> (j)] = 1.f - lo;
    }
    else
    {
        const auto w = e - k;
        if (w > 0)
        {
            const auto step = 1.f / static_cast<float> (w);
            // a segment ending at the right edge starts at s = 0 and still reaches s = 1
            auto c = e != tableSize ? 1 : 0;
            for (int l = 0; l < w; ++l)
            {
                if (k + l == tableSize - 1)
                    ++c;
                const auto s = static_cast<float> (l + c) * step;
                const auto denominator = s * bend + u;

                float value;
                int index;
                if (!upper)
                {
                    value = (u - s) / denominator - lo;
                    index = falling ? e - 1 - l : k + l;
                }
                else
                {
                    value = (s - u) / denominator + 2.f - hi;
                    index = falling ? k + l : e - 1 - l;
                }
                tableBuffer[static_cast<size_t> (index)] = value;
            }
        }
    }

    for (size_t j = 0; j < static_cast<size_t> (tableSize); ++j)
        tableBuffer[j] += tableBuffer[j + static_cast<size_t> (tableSize)];
}
} // namespace kwp
