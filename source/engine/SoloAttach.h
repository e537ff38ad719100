#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParaUpdater.h"
#include "engine/Controller.h"
#include "engine/ParameterWatch.h"

#include <array>
#include <atomic>
#include <memory>

namespace kwp
{
/**
    Keeps at most one solo (a band's filter, "solo", or its side-chain filter, "side_solo"), tells the controller
    which one, and re-raises the solo when the soloed band's filter changes. Switching a second solo on clears the
    first one's parameter at once; the host hears of it in a gesture on the message thread (this object's timer).

    parameterChanged may run on any thread: it only stores atomics (no lock, no message, no allocation).
*/
template <typename FloatType>
class SoloAttach final : private juce::Timer
{
public:
    static constexpr size_t kBands = 8;
    static constexpr std::array<const char*, 7> kIDs { "f_type", "freq", "Q", "side_freq", "side_Q", "solo", "side_solo" };
    static constexpr size_t kSoloStem = 5, kSideSoloStem = 6; // indices of "solo" and "side_solo" in kIDs

    /** Makes the updaters, watches the seven stems of every band and switches every solo off. Message thread. */
    SoloAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters, Controller<FloatType>& controller);

    /** Stops watching and announcing. Message thread. */
    ~SoloAttach() override;

    /** Carries one change to the engine. Any thread; the watch calls it for every change of a watched parameter. */
    void parameterChanged (const juce::String& parameterID, float newValue);

    /** Gives the engine band b's solo values where they differ from what it has: after a band rule set them without
        telling their listeners. Any thread; only stores atomics. */
    void refreshBand (size_t b);

    /** Tells the host about solo switches made since the last call. Message thread; the timer calls it. */
    void handOver();

    /** Drops announcements not made yet, before a state or preset load. Any thread. */
    void cancelPendingHandOvers() noexcept;

private:
    void timerCallback() override { handOver(); }

    juce::AudioProcessorValueTreeState& parametersRef;
    Controller<FloatType>& controllerRef;

    std::array<std::unique_ptr<kwp::ParaUpdater>, kBands> soloUpdaters, sideSoloUpdaters; // built once
    // Any thread: the solo switched on last, band * 2 + (1 for the side-chain filter), in one atomic.
    std::atomic<int> lastSolo { 0 };

    // Band b's stem j under the tag b * kIDs.size() + j.
    ParameterWatch watch;
    static int tagOf (size_t band, size_t stemIndex) noexcept { return static_cast<int> (band * kIDs.size() + stemIndex); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloAttach)
};

extern template class SoloAttach<double>;
} // namespace kwp
