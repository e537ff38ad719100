#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Controller.h"
#include "engine/GridCache.h"
#include "engine/ParaUpdater.h"
#include "engine/ParameterWatch.h"
#include "state/PresetManager.h"

#include <array>
#include <atomic>
#include <memory>

namespace kwp
{
/**
    Carries every change of a band's parameters to the engine: stores values into the controller's and the band
    filters' atomics and raises the flags the audio thread takes at its next block. It also scales band gains by
    "scale", maps "flux" and "Q" through the curve tables, keeps linked side-chain filters matched to their band,
    applies the automatic attack/release regions and restores the manual times when automatic mode is switched
    off. A band whose bypass is switched off is in use for the engine from that moment, and a band turned into a
    pass filter loses its dynamics, even while the rules that set their parameters wait for a load on another thread
    to end (BandRules); a load keeps the stored values.

    Values derived from another parameter ("flux" gives "knee_width", "thresholdDelta" and "ratio"; the band filter
    gives a linked "side_freq" and "side_Q"; switching automatic times off gives "attack"/"release") reach the
    engine and their parameters at once, so the output never depends on when the message thread runs; the host
    hears of them in change gestures from this object's timer. Nothing is derived from a load's own writes (those of
    the thread running it): the loaded values stand as stored.

    parameterChanged may run on any thread (automation or message thread): it only stores atomics (no lock, no
    message, no allocation).
*/
template <typename FloatType>
class FiltersAttach final : private juce::Timer
{
public:
    static constexpr size_t kBands = 8;
    static constexpr size_t kStems = 25;
    static constexpr std::array<const char*, kStems> kIDs {
        "bypass", "f_type", "slope", "freq", "gain", "Q", "lr_type", "dynamic_on", "dynamic_bypass",
        "target_gain", "target_Q", "threshold", "thresholdDelta", "qThreshDelta", "knee_width", "ratio",
        "side_freq", "attack", "release", "side_Q", "single_dyn_link", "dr_type", "flux", "autoAttack",
        "autoRelease"
    };
    static constexpr std::array<float, kStems> kDefaultVs {
        1.0f, 0.0f, 0.0f, 1000.0f, 0.0f, 0.707f, 0.0f, 1.0f, 0.0f, 0.0f, 0.707f, 0.0f, 0.0f,
        0.0f, 0.25f, 4.0f, 1000.0f, 100.0f, 500.0f, 0.707f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f
    };

    /** Loads the curve tables, watches every band parameter of both trees and gives the engine each one's current
        value. Message thread. */
    FiltersAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                   juce::AudioProcessorValueTreeState& parametersNA, Controller<FloatType>& controller,
                   kwstate::PresetManager& presetManager);

    /** Stops announcing and removes every listener. Message thread. */
    ~FiltersAttach() override;

    /** Carries one change to the engine. Any thread; the value is the denormalised one (choice index, 0/1 for
        switches). The watch calls it for every change of a band parameter. */
    void parameterChanged (const juce::String& parameterID, float newValue);

    /** Matches band b's side-chain filter to its band filter: the side filter and "side_freq"/"side_Q" change at
        once, the host hears of it in a gesture. Any thread. */
    void updateSideFQ (size_t b);

    /** Tells the host about derived parameters set since the last call, each in a complete gesture. Message
        thread; the timer calls it every Controller::kHandOverIntervalMs. */
    void handOver();

    /** Gives the engine every band parameter's value where it differs from what the engine has: after a load, where
        the engine may have acted on a change (a band switched on) that the load then replaced without a write of
        its own. Not the audio thread. */
    void refreshEngine();

    /** Gives the engine band b's parameter values where they differ from what it has: after a band rule set them
        without telling their listeners. Any thread; only stores atomics. */
    void refreshBand (size_t b);

    /** Forgets the announcements of derived values not made yet: a load is about to set every value. Any thread. */
    void cancelAnnouncements() noexcept;

    // Curve tables copied at construction, read-only afterwards (any thread).
    std::array<float, GridCache::kTableSize> kneeTable {}, threshTable {}, ratioTable {}, qTable {};

private:
    /** Puts band b in use or out of it for the engine. Any thread. */
    void setActive (size_t b, bool on);
    void handleFlux (size_t b, float v);
    void handleQThreshold (size_t b, float v);
    void handleAutoTime (size_t b, bool isAttack, float v);
    void linkCheck (size_t b);
    bool isLoading() const noexcept;
    double scaledGain (float gainDb) const;
    void setKneeWidth (size_t b, double v);
    void setThresholdDelta (size_t b, double v);
    void setRatio (size_t b, double v);
    void timerCallback() override { handOver(); }

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    Controller<FloatType>& controllerRef;
    kwstate::PresetManager& presetManagerRef;
    const std::atomic<float>* scaleValue; // the "scale" parameter's raw value, read on any thread

    // Built once; then used from any thread (update) and the message thread (deliver).
    std::array<std::unique_ptr<kwp::ParaUpdater>, kBands> sideFreqUpdaters, sideQUpdaters;
    std::array<std::unique_ptr<kwp::ParaUpdater>, kBands> kneeUpdaters, thresholdDeltaUpdaters, ratioUpdaters;

    // Every band parameter, band b's stem j under the tag b * (kStems + 1) + j, its "active" under kStems.
    ParameterWatch watch;
    static int tagOf (size_t band, size_t stemIndex) noexcept { return static_cast<int> (band * (kStems + 1) + stemIndex); }
    static size_t stemIndexOf (const char* stem) noexcept;
    /** Sets a derived parameter at once and gives the engine its value through the same road as any change. */
    void setDerived (kwp::ParaUpdater& updater, size_t band, const char* stem, float normalised);
    std::array<std::atomic<bool>, kBands> singleDynLinks {};           // any thread
    std::array<std::atomic<bool>, kBands> autoAttacks {}, autoReleases {}; // any thread: "autoAttack"/"autoRelease"

    // Parameters the handlers read or write, looked up once on the message thread: handlers may run on the
    // audio thread, where building an ID string would allocate.
    struct BandParameters
    {
        juce::RangedAudioParameter *q = nullptr, *qThreshDelta = nullptr, *attack = nullptr, *release = nullptr;
    };
    std::array<BandParameters, kBands> bandParameters {};
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersAttach)
};

extern template class FiltersAttach<double>;
} // namespace kwp
