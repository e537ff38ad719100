#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/ParameterWatch.h"
#include "parameters/SharedTables.h"
#include "state/DeferredUpdate.h"
#include "state/StateAccess.h"

namespace kwp
{
/**
    The rules that keep every band's settings consistent, whether or not an editor exists:
    - switching a band's "bypass" off puts it in use (NA "active" := 1);
    - taking a band out of use ("active" := 0) returns its dynamics, solo, shape and stereo settings to their
      defaults, so a band brought back later starts clean;
    - turning a dynamic band into a pass filter switches its dynamics off: a pass filter has no gain to move.

    A rule acts at the moment it is asked, on whatever thread: it sets the parameters' values at once (atomic
    stores, as ParaUpdater does) and hands them to the engine (onValuesSet), so every write that comes later, the
    host's or a load's, wins over it, and a copy of the state taken at any moment holds what plays. Only the telling
    waits for the message thread (carryOut): the parameters' listeners and the host hear each write then, as the
    user's edits (a gesture each; the dynamics switch-off follows the type change without one of its own), unless
    the value has been written over since, in which case that write has told them already.

    A load (a preset, a host's restore, a program change) triggers none of this: its values stand exactly as
    stored. A rule asked for from another thread while a load runs waits for the load's end and then acts as if it
    had acted when asked: not at all where the load has since written its trigger (that band's "bypass", "active"
    or type), and on no parameter written after it was asked. Every write is stamped from one counter for that.

    Listeners may run on the audio thread (host automation): everything but the load's end, carryOut and copies
    only stores atomics (no lock, no message, no allocation).
*/
class BandRules final
{
public:
    static constexpr size_t kBands = 8;

    /** Listens to each band's reset parameters and NA "active"; does not look at their current values. Any thread
        that may build the processor. */
    BandRules (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
               kwstate::StateAccess& stateAccess);
    /** Stops listening; nothing is told afterwards. */
    ~BandRules();

    /** Called with a band whose parameters a rule has just set without telling their listeners, on the thread that
        asked: the engine's listeners take the new values from there. Must only store atomics. Set before any
        change can arrive. */
    std::function<void (size_t band)> onValuesSet;

    /** A load is starting on this thread, which already counts as loading: waits until no rule is half way through
        acting on another thread, so none writes inside the load. The caller holds the state lock. */
    void loadStarted();

    /** The load on this thread has ended: the rules asked for meanwhile act now, as far as the load has not written
        over them. The caller holds the state lock; not the audio thread. */
    void loadEnded();

    /** Tells the listeners and the host what the rules have set since the last call. Message thread, holding the
        state lock (the catch-up does both). */
    void carryOut();

    /** Writes into complete copies of the two trees (TreeValues::completeCopyOf) what the rules have set and not
        told yet, as the parameters hold it now, after waiting for a rule half way through acting: a copy taken
        while a rule acts on another thread gets all of its writes, not some. The caller holds the state lock; not
        the audio thread. */
    void addPendingTo (juce::ValueTree& parametersCopy, juce::ValueTree& parametersNACopy) const;

private:
    enum Rule : int
    {
        activateRule,
        resetRule,
        dynamicsOffRule,
        ruleCount
    };

    // A band's parameters that the rules write or are triggered by: the reset's, in kResetIDs order, then "active".
    static constexpr size_t kActiveTarget = kwpanel::kNumResetParameters;
    static constexpr size_t kTargets = kActiveTarget + 1;

    void changed (int tag, float plainValue);
    void ask (size_t band, Rule rule, std::uint64_t stamp);
    /** Carries a rule out for a band as asked at stamp: writes each value not written over since. Returns whether
        it wrote any. */
    bool act (size_t band, Rule rule, std::uint64_t stamp);
    std::uint64_t nextStamp() noexcept { return stamps.fetch_add (1) + 1; }
    void waitForRulesActing() const noexcept;

    kwstate::StateAccess& access;

    struct Band
    {
        std::array<juce::RangedAudioParameter*, kTargets> targets{};
        juce::RangedAudioParameter *sideFreq = nullptr, *sideQ = nullptr; // derived by the engine from the shape
    };
    std::array<Band, kBands> bands{}; // looked up once: listeners may run where an ID string would allocate

    // Any thread. Stamps order every write and request; 0 means none.
    std::atomic<std::uint64_t> stamps{0};
    // Per band and target: the stamp of the last write (a listener heard it, or a rule made it).
    std::array<std::array<std::atomic<std::uint64_t>, kTargets>, kBands> lastWrites{};
    // Per band and target: a rule's write not told yet, as stamp * 2 + 1 when it is told in a gesture.
    mutable std::array<std::array<std::atomic<std::uint64_t>, kTargets>, kBands> untold{};
    // Per band and rule: the stamp of a request that waits for the load's end.
    std::array<std::array<std::atomic<std::uint64_t>, ruleCount>, kBands> waiting{};
    // Threads between deciding to act at once and having acted: a load starts only when none is.
    mutable std::atomic<int> acting{0};

    kwstate::DeferredUpdate catchUp;
    // Last: it stops listening first when this object goes.
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandRules)
};
} // namespace kwp
