#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParaUpdater.h"
#include "engine/Controller.h"
#include "engine/GridCache.h"
#include "state/PresetManager.h"

#include <array>
#include <atomic>
#include <memory>

namespace kwp
{
/**
    Carries every change of a band's parameters to the engine: stores values into the controller's and the band
    filters' atomics and raises the flags the audio thread takes at its next block. It also scales band gains by
    "scale", maps "flux" and "Q" through the curve tables, keeps linked side-chain filters matched to their band
    and restores the manual attack/release when automatic mode is switched off.

    parameterChanged may run on any thread (automation or message thread) and takes no lock.
*/
template <typename FloatType>
class FiltersAttach final : public juce::AudioProcessorValueTreeState::Listener,
                            private juce::AsyncUpdater,
                            private juce::Timer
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

    /** Loads the curve tables, registers on both trees and pushes every stem's default. Message thread. */
    FiltersAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                   juce::AudioProcessorValueTreeState& parametersNA, Controller<FloatType>& controller,
                   kwstate::PresetManager& presetManager);

    /** Removes every listener and drops delayed attack/release writes that have not run yet. Message thread. */
    ~FiltersAttach() override;

    /** Any thread; the value is the denormalised one (choice index, 0/1 for switches). */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Matches band b's side-chain filter to its band filter through gesture writes of "side_freq"/"side_Q". */
    void updateSideFQ (size_t b);

    /** Drops delayed attack/release writes scheduled before now, so a state restore is never overwritten by a
        stale restore of the manual time. Any thread. */
    void cancelPendingTimeRestores() noexcept
    {
        for (auto& flag : restorePending)
            flag.store (false);
    }

    /** Set by the preset selector around a preset load; read on any thread. */
    std::atomic<bool> isPresetLoading { false };

    // Curve tables copied at construction, read-only afterwards (any thread).
    std::array<float, GridCache::kTableSize> kneeTable {}, threshTable {}, ratioTable {}, qTable {};

private:
    void handleFlux (size_t b, float v);
    void handleQThreshold (size_t b, float v);
    void handleAutoTime (size_t b, bool isAttack, float v);
    void linkCheck (size_t b);
    static void setParameterNow (juce::RangedAudioParameter* parameter, float normalised);
    double scaledGain (float gainDb) const;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    Controller<FloatType>& controllerRef;
    kwstate::PresetManager& presetManagerRef;
    const std::atomic<float>* scaleValue; // the "scale" parameter's raw value, read on any thread

    std::array<std::unique_ptr<kwp::ParaUpdater>, kBands> sideFreqUpdaters, sideQUpdaters; // message thread
    std::array<std::atomic<bool>, kBands> singleDynLinks {};                                     // any thread

    // Parameters the handlers read or write, looked up once on the message thread: handlers may run on the
    // audio thread, where building an ID string would allocate.
    struct BandParameters
    {
        juce::RangedAudioParameter *q = nullptr, *qThreshDelta = nullptr, *kneeWidth = nullptr,
                                   *thresholdDelta = nullptr, *ratio = nullptr, *attack = nullptr, *release = nullptr;
    };
    std::array<BandParameters, kBands> bandParameters {};
    // Manual attack/release times waiting for their delayed write: index 2 * band + (attack ? 0 : 1).
    // Flags and values are set on any thread; the write happens on the message thread from timerCallback.
    std::array<std::atomic<bool>, 2 * kBands> restorePending {};
    std::array<std::atomic<float>, 2 * kBands> restoreValues {};
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersAttach)
};

extern template class FiltersAttach<double>;
} // namespace kwp
