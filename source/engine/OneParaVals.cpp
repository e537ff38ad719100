/*
 * Keeps one group's per-region values and the cross-fade edges between regions in atomics, so that
 * readers get a matching set without a lock. Property changes in the tree arrive through
 * valueTreePropertyChanged, which copies the changed child into the atomics between two increments
 * of a sequence counter. The getters read through readConsistent, which repeats a read until the
 * counter is even and unchanged around it. The counter's parity only works while rewrites don't
 * overlap, so tree changes must come one at a time.
 */
#include "engine/OneParaVals.h"

namespace kwp
{
namespace
{
const juce::Identifier kMain { "main" }, kTarget { "target" }, kPeak { "peak" }, kRms { "rms" }, kMix { "mix" };
const juce::Identifier kVal { "val" }, kFade { "fade" };

float readFloat (const juce::ValueTree& child, const juce::Identifier& name)
{
    return static_cast<float> (static_cast<double> (child.getProperty (name)));
}

size_t regionsOf (const juce::ValueTree& groupTree)
{
    // At least one region, because the constructor sizes the edges as 2 * (numRegions - 1), which
    // would wrap around at zero. One region has no edges, four have six.
    return static_cast<size_t> (std::max (1, groupTree.getChild (0).getNumChildren()));
}
} // namespace

OneParaVals::OneParaVals (juce::ValueTree groupTree, juce::String name)
    : groupName (std::move (name)), numRegions (regionsOf (groupTree)), crossPoints (2 * (numRegions - 1)),
      mains (numRegions), targets (numRegions), peaks (numRegions), rmses (numRegions), mixes (numRegions),
      tree (std::move (groupTree))
{
    tree.addListener (this);
}

OneParaVals::~OneParaVals()
{
    tree.removeListener (this);
}

template <typename Read>
auto OneParaVals::readConsistent (Read&& read) const noexcept
{
    for (;;)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        // A rewrite is under way (only while the engine is built): read again rather than wait on anything.
        if ((before & 1u) != 0)
            continue;
        const auto result = read();
        // Keeps the relaxed loads in read() from moving past the second look at the counter, which
        // would let a half-rewritten set pass as consistent.
        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) == before)
            return result;
    }
}

OneParaVals::Region OneParaVals::getRegion (size_t r) const noexcept
{
    if (r >= numRegions)
        return {};
    return readConsistent ([&] {
        constexpr auto relaxed = std::memory_order_relaxed;
        return Region { mains[r].load (relaxed), targets[r].load (relaxed), peaks[r].load (relaxed),
                        rmses[r].load (relaxed), mixes[r].load (relaxed) };
    });
}

float OneParaVals::getCrossPoint (size_t e) const noexcept
{
    if (e >= crossPoints.size())
        return 0.f;
    return readConsistent ([&] { return crossPoints[e].load (std::memory_order_relaxed); });
}

OneParaVals::Region OneParaVals::valuesAt (float hz) const noexcept
{
    return readConsistent ([&] {
        constexpr auto relaxed = std::memory_order_relaxed;
        const auto region = [&] (size_t r) {
            return Region { mains[r].load (relaxed), targets[r].load (relaxed), peaks[r].load (relaxed),
                            rmses[r].load (relaxed), mixes[r].load (relaxed) };
        };
        for (size_t e = 0; e < crossPoints.size(); ++e)
        {
            const auto edge = crossPoints[e].load (relaxed);
            // Written as a negation so that a NaN frequency passes every edge and ends in the last
            // region.
            if (! (hz < edge))
                continue;
            // Below an even edge the region is pure; between the two edges of a border its neighbours cross-fade.
            if (e % 2 == 0)
                return region (e / 2);
            // Reaching an odd edge means hz is not below the lower one, so the divisor is positive
            // even where other borders have zero fade. With edges 90 and 110, 105 Hz gives t =
            // 0.75, so mains of 2 and 4 blend to 3.5.
            const auto lower = crossPoints[e - 1].load (relaxed);
            const auto t = (hz - lower) / (edge - lower);
            const auto a = region ((e - 1) / 2), b = region ((e - 1) / 2 + 1);
            const auto blend = [t] (float x, float y) { return x + (y - x) * t; };
            return Region { blend (a.main, b.main), blend (a.target, b.target), blend (a.peak, b.peak),
                            blend (a.rms, b.rms), blend (a.mix, b.mix) };
        }
        return region (numRegions - 1);
    });
}

void OneParaVals::valueTreePropertyChanged (juce::ValueTree& child, const juce::Identifier&)
{
    // The child's position among its siblings is its region or border number; a child without a
    // parent gives -1.
    const auto k = child.getParent().indexOf (child);
    if (k < 0)
        return;
    const auto index = static_cast<size_t> (k);
    const auto type = child.getType().toString();
    constexpr auto relaxed = std::memory_order_relaxed;

    // Makes the counter odd before any value changes; the fence keeps the stores below from
    // becoming visible ahead of it.
    sequence.fetch_add (1, relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    if (type.equalsIgnoreCase ("Vals"))
    {
        // a tree edited from outside may hold more regions than the group was built with
        if (index < numRegions)
        {
            mains[index].store (readFloat (child, kMain), relaxed);
            targets[index].store (readFloat (child, kTarget), relaxed);
            peaks[index].store (readFloat (child, kPeak), relaxed);
            rmses[index].store (readFloat (child, kRms), relaxed);
            mixes[index].store (readFloat (child, kMix), relaxed);
        }
    }
    else if (type.equalsIgnoreCase ("Cross"))
    {
        if (2 * index + 1 < crossPoints.size())
        {
            const auto val = readFloat (child, kVal);
            const auto fade = readFloat (child, kFade);
            // A border at 100 with a fade of 10 gives the edges 90 and 110.
            crossPoints[2 * index].store (val - fade, relaxed);
            crossPoints[2 * index + 1].store (fade + val, relaxed);
        }
    }
    sequence.fetch_add (1, std::memory_order_release);
}
} // namespace kwp
