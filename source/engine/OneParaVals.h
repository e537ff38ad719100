#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <vector>

namespace kwp
{
/**
    One attack or release table ("Bands" of region values, "CrossPoints" of region borders) as numbers that any
    thread can read without a lock. The group tree's listener rewrites them on the message thread under a sequence
    count; a reader that overlaps a rewrite reads again, so it never sees a half-written table and never waits on
    a lock (tables change only while the engine is built).
*/
class OneParaVals final : private juce::ValueTree::Listener
{
public:
    /** The five values of a region: base ("main") and target times in ms, peak and rms smoothing, mix. */
    struct Region
    {
        float main = 0.f, target = 0.f, peak = 0.f, rms = 0.f, mix = 0.f;
    };

    /** Listens to a group tree with n "Vals" and n - 1 "Cross" children. Message thread. */
    OneParaVals (juce::ValueTree groupTree, juce::String name);
    ~OneParaVals() override;

    const juce::String& getGroupName() const noexcept { return groupName; }
    size_t getNumRegions() const noexcept { return numRegions; }

    /** Region r's values. Any thread, lock-free. */
    Region getRegion (size_t r) const noexcept;
    /** Region edge e: 2k is val - fade and 2k + 1 is val + fade of the k-th border. Any thread, lock-free. */
    float getCrossPoint (size_t e) const noexcept;

    /** The values for a band at hz: a region's own values below its first edge, a linear (in Hz) cross-fade of
        two neighbours between the two edges of their border, the last region's values above the last edge.
        Any thread, lock-free. */
    Region valuesAt (float hz) const noexcept;

private:
    void valueTreePropertyChanged (juce::ValueTree& child, const juce::Identifier& property) override;

    template <typename Read>
    auto readConsistent (Read&& read) const noexcept;

    const juce::String groupName;
    const size_t numRegions;

    // Written on the message thread inside an odd sequence count, read on any thread.
    std::vector<std::atomic<float>> crossPoints, mains, targets, peaks, rmses, mixes;
    std::atomic<unsigned> sequence { 0 };

    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneParaVals)
};
} // namespace kwp
