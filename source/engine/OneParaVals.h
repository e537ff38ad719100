#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <vector>

namespace kwp
{
/**
    One attack or release table ("Bands" of region values, "CrossPoints" of region borders)
    turned into float vectors. The group tree's listener writes the pending vectors on the
    message thread; the audio thread copies them into the current vectors at the start of a
    block after a change, when it gets `lock` without waiting; the handlers read the current vectors on
    the message thread under `lock`.
*/
class OneParaVals final : private juce::ValueTree::Listener
{
public:
    /** Listens to a group tree with n "Vals" and n - 1 "Cross" children. Message thread. */
    OneParaVals (juce::ValueTree groupTree, juce::String name);
    ~OneParaVals() override;

    /** Takes over the pending vectors when the table changed. Audio thread, once per block; only tries the
        lock (never waits), in a block after a change. */
    void updateCurrentValues();

    juce::CriticalSection& getLock() noexcept { return lock; }
    const juce::String& getGroupName() const noexcept { return groupName; }
    size_t getNumRegions() const noexcept { return mains.size(); }

    // read access under the lock: region edges (2 per border: val - fade, val + fade) and
    // the five values of each region
    const std::vector<float>& getCrossPoints() const noexcept { return crossPoints; }
    const std::vector<float>& getMains() const noexcept { return mains; }
    const std::vector<float>& getTargets() const noexcept { return targets; }
    const std::vector<float>& getPeaks() const noexcept { return peaks; }
    const std::vector<float>& getRmses() const noexcept { return rmses; }
    const std::vector<float>& getMixes() const noexcept { return mixes; }

    /** True while a table change waits for the audio thread. Any thread. */
    bool isUpdatePending() const noexcept { return toUpdate.load(); }

private:
    void valueTreePropertyChanged (juce::ValueTree& child, const juce::Identifier& property) override;

    juce::CriticalSection lock;
    const juce::String groupName;

    // current vectors: written by the audio thread's copy, read by the handlers (under lock)
    std::vector<float> crossPoints, mains, targets, peaks, rmses, mixes;
    // pending vectors: written by the tree listener on the message thread (under lock)
    std::vector<float> pendingCrossPoints, pendingMains, pendingTargets, pendingPeaks, pendingRmses, pendingMixes;

    // any thread
    std::atomic<bool> toUpdate{false};

    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneParaVals)
};
} // namespace kwp
