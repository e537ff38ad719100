#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/analyzer/ConflictAnalyzer.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "dsp/buffer/FixedAudioBuffer.h"
#include "dsp/compressor/RMSTracker.h"
#include "dsp/delay/DelayedDryMixer.h"
#include "dsp/delay/SampleDelay.h"
#include "dsp/filter/DynamicIIR.h"
#include "dsp/filter/Empty.h"
#include "dsp/filter/IIR.h"
#include "dsp/filter/Ideal.h"
#include "dsp/filter/SectionPipeline.h"
#include "dsp/filter/StaticGainCompensation.h"
#include "dsp/gain/AutoGain.h"
#include "dsp/gain/SimpleGain.h"
#include "dsp/loudness/LUFSMatcher.h"
#include "dsp/splitter/LRSplitter.h"
#include "dsp/splitter/MSSplitter.h"
#include "engine/CrestFreqManager.h"
#include "engine/OrvaneParaHandler.h"

namespace kwp
{
/** A fixed-capacity list of band indices, kept in the order of appending. */
struct BandIndexList
{
    static constexpr size_t kCapacity = 8;

    std::array<size_t, kCapacity> indices{};
    size_t count = 0;

    /** Appends a band; a full list restarts at slot 0 (cannot happen with eight bands). */
    void add (size_t band) noexcept
    {
        if (count >= kCapacity)
            count = 0;
        indices[count] = band;
        ++count;
    }

    void clear() noexcept { count = 0; }
    size_t size() const noexcept { return count; }
    const size_t* begin() const noexcept { return indices.data(); }
    const size_t* end() const noexcept { return indices.data() + count; }
};

/** The audio engine: eight dynamic bands in five channel groups, look-ahead, sub-block processing,
    solo, output gain, analyzers, phase flip and dry/wet mix.

    The processor constructs it once (message thread), prepares it from prepareToPlay and hands it
    every host block through process (audio thread). Parameter listeners write the public atomics
    from any thread: value first, update flag last. What the message thread must do (report a new
    latency, tell the host the automatic attack and release times) it picks up from atomics on its
    own timer, so the audio thread never posts anything. */
template <typename FloatType>
class Controller final : private juce::Timer
{
public:
    static constexpr size_t kBandNum = 8;
    static constexpr size_t kSectionNum = 16;
    static constexpr size_t kGroupNum = 5;
    /** Longest look-ahead and RMS window the parameters allow, in ms (ends of their ranges). */
    static constexpr float kMaxLookaheadMs = 20.f;
    static constexpr float kMaxRmsMs = 40.f;
    /** Largest dry-path delay of the mixer unless the prepared rate needs more. */
    static constexpr int kDefaultMaxWetLatency = 1024;
    /** How often the message thread picks up what the audio thread published, in ms. */
    static constexpr int kHandOverIntervalMs = 20;
    /** Computed attack and release times reach the host every this many hand-overs (10 per second). */
    static constexpr int kTimeHandOverTicks = 5;

    /** Builds the engine. Message thread. The tree must hold the band and global parameters; a missing
        "globalMix" mixes fully wet. The preset manager supplies the embedded attack and release tables
        ("def_att.xml", "def_rel.xml") through getEmbeddedText and is not kept. fftOrder is the analyzers'
        base FFT order. */
    template <typename PresetManagerType>
    Controller (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                PresetManagerType& presetManager, size_t fftOrder)
        : Controller (processor, parameters, presetManager.getEmbeddedText ("def_att.xml"),
                      presetManager.getEmbeddedText ("def_rel.xml"), fftOrder)
    {
    }

    /** Builds the engine from the texts of the attack and release tables; an empty or unreadable text
        leaves that table at zero. Message thread. */
    Controller (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                const juce::String& attackTable, const juce::String& releaseTable, size_t fftOrder);

    ~Controller() override;

    /** Sizes everything for spec.sampleRate (Hz) and spec.maximumBlockSize (host samples), makes every filter
        start at its target and reports the latency to the processor before returning. The message thread or a
        host's own thread (hosts activate a plug-in on theirs), never concurrently with process. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Processes one host block of four channels (main L/R, side-chain L/R) in place; the output is
        in channels 0 and 1. Blocks longer than the prepared size are processed in pieces. Bypassed,
        the engine runs all the same, so its delay lines and filters hold only what really went by
        when bypass ends, and the output is the input delayed by the latency of this very block.
        Audio thread, no allocation. */
    void process (juce::AudioBuffer<FloatType>& buffer, bool bypassed = false);

    /** Makes every filter, the output gain and the mix start the next block at their set values instead of gliding
        there, as after a state or preset load. Any thread. */
    void requestJumpToTargets() noexcept;

    /** Whether the host block's side-chain channels carry a side-chain input; without one the engine listens to
        its main input even when the external side chain is chosen. Message thread, before processing. */
    void setSideChainInputPresent (bool present) noexcept { sideChainInputPresent = present; }

    /** Switches band idx's dynamics and returns its main filter to the base gain and Q. Any thread. */
    void setDynamicON (bool isOn, size_t idx);

    /** Brings each band's automatic attack/release main value in line with the restored state (see
        OrvaneParaHandler::resyncMain). Message thread, after a host state or preset load. */
    void syncParaHelpersAfterPresetLoad();

    /** The latency the current settings give, in samples: the requested look-ahead plus one sub-block unless
        zero latency is on. Any thread. */
    int computeLatency() const noexcept;

    /** Reports computeLatency to the processor when it changed (the framework tells the host). The dry path
        follows the wet path's delay on the audio thread by itself. Message thread; its timer calls it too.
        One thread at a time hands the latency over: when another one is doing so (a host preparing on its own
        thread), it reports this request too before it lets go, and this call returns at once. */
    void updateLatency();

    /** Tells the host and listeners about the parameters the audio thread and the listeners have set since the
        last hand-over (automatic times and their region values), then reports a changed latency. Message
        thread; the controller's timer calls it every kHandOverIntervalMs. */
    void handOver();

    /** Drops parameter announcements not made yet, before a state or preset load replaces the values. Any
        thread. */
    void cancelPendingHandOvers() noexcept;

    /** Sub-block length of the last preparation, in samples (at least 1). */
    int getSubBlockSize() const noexcept { return subBlockSize; }
    /** Capacity of the look-ahead delay of the last preparation, in samples. */
    int getLookaheadCapacity() const noexcept { return lookaheadCapacity.load(); }
    /** Largest dry-path delay the mixer was built for, in samples. */
    int getMaxDryLatency() const noexcept { return maxDryLatency; }
    /** The latency last reported to the processor, in samples. Any thread. */
    int getLatency() const noexcept { return latency.load(); }
    /** The latency of the wet path in the last processed block, in samples. Audio thread. */
    int getCurrentLatency() const noexcept { return std::max (0, currentDryLatency); }

private:
    // Message thread: the processor that receives the latency.
    juce::AudioProcessor& processorRef;

public:
    // Message thread builds and loads the curve groups; the audio thread copies pending tables.
    CrestFreqManager crestFreqManager;

    // Any thread: written by the editor's main panel.
    std::atomic<bool> isEditorOn{false};

    // Band parameter records: written by the band listener, read by the audio thread.
    std::array<kwdsp::filter::Empty<FloatType>, kBandNum> bFilters;
    std::array<kwdsp::filter::Empty<FloatType>, kBandNum> tFilters;

    // The band filters: atomics written by the listeners, processing on the audio thread.
    std::array<kwdsp::filter::DynamicIIR<FloatType, kSectionNum>, kBandNum> filters;

    // Each band's automatic attack and release: bound on the message thread, then used from any thread.
    std::array<OrvaneParaHandler, kBandNum> attackHandlers, releaseHandlers;

    // Any thread: atomics written by the band listener (value first, flag last).
    std::array<std::atomic<int>, kBandNum> lrTypes{};
    std::atomic<bool> toUpdateLRs{true};
    std::atomic<bool> toUpdateDynamicON{true};

    std::array<kwdsp::filter::StaticGainCompensation<FloatType>, kBandNum> compensations;
    std::array<kwdsp::gain::SimpleGain<FloatType>, kGroupNum> groupGains;
    std::atomic<bool> isStaticGainOn{false};
    std::atomic<bool> toUpdateStaticGain{false};

    std::array<std::atomic<bool>, kBandNum> isActive{};
    std::array<std::atomic<bool>, kBandNum> isBypass{};
    std::atomic<bool> toUpdateBypass{false};

    // Display copies of each band: written by the listeners and by the audio thread (atomic fields).
    std::array<kwdsp::filter::Ideal<FloatType, kSectionNum>, kBandNum> idealFilters;

    // Any thread: global switches written by the global listener.
    std::atomic<bool> isSideChain{false};

    // Solo: written by the solo listener; the filter itself runs on the audio thread.
    kwdsp::filter::IIR<FloatType, kSectionNum> soloFilter;
    std::atomic<bool> toUpdateSolo{false};

    /** What is soloed: whether a solo is on, the band and whether its side-chain filter is meant. */
    struct Solo
    {
        bool on = false;
        size_t band = 0;
        bool side = false;
    };
    /** Publishes the solo in a single store, so no reader ever sees one band with another's kind, then raises
        the solo flag. Any thread. */
    void setSolo (Solo solo) noexcept
    {
        soloState.store ((static_cast<int> (std::min (solo.band, kBandNum - 1)) << 2) | (solo.side ? 2 : 0)
                         | (solo.on ? 1 : 0));
        toUpdateSolo.store (true);
    }
    /** Re-publishes the solo when it is band b's, so its band pass follows a change of the band's filters. Any
        thread. */
    void refreshSoloOfBand (size_t b) noexcept
    {
        if (const auto solo = getSolo(); solo.on && solo.band == b)
            setSolo (solo);
    }
    /** The solo last published. Any thread. */
    Solo getSolo() const noexcept
    {
        const auto state = soloState.load();
        return {(state & 1) != 0, static_cast<size_t> (state >> 2), (state & 2) != 0};
    }

    // Any thread: per-band dynamic settings (dB, dB, dB, ratio) and direction (1 "BOOM", 0 "DUCK").
    std::array<std::atomic<double>, kBandNum> thresholds{};
    std::array<std::atomic<double>, kBandNum> thresholdDeltas{};
    std::array<std::atomic<double>, kBandNum> qThreshDeltas{};
    std::array<std::atomic<double>, kBandNum> ratios{};
    std::array<std::atomic<double>, kBandNum> drTypes{};
    std::atomic<bool> toUpdateDrTypes{false};

    // Audio thread: sub-block buffer and FIFOs; its main spec is read by the band listener.
    kwdsp::buffer::FixedAudioBuffer<FloatType> fixedBuffer;
    // Delay set from any thread, processed on the audio thread.
    kwdsp::delay::SampleDelay<FloatType> lookaheadDelay;
    // Gain set from any thread, processed on the audio thread.
    kwdsp::gain::SimpleGain<FloatType> outputGain;
    kwdsp::gain::AutoGain<FloatType> autoGain;

    std::atomic<bool> isEffectON{true};

    // Analyzers: fed by the audio thread, run on their own threads, read by the display.
    kwdsp::analyzer::PrePostFFTAnalyzer<FloatType> prePostAnalyzer;
    kwdsp::analyzer::ConflictAnalyzer<FloatType> conflictAnalyzer;

    std::atomic<double> sampleRate{48000.0};
    std::atomic<bool> isZeroLatency{false};
    std::atomic<bool> isPhaseFlip{false};
    std::atomic<int> filterStructure{0};

    kwdsp::loudness::LUFSMatcher<FloatType, 2, true> loudnessMatcher;
    std::atomic<bool> isLoudnessMatchOn{false};

private:
    // Audio thread: block copies of the switches.
    bool currentIsEditorOn = false;
    std::array<int, kBandNum> currentLRTypes{};
    std::array<bool, kBandNum> currentIsBypass{};
    bool currentIsStaticGainOn = false;
    bool currentIsSoloOn = false, currentSoloSide = false;
    size_t currentSoloIdx = 0;
    bool currentIsEffectON = true;
    bool currentIsZeroLatency = false;
    int currentFilterStructure = 0;
    bool currentIsLoudnessMatchOn = false;
    int currentDryLatency = -1;
    bool currentWholeBlocks = false; // no band is dynamic: a block runs in one stretch, not sub-block by sub-block
    bool currentNeedsSideChain = true; // something listens to the side chain in this block
    bool sideWritten = true;           // the last block wrote its side chain into the sub-block window

    // Any thread: the next block starts at the set values (see requestJumpToTargets).
    std::atomic<bool> toJump{true};

    // Any thread: the solo as setSolo packed it (bit 0 on, bit 1 side-chain, the band above).
    std::atomic<int> soloState{0};

    // Any thread: each band's dynamics switch as setDynamicON last set it.
    std::array<std::atomic<bool>, kBandNum> dynamicONs{};

    // Audio thread: band lists rebuilt at the start of a block.
    BandIndexList stereoBands, leftBands, rightBands, midBands, sideBands;
    BandIndexList dynamicBands;
    bool useLR = false, useMS = false;

    // Audio thread: the dynamic settings last pushed into each band (threshold, threshold delta,
    // Q threshold delta, ratio) and the gain and Q last copied into its display records.
    using DynamicSettings = std::array<double, 4>;
    std::array<DynamicSettings, kBandNum> pushedDynamics{};
    std::array<std::array<double, 2>, kBandNum> shownDynamics{};

    // Message thread, before processing: whether the side-chain channels carry a host input.
    bool sideChainInputPresent = true;

    // Read in prepare: the vector instructions the band processing uses.
    kwdsp::simd::VectorLevel::Level vectorLevel = kwdsp::simd::VectorLevel::portable;

    // Audio thread: the sections of consecutive fixed bands run as one pipeline (every band's sections at most).
    std::array<kwdsp::filter::SectionPipeline::Stage, kBandNum * kSectionNum> chain{};
    size_t chainLength = 0;

    // Audio thread: splitters and per-sub-block working buffers.
    kwdsp::splitter::LRSplitter<FloatType> lrMainSplitter, lrSideSplitter;
    kwdsp::splitter::MSSplitter<FloatType> msMainSplitter, msSideSplitter;
    std::array<kwdsp::compressor::RMSTracker<FloatType, false>, kGroupNum> groupTrackers;
    std::array<bool, kGroupNum> useGroupTrackers{};
    std::array<double, kGroupNum> groupLoudness{};
    juce::AudioBuffer<FloatType> preBuffer, sideBuffer;

    // Audio thread: views onto the host block and the sub-block buffer (never own memory).
    juce::AudioBuffer<FloatType> chunkView, mainView, sideView, subMainView, subSideView;

    // Built in prepare (message thread), used by the audio thread.
    kwdsp::delay::DelayedDryMixer<FloatType> mixer;
    juce::RangedAudioParameter* globalMixParameter = nullptr;

    // Written in prepare only.
    int subBlockSize = 1;
    int maxBlockSize = 0;
    int maxDryLatency = kDefaultMaxWetLatency;
    // Written in prepare, read by whichever thread reports the latency.
    std::atomic<int> lookaheadCapacity{0};

    // Any thread: the latency last reported.
    std::atomic<int> latency{0};
    // The thread that hands the latency to the processor now (none when default), and whether a report was asked
    // for since it last looked. The framework's setLatencySamples is not safe to call from two threads at once.
    std::atomic<std::thread::id> latencyReporter{};
    std::atomic<bool> latencyAsked{false};
    /** How long a preparation waits for another thread's report under way before it leaves its own to that
        thread, in ms. That report may be inside the host, which may be waiting for a lock the preparing thread
        holds: waiting on without end could hang both. */
    static constexpr int kLatencyReportWaitMs = 1000;
    // Message thread: hand-overs since the automatic times were last announced.
    int handOverTicks = 0;

    void timerCallback() override { handOver(); }
    void publishAutomaticTimes() noexcept;

    bool takeLatencyReports() noexcept;
    bool takeLatencyReportsWaiting();
    void reportAskedLatencies();
    void reportLatencyNow();

    void takeOverPendingState();
    void updateSoloFilter();
    void processChunk (juce::AudioBuffer<FloatType>& buffer, int start, int numSamples, bool bypassed);
    void processSubBlocksInPlace (int numSamples);
    void processSubBlocksThroughFifo (int numSamples);
    void dispatchSubBlock (juce::AudioBuffer<FloatType>& main, juce::AudioBuffer<FloatType>& side);
    void resetFifos();
    void invalidateDynamicCaches();

    template <bool isBypassed>
    void processSubBufferOnOff (juce::AudioBuffer<FloatType>& main, juce::AudioBuffer<FloatType>& side);
    void processBandsFull (const BandIndexList& bands, juce::AudioBuffer<FloatType>& main,
                           juce::AudioBuffer<FloatType>& side);
    void processBandsStateOnly (const BandIndexList& bands, juce::AudioBuffer<FloatType>& main);
    void processSolo (juce::AudioBuffer<FloatType>& main, juce::AudioBuffer<FloatType>& side);
    template <bool isBypassed>
    void processParallelPostLRMS (size_t group, bool shouldParallel, juce::AudioBuffer<FloatType>& main,
                                  juce::AudioBuffer<FloatType>& side);
    template <bool isBypassed>
    void processParallelPasses (juce::AudioBuffer<FloatType>& main, juce::AudioBuffer<FloatType>& side);
    template <size_t group>
    void processDynamicLRMSTrackers (juce::AudioBuffer<FloatType>& side);
    void processGroupGain (size_t group, juce::AudioBuffer<FloatType>& buffer);
    const BandIndexList& bandsOfGroup (size_t group) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Controller)
};

extern template class Controller<double>;
} // namespace kwp
