#pragma once

#include "dsp/SampleRate.h"
#include "dsp/compressor/CrestTime.h"
#include "dsp/compressor/Follower.h"
#include "dsp/compressor/GainComputer.h"
#include "dsp/compressor/RMSTracker.h"
#include "dsp/filter/Empty.h"
#include "dsp/filter/IIR.h"
#include "dsp/filter/SectionPipeline.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kwdsp::filter
{
/**
    One equalizer band that moves its own gain with the level of a side-chain signal. A
    second-order band pass isolates the part of the side chain the band listens to; a window
    of block mean squares measures its level; a soft-knee gain computer turns the level into
    a gain reduction, which an attack/release follower smooths. "DUCK" lowers the band's
    base gain by the smoothed reduction, "BOOM" raises it; the result is held within ±30 dB.
    With automatic attack (release) on, the follower takes its time from the crest of the side
    chain's dynamics, computed here every sub-block; otherwise it takes the manual time.

    Everything steps once per sub-block; only the main filter's coefficients ramp per sample
    (in high-quality mode).

    Threads: setters on any thread (atomic store, then flag); prepare on the message thread;
    cacheCurrentValues and processDynamic on the audio thread, without allocation or locks.
*/
template <typename T, size_t N = kMaxSections>
class DynamicIIR
{
public:
    static constexpr T kMaxGainDb = T (30);

    /** Keeps references to the band's base and target parameter records. */
    DynamicIIR (Empty<T>& base, Empty<T>& target) : baseFilter (base), targetFilter (target) {}

    /** Prepares both filters, makes the side filter an order-2 band pass, resets the window
        and the follower (the gain-computer values, the times and the auto handlers are kept).
        spec.maximumBlockSize is the sub-block length. Message thread; allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        mainFilter.prepare (spec);
        sideFilter.setOrder (2);
        sideFilter.setFilterType (FilterType::bandPass);
        sideFilter.prepare (spec);

        // the filter holds the rate and length it could use (never zero)
        const auto& used = mainFilter.getSpec();
        const auto blockRate = used.sampleRate / static_cast<double> (used.maximumBlockSize);
        follower.prepare (blockRate);
        tracker.prepare (blockRate);
        computer.requestUpdate();

        const auto channels = static_cast<int> (spec.numChannels);
        const auto samples = static_cast<int> (used.maximumBlockSize);
        if (sideBuffer.getNumChannels() != channels || sideBuffer.getNumSamples() != samples)
            sideBuffer.setSize (channels, samples);
    }

    /** Takes the switches and, while dynamics are on, the pending computer, window and
        follower changes. Once per sub-block, before the main filter's processPre. With
        dynamicsAllowed false the dynamics stay off for this call: the caller runs a stretch
        longer than a sub-block, which it does only while no band is dynamic. Audio thread. */
    void cacheCurrentValues (bool dynamicsAllowed = true)
    {
        const auto structure = filterStructure.load();
        if (structure != currentFilterStructure)
        {
            currentFilterStructure = structure;
            mainFilter.setFilterStructure (structure);
            // the side chain never runs the parallel form
            sideFilter.setFilterStructure (structure == FilterStructure::stateVariable ? FilterStructure::stateVariable
                                                                                        : FilterStructure::serial);
        }

        currentDynamicON = dynamicsAllowed && dynamicON.load();
        currentAutoAttack = autoAttack.load();
        currentAutoRelease = autoRelease.load();
        if (currentDynamicON)
        {
            currentHQ = isHQ.load();
            computer.updateIfPending();
            tracker.updateWindow();
            if (! currentAutoAttack)
                applyAttack (manualAttack.load());
            if (! currentAutoRelease)
                applyRelease (manualRelease.load());
            follower.updateIfPending();
        }
    }

    /** One sub-block of a dynamic band: side-chain level, reduction, follower and the main
        filter's gain, then the main filter itself. mainBuffer is the band's channel group,
        sideInput the matching side-chain group. The caller has run cacheCurrentValues and the
        main filter's processPre. Audio thread. */
    void processDynamic (juce::AudioBuffer<T>& mainBuffer, juce::AudioBuffer<T>& sideInput)
    {
        takeSideChainChanges (sideInput);
        analyseSideChain (sideInput, nullptr);
        processMain (mainBuffer);
    }

    /** The side-chain filter takes its pending changes for this sub-block (the first half of
        processDynamic, for callers that run the side chains of several bands together). Audio thread. */
    void takeSideChainChanges (juce::AudioBuffer<T>& sideInput) { sideFilter.processPre (sideInput); }

    /** The side-chain filter as one section with fixed coefficients for channel 0 on (its
        channels side by side): true when it runs that way in this sub-block, so a caller may
        run it together with other bands' and hand its output energy to analyseSideChain.
        After takeSideChainChanges. Audio thread. */
    bool sideChainStage (SectionPipeline::Stage& stage)
    {
        if constexpr (std::is_same_v<T, double>)
            return sideFilter.runsFixedBiquads() && sideFilter.fixedStageCount() == 1
                   && sideFilter.fixedStages (&stage, 0) == 1;
        else
        {
            juce::ignoreUnused (stage);
            return false;
        }
    }

    /** Level, reduction, automatic times, follower and the main filter's gain for this
        sub-block. sumOfSquares is the side-chain filter's output energy over all channels when
        the caller ran the filter (from sideChainStage); null runs it here on a copy of
        sideInput. After takeSideChainChanges. Audio thread. */
    void analyseSideChain (const juce::AudioBuffer<T>& sideInput, const T* sumOfSquares)
    {
        const auto channels = sideInput.getNumChannels();
        const auto samples = sideInput.getNumSamples();
        if (sumOfSquares != nullptr)
            tracker.addSumOfSquares (*sumOfSquares, samples, channels);
        else
        {
            sideBuffer.setSize (channels, samples, false, false, true);
            for (int ch = 0; ch < channels; ++ch)
                sideBuffer.copyFrom (ch, 0, sideInput, ch, 0, samples);
            sideFilter.template process<false> (sideBuffer);
            tracker.process (sideBuffer);
        }

        const auto level = tracker.getLevel();
        const auto reduction = computer.getReduction (level);

        if (currentAutoAttack || currentAutoRelease)
        {
            // The computed times act in this very sub-block: the output never waits for another thread.
            const auto peakDb = peakLevelDb (sideInput);
            if (currentAutoAttack)
                applyAttack (static_cast<T> (attackTime.update (peakDb, static_cast<float> (reduction))));
            if (currentAutoRelease)
                applyRelease (static_cast<T> (releaseTime.update (peakDb, static_cast<float> (reduction))));
            follower.updateIfPending();
        }

        const auto smoothed = follower.process (reduction);
        const auto base = baseFilter.gain.load();
        const auto gain = std::clamp (isBoom.load() ? base + smoothed : base - smoothed, -kMaxGainDb, kMaxGainDb);

        if (currentHQ)
            mainFilter.setTargetGain (gain);
        else
            mainFilter.setCurrentGain (gain);
    }

    /** The main filter for this sub-block, after analyseSideChain: on its parallel buffer when
        it runs as a parallel band, else on mainBuffer. Audio thread. */
    void processMain (juce::AudioBuffer<T>& mainBuffer)
    {
        if (mainFilter.getIsParallel())
            mainFilter.template process<false> (mainFilter.getParallelBuffer());
        else
            mainFilter.template process<false> (mainBuffer);
    }

    // ---- setters, any thread ----
    void setThreshold (T v) { computer.setThreshold (v); }
    void setThresholdDelta (T v) { computer.setThresholdDelta (v); }
    void setQThreshDelta (T v) { computer.setQThreshDelta (v); }
    void setRatio (T v) { computer.setRatio (v); }
    /** Half the knee width in dB. */
    void setKneeWidth (T v) { computer.setKneeWidth (v); }
    /** Manual attack time in ms, used while automatic attack is off. */
    void setAttack (T ms) { manualAttack.store (ms); }
    /** Manual release time in ms, used while automatic release is off. */
    void setRelease (T ms) { manualRelease.store (ms); }
    void setDynamicON (bool on) { dynamicON.store (on); }
    /** Whether the dynamics are switched on, as last set. Any thread. */
    bool isDynamicON() const noexcept { return dynamicON.load(); }
    void setAutoAttack (bool on) { autoAttack.store (on); }
    void setAutoRelease (bool on) { autoRelease.store (on); }
    /** false = "DUCK" (lower the gain), true = "BOOM" (raise it). */
    void setBoom (bool boom) { isBoom.store (boom); }
    /** Per-sample gain ramp over each sub-block. */
    void setHQ (bool hq) { isHQ.store (hq); }
    /** The main filter's structure; the side-chain filter runs serial for the parallel form. */
    void setFilterStructure (FilterStructure s) { filterStructure.store (s); }
    /** The manual attack time (ms) to return to when automatic attack is switched off. */
    void setSavedAttack (T ms) { savedAttack.store (ms); }
    /** The manual release time (ms) to return to when automatic release is switched off. */
    void setSavedRelease (T ms) { savedRelease.store (ms); }

    // ---- getters ----
    /** Both filters start their next block at their requested values, without gliding there. Any thread. */
    void requestJumpToTargets()
    {
        mainFilter.requestJumpToTargets();
        sideFilter.requestJumpToTargets();
    }

    IIR<T, N>& getMainFilter() noexcept { return mainFilter; }
    IIR<T, N>& getSideFilter() noexcept { return sideFilter; }
    Empty<T>& getBaseFilter() noexcept { return baseFilter; }
    Empty<T>& getTargetFilter() noexcept { return targetFilter; }
    compressor::RMSTracker<T, false>& getTracker() noexcept { return tracker; }
    const compressor::GainComputer<T>& getComputer() const noexcept { return computer; }
    /** The crest measures behind the automatic times; their settings may be set from any thread. */
    compressor::CrestTime& getAttackTime() noexcept { return attackTime; }
    compressor::CrestTime& getReleaseTime() noexcept { return releaseTime; }
    /** The manual attack and release times in ms. Any thread. */
    T getAttack() const { return manualAttack.load(); }
    T getRelease() const { return manualRelease.load(); }
    /** The attack and release times the follower uses now, in ms. Any thread. */
    T getFollowerAttack() const { return follower.getAttack(); }
    T getFollowerRelease() const { return follower.getRelease(); }
    bool getCurrentAutoAttack() const noexcept { return currentAutoAttack; }
    bool getCurrentAutoRelease() const noexcept { return currentAutoRelease; }
    T getSavedAttack() const { return savedAttack.load(); }
    T getSavedRelease() const { return savedRelease.load(); }
    bool getCurrentDynamicON() const noexcept { return currentDynamicON; }
    /** The smoothed gain reduction in dB. Audio thread. */
    T getFollowerState() const noexcept { return follower.getState(); }

private:
    // Hands a time to the follower only when it changed; the follower redesigns at its next updateIfPending.
    void applyAttack (T ms)
    {
        if (ms != followerAttack)
        {
            followerAttack = ms;
            follower.setAttack (ms);
        }
    }
    void applyRelease (T ms)
    {
        if (ms != followerRelease)
        {
            followerRelease = ms;
            follower.setRelease (ms);
        }
    }

    /** Peak of the unfiltered side input in dB, in single precision, floored at -240 dB. */
    static float peakLevelDb (const juce::AudioBuffer<T>& block)
    {
        auto peakSquare = 0.f;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            const auto* x = block.getReadPointer (ch);
            for (int i = 0; i < block.getNumSamples(); ++i)
                peakSquare = std::max (peakSquare, static_cast<float> (x[i] * x[i]));
        }
        const auto peak = std::sqrt (peakSquare);
        return peak > 0.f ? std::max (20.f * std::log10 (peak), -240.f) : -240.f;
    }

    // audio thread (prepared on the message thread)
    IIR<T, N> mainFilter, sideFilter;
    juce::AudioBuffer<T> sideBuffer;
    compressor::RMSTracker<T, false> tracker;

    // values written on any thread, derived state on the audio thread
    compressor::GainComputer<T> computer;
    compressor::Follower<T> follower;

    // message thread (the records' fields are atomics read by the audio thread)
    Empty<T>& baseFilter;
    Empty<T>& targetFilter; // kept for the display; the audio path never reads it

    // any thread: atomic
    std::atomic<T> manualAttack{T (1)}, manualRelease{T (1)};
    std::atomic<T> savedAttack{T (1)}, savedRelease{T (1)};
    std::atomic<bool> dynamicON{false}, autoAttack{false}, autoRelease{false}, isHQ{false}, isBoom{false};
    std::atomic<FilterStructure> filterStructure{FilterStructure::serial};

    // audio thread: copies taken once per sub-block, and the times last handed to the follower
    bool currentDynamicON = false, currentAutoAttack = false, currentAutoRelease = false, currentHQ = false;
    FilterStructure currentFilterStructure = FilterStructure::serial;
    T followerAttack = T (-1), followerRelease = T (-1);

    // settings on any thread, stepped on the audio thread
    compressor::CrestTime attackTime, releaseTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicIIR)
};
} // namespace kwdsp::filter
