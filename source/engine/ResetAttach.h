#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "engine/ParameterWatch.h"
#include "parameters/SharedTables.h"

namespace kwp
{
/**
    Keeps every band's activity and settings consistent, whether or not an editor exists. Switching a band's
    "bypass" off marks it active (NA "active" := 1); switching its "active" off (a band removed) returns its
    dynamics, solo, shape and stereo settings to their defaults, so a removed band comes back clean; turning a
    dynamic band into a pass filter switches its dynamics off, since a pass filter has no gain to move.

    A host state restore or a preset load triggers none of this: the loaded values stand exactly as stored, and
    whatever was still pending from before the load is dropped.

    The listeners may run on the audio thread (host automation), so they only store what is to be done; the message
    thread carries it out: at once after an edit made there (an asynchronous update), within one poll of this
    object's timer after automation (posting a message from the audio thread would lock and call the system). The
    engine does not wait for it: it takes a band switched on as in use in the same block (see FiltersAttach), so
    the audio never depends on when these writes happen.
*/
class ResetAttach final : private juce::Timer, private juce::AsyncUpdater
{
public:
    static constexpr size_t kBands = 8;
    /** Interval of the poll that picks up requests made off the message thread. */
    static constexpr int kPollIntervalMs = 20;

    /** Listens to each band's "bypass" and "f_type" and to its NA "active"; does not look at their current values.
        The two flags tell when a preset load or a state restore runs. Message thread. */
    ResetAttach (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
                 const std::atomic<bool>& presetLoading, const std::atomic<bool>& stateRestoring);
    /** Stops listening; nothing pending is written afterwards. Message thread. */
    ~ResetAttach() override;

    /** Forgets every request not carried out yet: called after a load, whose values stand as stored. Any thread. */
    void dropPending() noexcept;

    /** Carries out whatever is pending now instead of at the next poll. Message thread. */
    void carryOutNow();

private:
    enum Action : int
    {
        none,
        activate,
        reset
    };

    enum Watched : int
    {
        bypassTag,
        activeTag,
        typeTag,
        watchedPerBand
    };

    void changed (int tag, float plainValue);
    bool isLoading() const noexcept;
    void request() noexcept;
    void carryOut();
    void timerCallback() override;
    void handleAsyncUpdate() override;

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    const std::atomic<bool>& isPresetLoading;
    const std::atomic<bool>& isStateRestoring;

    // Looked up once on the message thread: listeners may run on the audio thread, where an ID string allocates.
    struct BandParameters
    {
        juce::RangedAudioParameter* active = nullptr;
        juce::RangedAudioParameter* dynamicOn = nullptr;
        std::array<juce::RangedAudioParameter*, kwpanel::kNumResetParameters> resets{};
    };
    std::array<BandParameters, kBands> bandParameters{};

    // Any thread, per band: the last request heard decides (an activation and a reset before the update: the later
    // one); a switch-off of the dynamics comes on top.
    std::array<std::atomic<int>, kBands> pendingActions{};
    std::array<std::atomic<bool>, kBands> isDynamicOffPending{};

    std::atomic<bool> isPending{false};
    // The thread that built this object, the message thread: requests from it are carried out without waiting for
    // the poll. Compared against the caller's id, no lock (JUCE's own test takes a mutex).
    const juce::Thread::ThreadID messageThreadID = juce::Thread::getCurrentThreadId();
    // Last: it stops listening first when this object goes.
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetAttach)
};
} // namespace kwp
