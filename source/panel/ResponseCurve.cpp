/*
 * Turns a display filter's levels into the paths that the curve layers paint. A filter goes
 * through prepare once, then updateResponse refreshes its levels when its settings change.
 * buildThinnedPath maps those levels to pixels through a DBArea and drops points that add nothing
 * visible, and handOver swaps the result into the path that paint reads. Only that last step takes
 * the lock.
 */
#include "panel/ResponseCurve.h"

#include "parameters/SharedTables.h"

#include <cmath>

namespace kwpanel
{
namespace
{
constexpr double kReferenceSampleRate = 48000.0;
constexpr float kInverseLastPoint = 1.0f / static_cast<float> (kNumCurvePoints - 1);
// A point is kept when dropping it would move the line by more than this, in pixels.
constexpr float kThinningTolerance = 0.01f;
} // namespace

float DBArea::yOf (double dB) const noexcept
{
    // With y 0, height 200 and maximumDB 12, +6 dB gives 100 - 6 / 12 * 200 * 0.5 = 50, a quarter
    // of the way down. Levels beyond the range are not clamped and land outside the rectangle.
    const auto level = centreY() - static_cast<float> (dB) / maximumDB * height * 0.5f;
    return std::isfinite (level) ? level : ResponseCurve::kOffscreen;
}

float DBArea::xOfPoint (size_t i) const noexcept
{
    return x + width * static_cast<float> (i) * kInverseLastPoint;
}

float DBArea::xOfFreq (double hz) const noexcept
{
    // 10 Hz gives ln 1 = 0, the left edge, and 22 kHz gives ln 2200 times its inverse = 1, the
    // right edge. hz must be above 0.
    return x + width * static_cast<float> (std::log (hz / 10.0) * ResponseCurve::kInverseAxisSpan);
}

void AtomicArea::set (juce::Rectangle<float> r) noexcept
{
    x.store (r.getX());
    y.store (r.getY());
    width.store (r.getWidth());
    height.store (r.getHeight());
}

juce::Rectangle<float> AtomicArea::get() const noexcept
{
    return {x.load(), y.load(), width.load(), height.load()};
}

void ResponseCurve::prepare (Filter& filter)
{
    filter.prepare (kReferenceSampleRate);
    filter.prepareDBSize (ws.size());
}

bool ResponseCurve::updateResponse (Filter& filter)
{
    return filter.updateMagnitude (ws);
}

void ResponseCurve::buildThinnedPath (juce::Path& path, const std::vector<double>& dBs, const DBArea& area)
{
    path.clear();
    // The clear has already run, so too short a level list leaves an empty path instead of reading
    // past its end.
    if (dBs.size() < kNumCurvePoints)
        return;

    // The level span of one pixel: a smaller change cannot show unless it is a turning point.
    const double dBStep = 2.0 * static_cast<double> (area.maximumDB) / static_cast<double> (area.height);
    const auto pointAt = [&] (size_t i) { return juce::Point<float> (area.xOfPoint (i), area.yOf (dBs[i])); };

    // The anchor is the last reference for straightness, the pending point the last one that may be needed.
    auto anchor = pointAt (0);
    auto pending = anchor;
    auto reference = dBs[0];
    path.startNewSubPath (anchor);

    const auto keepPendingIfBent = [&] (juce::Point<float> next)
    {
        const auto t = (pending.x - anchor.x) / (next.x - anchor.x);
        if (std::abs ((1.0f - t) * next.y + t * anchor.y - pending.y) > kThinningTolerance)
        {
            path.lineTo (pending);
            return true;
        }
        return false;
    };

    for (size_t i = 1; i + 1 < kNumCurvePoints; ++i)
    {
        const auto v = dBs[i];
        // With maximumDB 12 and height 240 one pixel spans 24 / 240 = 0.1 dB.
        const bool isStep = std::abs (reference - v) >= dBStep;
        // Both tests include equality, so every inner point of a flat stretch counts as an extreme
        // and passes on to the bend check.
        const bool isMaximum = v >= dBs[i - 1] && v >= dBs[i + 1];
        const bool isMinimum = v <= dBs[i - 1] && v <= dBs[i + 1];
        if (!(isStep || isMaximum || isMinimum))
            continue;

        const auto next = pointAt (i);
        if (keepPendingIfBent (next))
            anchor = next;
        pending = next;
        // The reference moves only at points that got this far, so a gentle slope adds up: at 0.04
        // dB per point and a 0.1 dB step, the third point (0.12 dB) passes.
        reference = v;
    }

    const juce::Point<float> end (area.x + area.width, area.yOf (dBs[kNumCurvePoints - 1]));
    // The loop stops one short of the last point because it looks at i + 1. The end is therefore
    // drawn here, unconditionally.
    keepPendingIfBent (end);
    path.lineTo (end);
}

void ResponseCurve::strokeOutline (const juce::Path& curve, juce::Path& outline, float thickness, float pixelScale)
{
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, curve, {}, pixelScale);
}

void ResponseCurve::handOver (juce::Path& curve, juce::Path& scratch, juce::Path& shown, juce::SpinLock& lock,
                              bool isHardwareRenderer, float thickness, float pixelScale)
{
    auto& finished = isHardwareRenderer ? curve : scratch;
    if (!isHardwareRenderer)
        strokeOutline (curve, scratch, thickness, pixelScale);
    // Stroking is finished before the lock is taken, so the lock covers nothing but the swap.
    // Afterwards the finished path holds what was shown before.
    const juce::SpinLock::ScopedLockType hold (lock);
    shown.swapWithPath (finished);
}
} // namespace kwpanel
