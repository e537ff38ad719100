#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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

    The writes are heard by the host as the user's edits (a gesture each; the dynamics switch-off follows the type
    change without one of its own). A load (a preset, a host's restore, a program change) triggers none of this:
    its values stand exactly as stored.

    The listeners may run on the audio thread (host automation), so they only note what is asked; the message
    thread writes it (at once after an edit made there, within one poll after automation). The engine does not
    wait for that: it takes a band switched on into use, and a pass filter's dynamics out of it, in the same block
    (FiltersAttach), and a copy of the state taken meanwhile gets what is still to be written (addPendingTo), so what
    a host saves is what plays. A request made before a load is dropped when the load starts; one that comes from
    another thread while a load runs is carried out when the load ends (see StateAccess).
*/
class BandRules final
{
public:
    static constexpr size_t kBands = 8;

    /** Listens to each band's "bypass" and "f_type" and to its NA "active"; does not look at their current values.
        Any thread that may build the processor. */
    BandRules (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
               kwstate::StateAccess& stateAccess);
    /** Stops listening; nothing pending is written afterwards. */
    ~BandRules();

    /** Forgets every request not carried out yet: a load is about to set every value. Any thread. */
    void dropPending() noexcept;

    /** Writes what was asked and not written yet. The caller holds the state lock; not the audio thread. */
    void carryOut();

    /** Writes into complete copies of the two trees (TreeValues::completeCopyOf) what carryOut would write now.
        The caller holds the state lock; not the audio thread. */
    void addPendingTo (juce::ValueTree& parametersCopy, juce::ValueTree& parametersNACopy) const;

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

    struct Write
    {
        juce::RangedAudioParameter* parameter;
        float normalisedValue;
        bool isGesture;
        bool isNA; // a parameter of the NA tree
    };

    void changed (int tag, float plainValue);
    /** Calls write (Write) for each value the pending requests stand for, in the order carryOut writes them;
        takes the requests when take is true. */
    template <typename WriteFn>
    void forEachPendingWrite (bool take, WriteFn&& write) const;

    kwstate::StateAccess& access;

    // Looked up once when built: listeners may run on the audio thread, where an ID string allocates.
    struct BandParameters
    {
        juce::RangedAudioParameter* active = nullptr;
        juce::RangedAudioParameter* dynamicOn = nullptr;
        std::array<juce::RangedAudioParameter*, kwpanel::kNumResetParameters> resets{};
    };
    std::array<BandParameters, kBands> bandParameters{};

    // Any thread, per band: the last request heard decides between an activation and a reset; a switch-off of the
    // dynamics comes on top. Mutable: a copy of the state reads them without taking them.
    mutable std::array<std::atomic<int>, kBands> pendingActions{};
    mutable std::array<std::atomic<bool>, kBands> isDynamicOffPending{};

    kwstate::DeferredUpdate catchUp;
    // Last: it stops listening first when this object goes.
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandRules)
};
} // namespace kwp
