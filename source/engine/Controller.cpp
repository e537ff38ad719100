#include "engine/Controller.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "dsp/SampleRate.h"
#include "dsp/TakeFlag.h"
#include "dsp/filter/SectionBank.h"
#include "dsp/filter/SectionPipeline.h"
#include "parameters/HostParameters.h"
#include "parameters/ParameterScheme.h"

namespace kwp
{
namespace
{
/** Sub-block length in samples for a sample rate: 1 ms, at least one sample. */
int subBlockLengthFor (double fs)
{
    return std::max (1, static_cast<int> (fs * 0.001));
}

using StereoMode = kwp::lrType::Choice;

/** Whether a "filter_structure" choice index selects the parallel structure. */
bool isParallelChoice (int choice)
{
    return choice == static_cast<int> (kwp::filterStructure::Choice::parallel);
}

template <typename ParamType>
ParamType* findParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return dynamic_cast<ParamType*> (tree.getParameter (id));
}

/** Points a buffer at channels [firstChannel, firstChannel + numChannels) of another one. */
template <typename FloatType>
void referTo (juce::AudioBuffer<FloatType>& view, FloatType* const* channels, int numChannels, int start,
              int numSamples)
{
    view.setDataToReferTo (channels, numChannels, start, numSamples);
}
} // namespace

template <typename FloatType>
Controller<FloatType>::Controller (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                                   const juce::String& attackTable, const juce::String& releaseTable, size_t fftOrder)
    : processorRef (processor), filters{{kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[0], tFilters[0]),
                                         kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[1], tFilters[1]),
                                         kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[2], tFilters[2]),
                                         kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[3], tFilters[3]),
                                         kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[4], tFilters[4]),
                                         kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[5], tFilters[5]),
                                         kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[6], tFilters[6]),
                                         kwdsp::filter::DynamicIIR<FloatType, kSectionNum> (bFilters[7], tFilters[7])}},
      compensations{{kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[0]),
                     kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[1]),
                     kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[2]),
                     kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[3]),
                     kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[4]),
                     kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[5]),
                     kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[6]),
                     kwdsp::filter::StaticGainCompensation<FloatType> (bFilters[7])}},
      prePostAnalyzer (fftOrder), conflictAnalyzer (fftOrder)
{
    mixer.prepare (48000.0, 512);
    globalMixParameter = parameters.getParameter ("globalMix");

    crestFreqManager.setGroups ({{"Attack", 4}, {"Release", 4}});
    crestFreqManager.loadPresetText (attackTable, 0);
    crestFreqManager.loadPresetText (releaseTable, 1);

    for (size_t b = 0; b < kBandNum; ++b)
    {
        const auto id = [b] (const char* stem) { return juce::String (kwp::appendSuffix (stem, b)); };
        attackHandlers[b].setParams (
            crestFreqManager, "Attack", findParameter<juce::AudioParameterFloat> (parameters, id ("attack")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("targetAttackParam")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("attackPeakSmoothParam")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("attackRmsSmoothParam")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("attackMixParam")),
            findParameter<juce::AudioParameterChoice> (parameters, id ("autoAttack")), filters[b].getAttackTime());
        releaseHandlers[b].setParams (
            crestFreqManager, "Release", findParameter<juce::AudioParameterFloat> (parameters, id ("release")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("targetReleaseParam")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("releasePeakSmoothParam")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("releaseRmsSmoothParam")),
            findParameter<juce::AudioParameterFloat> (parameters, id ("releaseMixParam")),
            findParameter<juce::AudioParameterChoice> (parameters, id ("autoRelease")), filters[b].getReleaseTime());
    }

    // The solo band pass runs as a state-variable cascade: it stays smooth while its centre glides.
    soloFilter.setFilterStructure (kwdsp::filter::FilterStructure::stateVariable);

    startTimer (kHandOverIntervalMs);
}

template <typename FloatType>
Controller<FloatType>::~Controller()
{
    stopTimer();
}

//==============================================================================
template <typename FloatType>
void Controller<FloatType>::prepare (const juce::dsp::ProcessSpec& spec)
{
    // A host may prepare on its own thread while the message thread's timer reports the latency: this preparation
    // takes the hand-over first, so nothing half prepared is reported and the two never report at once. A host that
    // prepares again from inside a report made on this very thread (answering the latency change) already has it.
    const bool insideOwnReport = latencyReporter.load() == std::this_thread::get_id();
    const bool reports = insideOwnReport || takeLatencyReportsWaiting();

    const double fs = spec.sampleRate;
    const auto maxBlock = static_cast<int> (spec.maximumBlockSize);

    // Computed in single precision so the capacity matches the parameter range end exactly (961 at 48 kHz),
    // at the rate the delay itself runs at (it never runs below the DSP blocks' lowest rate).
    const double delayRate = kwdsp::clampSampleRate (fs);
    const int capacity = static_cast<int> (static_cast<float> (delayRate) * (kMaxLookaheadMs * 0.001f)) + 1;
    lookaheadCapacity.store (capacity);

    // Below 2 kHz the 1 ms sub-block would be 0 or 1 sample; one sample is the shortest that still advances.
    subBlockSize = subBlockLengthFor (fs);
    maxBlockSize = std::max (1, maxBlock);

    // The dry path must be able to follow the longest latency the parameters allow at this rate,
    // which exceeds 1024 samples above about 48 kHz.
    maxDryLatency = std::max (kDefaultMaxWetLatency, capacity + subBlockSize);

    // The look-ahead's line keeps the input's history for the dry path (and a bypassed block) as well.
    lookaheadDelay.setMaximumDelayInSamples (capacity);
    lookaheadDelay.setHistoryLength (maxDryLatency);
    lookaheadDelay.prepare ({fs, spec.maximumBlockSize, 2});

    fixedBuffer.prepare ({fs, spec.maximumBlockSize, 4});
    sampleRate.store (fs);

    mixer.prepare (fs, maxBlockSize);
    currentDryLatency = -1;

    fixedBuffer.setSubBufferSize (subBlockSize);
    sideWritten = true;
    currentIsZeroLatency = false;
    const juce::dsp::ProcessSpec subSpec{fs, static_cast<juce::uint32> (subBlockSize), 2};

    const auto maxRmsSeconds = static_cast<double> (kMaxRmsMs * 0.001f);
    for (auto& f : filters)
        f.getTracker().setMaximumTime (maxRmsSeconds);
    for (auto& f : filters)
        f.prepare (subSpec);

    for (auto& f : idealFilters)
        f.prepare (fs);

    soloFilter.requestReset();
    soloFilter.setFilterType (kwdsp::filter::FilterType::bandPass);
    soloFilter.requestUpdate();
    soloFilter.prepare (subSpec);

    vectorLevel = kwdsp::simd::VectorLevel::active();
    outputGain.prepare (subSpec);
    autoGain.prepare (subSpec);
    for (auto& g : groupGains)
        g.prepare (subSpec);

    prePostAnalyzer.fftAnalyzer.prepare (fs);
    conflictAnalyzer.fftAnalyzer.prepare (fs);

    preBuffer.setSize (2, subBlockSize);
    sideBuffer.setSize (2, subBlockSize);

    loudnessMatcher.prepare (subSpec);

    for (auto& t : groupTrackers)
        t.prepare (fs);

    invalidateDynamicCaches();
    toUpdateLRs.store (true);
    // A fresh start: every filter (prepared above) and gain begins at its target.
    toJump.store (true);

    // Hosts read the latency right after preparing: it is reported before returning, not on a later message. Only
    // when another thread's report outlasted the wait does that thread report this one, as it lets go.
    latencyAsked.store (true);
    if (insideOwnReport)
        reportLatencyNow();
    else if (reports || takeLatencyReports())
        reportAskedLatencies();
}

template <typename FloatType>
int Controller<FloatType>::computeLatency() const noexcept
{
    return std::clamp (lookaheadDelay.getRequestedDelaySamples(), 0, lookaheadCapacity.load()) +
           (isZeroLatency.load() ? 0 : fixedBuffer.getLatency());
}

template <typename FloatType>
void Controller<FloatType>::updateLatency()
{
    latencyAsked.store (true);
    if (takeLatencyReports())
        reportAskedLatencies();
}

template <typename FloatType>
bool Controller<FloatType>::takeLatencyReports() noexcept
{
    auto none = std::thread::id{};
    return latencyReporter.compare_exchange_strong (none, std::this_thread::get_id());
}

template <typename FloatType>
bool Controller<FloatType>::takeLatencyReportsWaiting()
{
    const auto giveUp = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (kLatencyReportWaitMs);
    while (!takeLatencyReports())
    {
        if (juce::Time::getMillisecondCounter() >= giveUp)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

template <typename FloatType>
void Controller<FloatType>::reportAskedLatencies()
{
    for (;;)
    {
        while (latencyAsked.exchange (false))
            reportLatencyNow();
        latencyReporter.store (std::thread::id{});
        // A request made between the last look and letting go found the hand-over taken: report it too, unless
        // another thread has taken the hand-over since and will.
        if (!latencyAsked.load() || !takeLatencyReports())
            return;
    }
}

template <typename FloatType>
void Controller<FloatType>::reportLatencyNow()
{
    const int newLatency = computeLatency();
    latency.store (newLatency);
    if (processorRef.getLatencySamples() != newLatency)
        processorRef.setLatencySamples (newLatency);
}

template <typename FloatType>
void Controller<FloatType>::handOver()
{
    const bool includeTimes = ++handOverTicks >= kTimeHandOverTicks;
    if (includeTimes)
        handOverTicks = 0;
    for (auto* handlers : {&attackHandlers, &releaseHandlers})
        for (auto& handler : *handlers)
            handler.deliverPending (includeTimes);
    updateLatency();
}

template <typename FloatType>
void Controller<FloatType>::cancelPendingHandOvers() noexcept
{
    for (auto* handlers : {&attackHandlers, &releaseHandlers})
        for (auto& handler : *handlers)
            handler.cancelPending();
}

template <typename FloatType>
void Controller<FloatType>::publishAutomaticTimes() noexcept
{
    // The bands already use these times; the parameters only mirror them for the host and the editor.
    for (const auto i : dynamicBands)
    {
        auto& band = filters[i];
        if (band.getCurrentAutoAttack())
            attackHandlers[i].publishTime (band.getAttackTime().getTime());
        if (band.getCurrentAutoRelease())
            releaseHandlers[i].publishTime (band.getReleaseTime().getTime());
    }
}

template <typename FloatType>
void Controller<FloatType>::requestJumpToTargets() noexcept
{
    for (auto& f : filters)
        f.requestJumpToTargets();
    soloFilter.requestJumpToTargets();
    toJump.store (true);
}

template <typename FloatType>
void Controller<FloatType>::setDynamicON (bool isOn, size_t idx)
{
    if (idx >= kBandNum)
        return;
    filters[idx].setDynamicON (isOn);
    dynamicONs[idx].store (isOn);

    const double g = bFilters[idx].getGain();
    const double q = bFilters[idx].getQ();
    auto& mainFilter = filters[idx].getMainFilter();
    mainFilter.setGain (g);
    mainFilter.setQ (q);
    idealFilters[idx].setGain (g);
    idealFilters[idx].setQ (q);

    toUpdateDynamicON.store (true);
}

template <typename FloatType>
void Controller<FloatType>::syncParaHelpersAfterPresetLoad()
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        const auto hz = static_cast<float> (bFilters[b].getFreq());
        attackHandlers[b].resyncMain (hz);
        releaseHandlers[b].resyncMain (hz);
    }
}

//==============================================================================
template <typename FloatType>
void Controller<FloatType>::process (juce::AudioBuffer<FloatType>& buffer, bool bypassed)
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || buffer.getNumChannels() < 4 || maxBlockSize <= 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    takeOverPendingState();

    // A host block longer than the prepared size is walked in prepared-size pieces, so the FIFOs,
    // the look-ahead and the dry path never see more than they were sized for.
    for (int start = 0; start < numSamples; start += maxBlockSize)
        processChunk (buffer, start, std::min (maxBlockSize, numSamples - start), bypassed);

    publishAutomaticTimes();
}

template <typename FloatType>
void Controller<FloatType>::takeOverPendingState()
{
    currentIsEditorOn = isEditorOn.load();

    if (const int structure = filterStructure.load(); structure != currentFilterStructure)
    {
        currentFilterStructure = structure;
        using kwdsp::filter::FilterStructure;
        const auto bandStructure = isParallelChoice (structure) ? FilterStructure::parallel : FilterStructure::serial;
        for (size_t i = 0; i < kBandNum; ++i)
        {
            filters[i].setFilterStructure (bandStructure);
            // Re-ramping to the base values makes every band redesign in the new structure.
            auto& mainFilter = filters[i].getMainFilter();
            mainFilter.setGain (bFilters[i].getGain());
            mainFilter.setQ (bFilters[i].getQ());
        }
        toUpdateLRs.store (true);
    }

    if (kwdsp::takeFlag (toUpdateDynamicON))
    {
        invalidateDynamicCaches();
        dynamicBands.clear();
        for (size_t i = 0; i < kBandNum; ++i)
            if (dynamicONs[i].load())
                dynamicBands.add (i);
    }

    if (kwdsp::takeFlag (toUpdateLRs))
    {
        useLR = false;
        useMS = false;
        for (auto* list : {&stereoBands, &leftBands, &rightBands, &midBands, &sideBands})
            list->clear();
        for (size_t i = 0; i < kBandNum; ++i)
        {
            if (!isActive[i].load())
                continue;
            currentLRTypes[i] = lrTypes[i].load();
            switch (static_cast<StereoMode> (currentLRTypes[i]))
            {
            case StereoMode::stereo:
                stereoBands.add (i);
                break;
            case StereoMode::left:
                leftBands.add (i);
                useLR = true;
                break;
            case StereoMode::right:
                rightBands.add (i);
                useLR = true;
                break;
            case StereoMode::mid:
                midBands.add (i);
                useMS = true;
                break;
            case StereoMode::side:
                sideBands.add (i);
                useMS = true;
                break;
            default:
                break;
            }
        }
        toUpdateStaticGain.store (true);
    }

    if (kwdsp::takeFlag (toUpdateBypass))
    {
        for (size_t i = 0; i < kBandNum; ++i)
            currentIsBypass[i] = isBypass[i].load();
        toUpdateStaticGain.store (true);
    }

    if (kwdsp::takeFlag (toUpdateDrTypes))
        for (size_t i = 0; i < kBandNum; ++i)
            filters[i].setBoom (drTypes[i].load() != 0.0);

    if (const bool staticGainOn = isStaticGainOn.load(); staticGainOn != currentIsStaticGainOn)
    {
        currentIsStaticGainOn = staticGainOn;
        if (staticGainOn)
            toUpdateStaticGain.store (true);
        else
            for (auto& g : groupGains)
                g.setGainLinear (1.0);
    }
    if (currentIsStaticGainOn && kwdsp::takeFlag (toUpdateStaticGain))
    {
        for (size_t g = 0; g < kGroupNum; ++g)
        {
            double product = 1.0;
            for (const auto i : bandsOfGroup (g))
            {
                if (currentIsBypass[i])
                    continue;
                auto& compensation = compensations[i];
                if (compensation.takeUpdateRequest())
                    compensation.update();
                const double dB = compensation.getGainDB();
                product *= dB <= -100.0 ? 0.0 : std::pow (10.0, 0.05 * dB);
            }
            groupGains[g].setGainLinear (product);
        }
    }

    if (kwdsp::takeFlag (toUpdateSolo))
    {
        const auto solo = getSolo();
        currentIsSoloOn = solo.on;
        if (!currentIsSoloOn)
            soloFilter.requestReset();
        else
        {
            currentSoloIdx = std::min (solo.band, kBandNum - 1);
            currentSoloSide = solo.side;
            updateSoloFilter();
        }
    }

    if (const bool matchOn = isLoudnessMatchOn.load(); matchOn != currentIsLoudnessMatchOn)
    {
        currentIsLoudnessMatchOn = matchOn;
        if (matchOn)
            loudnessMatcher.reset();
    }

    currentIsEffectON = isEffectON.load();

    // Leaving zero latency resumes the FIFO path; whatever it held from before is stale audio.
    if (const bool zeroLatency = isZeroLatency.load(); zeroLatency != currentIsZeroLatency)
    {
        currentIsZeroLatency = zeroLatency;
        if (!zeroLatency)
            resetFifos();
    }

    // The side chain is heard by dynamic bands, a soloed side chain, the group level trackers and the analyzers.
    currentNeedsSideChain = currentIsEditorOn || (currentIsSoloOn && currentSoloSide);
    for (size_t g = 0; g < kGroupNum; ++g)
    {
        currentNeedsSideChain = currentNeedsSideChain || useGroupTrackers[g];
        for (const auto i : bandsOfGroup (g))
            currentNeedsSideChain = currentNeedsSideChain || dynamicONs[i].load();
    }

    // Without dynamics nothing steps once per sub-block: every filter, splitter and gain runs the same sample by
    // sample whatever the stretch, so a block runs in one stretch instead of sub-block by sub-block. The analyzers,
    // loudness matching and automatic gain measure per sub-block, and parallel bands copy per sub-block.
    // Read once: a switch that flipped between here and the sub-block would copy a whole block into the
    // sub-block-sized input buffer.
    autoGain.takeOverSwitch();
    currentWholeBlocks = !currentIsEditorOn && !currentIsLoudnessMatchOn && !autoGain.isOnInBlock()
                         && !isParallelChoice (currentFilterStructure);
    for (size_t g = 0; g < kGroupNum && currentWholeBlocks; ++g)
    {
        currentWholeBlocks = !useGroupTrackers[g];
        for (const auto i : bandsOfGroup (g))
            currentWholeBlocks = currentWholeBlocks && !dynamicONs[i].load();
    }

    double mix = 1.0;
    if (globalMixParameter != nullptr)
        mix = static_cast<double> (globalMixParameter->convertFrom0to1 (globalMixParameter->getValue()));
    if (!(mix >= 0.0))
        mix = 0.0;
    mixer.setWetMixProportion (static_cast<FloatType> (std::min (mix, 1.0)));

    if (kwdsp::takeFlag (toJump))
    {
        mixer.jumpToMix();
        outputGain.jumpToTarget();
        for (auto& g : groupGains)
            g.jumpToTarget();
    }
}

template <typename FloatType>
void Controller<FloatType>::updateSoloFilter()
{
    using kwdsp::filter::FilterType;
    const auto idx = currentSoloIdx;
    double f = 0.0, q = 0.0;
    FilterType type = FilterType::peak;
    if (currentSoloSide)
    {
        auto& sideFilter = filters[idx].getSideFilter();
        f = sideFilter.getFreq();
        q = sideFilter.getQ();
        type = sideFilter.getFilterType();
    }
    else
    {
        f = bFilters[idx].getFreq();
        q = bFilters[idx].getQ();
        type = bFilters[idx].getFilterType();
    }

    const double fs = sampleRate.load();
    double centre = f, quality = q;
    const auto fromRatio = [&] (double c, double r)
    {
        // A band pass whose octave bandwidth spans the region on both sides of its centre.
        constexpr double halfLn2 = 0.34657359027997264;
        const double bw = std::max (0.01, 2.0 * std::log2 (r));
        centre = std::clamp (c, 10.0, 20000.0);
        quality = std::clamp (1.0 / (2.0 * std::sinh (halfLn2 * bw)), 0.025, 25.0);
    };
    switch (type)
    {
    case FilterType::lowShelf:
    case FilterType::highPass:
    {
        // The region below f: centred between 1 Hz and f.
        const double c = std::sqrt (f);
        fromRatio (c, f / c);
        break;
    }
    case FilterType::highShelf:
    case FilterType::lowPass:
    {
        // The region above f: centred between f and Nyquist.
        const double c = std::sqrt (f) * std::sqrt (0.5 * fs);
        fromRatio (c, c / f);
        break;
    }
    case FilterType::tiltShelf:
        centre = f;
        quality = 0.025;
        break;
    case FilterType::peak:
    case FilterType::notch:
    case FilterType::bandPass:
    case FilterType::bandShelf:
    default:
        break;
    }
    soloFilter.setFreq (centre);
    soloFilter.setQ (quality);
}

template <typename FloatType>
void Controller<FloatType>::invalidateDynamicCaches()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto& settings : pushedDynamics)
        settings.fill (nan);
    for (auto& shown : shownDynamics)
        shown.fill (nan);
}

template <typename FloatType>
void Controller<FloatType>::resetFifos()
{
    fixedBuffer.reset();
    sideWritten = true; // the restarted window holds silence on every channel
}

//==============================================================================
template <typename FloatType>
void Controller<FloatType>::processChunk (juce::AudioBuffer<FloatType>& buffer, int start, int numSamples,
                                           bool bypassed)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    referTo (chunkView, channels, 4, start, numSamples);
    referTo (mainView, channels, 2, start, numSamples);
    referTo (sideView, channels + 2, 2, start, numSamples);

    // The internal side-chain is the undelayed input, so it leads the main path by the look-ahead. It is copied
    // only while something listens to it; the side-chain input of a host is always taken.
    const bool internalSideChain = !isSideChain.load() || !sideChainInputPresent;
    const bool writeSide = !internalSideChain || currentNeedsSideChain;
    if (currentIsZeroLatency)
    {
        if (internalSideChain && writeSide)
            for (int ch = 0; ch < 2; ++ch)
                sideView.copyFrom (ch, 0, mainView, ch, 0, numSamples);
        lookaheadDelay.process (mainView);
    }
    else
    {
        // The samples still waiting in the window from blocks whose side chain nobody needed come from the
        // input's history, which ends just before this block.
        if (writeSide && !sideWritten && internalSideChain && fixedBuffer.getPendingCount() > 0)
        {
            FloatType* pending[2] = {fixedBuffer.getPendingPointer (2), fixedBuffer.getPendingPointer (3)};
            lookaheadDelay.readPast (pending, 2, fixedBuffer.getPendingCount(), 0);
        }
        // The block goes straight into the sub-block window: the look-ahead's output for the main channels, the
        // undelayed input (internal) or the side-chain input for the side-chain channels.
        if (writeSide)
            for (int ch = 0; ch < 2; ++ch)
                std::copy_n (internalSideChain ? mainView.getReadPointer (ch) : sideView.getReadPointer (ch),
                             numSamples, fixedBuffer.getInputPointer (ch + 2));
        FloatType* windowMain[2] = {fixedBuffer.getInputPointer (0), fixedBuffer.getInputPointer (1)};
        lookaheadDelay.process (mainView.getArrayOfReadPointers(), windowMain, 2, numSamples);
    }
    sideWritten = writeSide;

    // The dry path is delayed by what the wet path is delayed by in this very block: the look-ahead the delay
    // line has just applied, not the latest request, which may already be newer.
    const int wetLatency = lookaheadDelay.getAppliedDelaySamples() + (currentIsZeroLatency ? 0 : fixedBuffer.getLatency());
    currentDryLatency = std::min (wetLatency, maxDryLatency);

    if (currentIsZeroLatency)
        processSubBlocksInPlace (numSamples);
    else
        processSubBlocksThroughFifo (numSamples);

    if (isPhaseFlip.load())
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::negate (mainView.getWritePointer (ch), mainView.getReadPointer (ch),
                                                 numSamples);

    // The dry path: the input delayed by the latency, from the look-ahead's history.
    const auto readDry = [this] (FloatType* const* dry, int n) { lookaheadDelay.readPast (dry, 2, n, currentDryLatency); };
    if (bypassed)
        readDry (mainView.getArrayOfWritePointers(), numSamples);
    else
        mixer.mixWetSamples (mainView, readDry);
}

template <typename FloatType>
void Controller<FloatType>::processSubBlocksInPlace (int numSamples)
{
    auto* const* channels = chunkView.getArrayOfWritePointers();
    const int step = currentWholeBlocks ? numSamples : subBlockSize;
    for (int offset = 0; offset < numSamples; offset += step)
    {
        const int length = std::min (step, numSamples - offset);
        referTo (subMainView, channels, 2, offset, length);
        referTo (subSideView, channels + 2, 2, offset, length);
        dispatchSubBlock (subMainView, subSideView);
    }
}

template <typename FloatType>
void Controller<FloatType>::processSubBlocksThroughFifo (int numSamples)
{
    const auto dispatch = [this] (juce::AudioBuffer<FloatType>& window, int start, int length)
    {
        auto* const* channels = window.getArrayOfWritePointers();
        referTo (subMainView, channels, 2, start, length);
        referTo (subSideView, channels + 2, 2, start, length);
        dispatchSubBlock (subMainView, subSideView);
    };
    if (currentWholeBlocks)
        fixedBuffer.processWrittenBlockWhole (numSamples, dispatch);
    else
        fixedBuffer.processWrittenBlock (numSamples, dispatch);
    for (int ch = 0; ch < 2; ++ch)
        std::copy_n (fixedBuffer.getOutputPointer (ch), numSamples, mainView.getWritePointer (ch));
    // The side-chain channels of the host block are not read back: only the main output leaves the engine.
    fixedBuffer.advance (numSamples);
}

template <typename FloatType>
void Controller<FloatType>::dispatchSubBlock (juce::AudioBuffer<FloatType>& main, juce::AudioBuffer<FloatType>& side)
{
    if (!currentIsEffectON)
        processSubBufferOnOff<true> (main, side);
    else if (!currentIsSoloOn)
        processSubBufferOnOff<false> (main, side);
    else
    {
        processSubBufferOnOff<true> (main, side);
        processSolo (main, side);
    }
}

//==============================================================================
template <typename FloatType>
const BandIndexList& Controller<FloatType>::bandsOfGroup (size_t group) const noexcept
{
    switch (static_cast<StereoMode> (group))
    {
    case StereoMode::left:
        return leftBands;
    case StereoMode::right:
        return rightBands;
    case StereoMode::mid:
        return midBands;
    case StereoMode::side:
        return sideBands;
    case StereoMode::stereo:
    default:
        return stereoBands;
    }
}

template <typename FloatType>
void Controller<FloatType>::processGroupGain (size_t group, juce::AudioBuffer<FloatType>& buffer)
{
    groupGains[group].process (juce::dsp::AudioBlock<FloatType> (buffer));
}

template <typename FloatType>
template <size_t group>
void Controller<FloatType>::processDynamicLRMSTrackers (juce::AudioBuffer<FloatType>& side)
{
    if (useGroupTrackers[group])
    {
        groupTrackers[group].process (side);
        groupLoudness[group] = groupTrackers[group].getLevel();
    }
}

template <typename FloatType>
void Controller<FloatType>::processBandsFull (const BandIndexList& bands, juce::AudioBuffer<FloatType>& main,
                                              juce::AudioBuffer<FloatType>& side)
{
    if (bands.size() == 0)
        return;

    // Each band takes its pending changes first; they touch nothing but the band itself.
    for (const auto i : bands)
    {
        filters[i].cacheCurrentValues (!currentWholeBlocks && currentNeedsSideChain);
        filters[i].getMainFilter().processPre (main);
    }

    // Serial-in-parallel bands run after the parallel sum; a bypassed dynamic band does not run.
    const auto runsDynamicHere = [this] (size_t i)
    {
        auto& band = filters[i];
        return band.getCurrentDynamicON() && !currentIsBypass[i] && !band.getMainFilter().getIsSerialInParallel();
    };

    const bool together = std::is_same_v<FloatType, double> && vectorLevel != kwdsp::simd::VectorLevel::portable
                          && main.getNumChannels() <= 2;

    // The side chains of the dynamic bands, all listening to the same side-chain signal: band passes that run with
    // fixed coefficients run side by side and hand their output energy to their level detectors.
    std::array<kwdsp::filter::SectionPipeline::Stage, kBandNum> sideStages;
    std::array<size_t, kBandNum> stageOfBand;
    std::array<double, kBandNum> sideEnergy;
    size_t banked = 0;
    for (const auto i : bands)
    {
        if (!runsDynamicHere (i))
            continue;
        filters[i].takeSideChainChanges (side);
        stageOfBand[i] = kBandNum;
        if (together && filters[i].sideChainStage (sideStages[banked]))
            stageOfBand[i] = banked++;
    }
    if (banked > 0
        && !kwdsp::filter::SectionBank::run (vectorLevel, sideStages.data(), banked, side.getArrayOfReadPointers(),
                                             side.getNumChannels(), side.getNumSamples(), sideEnergy.data()))
        for (const auto i : bands)
            stageOfBand[i] = kBandNum;
    for (const auto i : bands)
        if (runsDynamicHere (i))
            filters[i].analyseSideChain (side, stageOfBand[i] < banked ? &sideEnergy[stageOfBand[i]] : nullptr);

    // The main filters in band order. Consecutive bands whose sections run with fixed coefficients on the group's
    // signal run as one pipeline: the cascade of all of them at once.
    const auto flush = [&]
    {
        if (chainLength > 0
            && !kwdsp::filter::SectionPipeline::run (vectorLevel, chain.data(), chainLength,
                                                     main.getArrayOfWritePointers(), main.getNumChannels(),
                                                     main.getNumSamples()))
            jassertfalse; // only built on levels that have a pipeline
        chainLength = 0;
    };
    chainLength = 0;
    for (const auto i : bands)
    {
        auto& band = filters[i];
        auto& mainFilter = band.getMainFilter();
        if (mainFilter.getIsSerialInParallel())
            continue;
        const bool dynamic = band.getCurrentDynamicON();
        if (currentIsBypass[i])
        {
            if (dynamic)
                continue;
            if (mainFilter.getIsParallel())
                mainFilter.template process<true> (mainFilter.getParallelBuffer());
            else
            {
                flush();
                mainFilter.template process<true> (main);
            }
            continue;
        }
        if (mainFilter.getIsParallel())
        {
            // A parallel band works on its own copy; the group's signal is left to the serial passes.
            if (dynamic)
                band.processMain (main);
            else
                mainFilter.template process<false> (mainFilter.getParallelBuffer());
            continue;
        }
        if (together && mainFilter.runsFixedBiquads())
        {
            chainLength += mainFilter.fixedStages (chain.data() + chainLength, 0);
            continue;
        }
        flush();
        if (dynamic)
            band.processMain (main);
        else
            mainFilter.template process<false> (main);
    }
    flush();
}

template <typename FloatType>
void Controller<FloatType>::processBandsStateOnly (const BandIndexList& bands, juce::AudioBuffer<FloatType>& main)
{
    for (const auto i : bands)
    {
        auto& band = filters[i];
        auto& mainFilter = band.getMainFilter();
        band.cacheCurrentValues (!currentWholeBlocks && currentNeedsSideChain);
        mainFilter.processPre (main);
        if (band.getCurrentDynamicON())
            continue;
        if (mainFilter.getIsParallel())
            mainFilter.template process<true> (mainFilter.getParallelBuffer());
        else if (!mainFilter.getIsSerialInParallel())
            mainFilter.template process<true> (main);
    }
}

template <typename FloatType>
template <bool isBypassed>
void Controller<FloatType>::processParallelPostLRMS (size_t group, bool shouldParallel,
                                                     juce::AudioBuffer<FloatType>& main,
                                                     juce::AudioBuffer<FloatType>& side)
{
    for (const auto i : bandsOfGroup (group))
    {
        auto& band = filters[i];
        auto& mainFilter = band.getMainFilter();
        if (mainFilter.getIsParallel() != shouldParallel)
            continue;
        const bool dynamic = band.getCurrentDynamicON();
        if (isBypassed || currentIsBypass[i])
        {
            if (mainFilter.getIsSerialInParallel() && !dynamic)
                mainFilter.template process<true> (main);
        }
        else if (mainFilter.getIsSerialInParallel())
        {
            if (dynamic)
                band.processDynamic (main, side);
            else
                mainFilter.template process<false> (main);
        }
        else if (mainFilter.getIsParallel())
        {
            // The copy was filtered and scaled by (A - 1) in the band step: y = x + sum of the bands.
            const auto& copy = mainFilter.getParallelBuffer();
            const int numSamples = main.getNumSamples();
            for (int ch = 0; ch < main.getNumChannels(); ++ch)
                juce::FloatVectorOperations::add (main.getWritePointer (ch), copy.getReadPointer (ch), numSamples);
        }
    }
}

template <typename FloatType>
template <bool isBypassed>
void Controller<FloatType>::processParallelPasses (juce::AudioBuffer<FloatType>& main,
                                                   juce::AudioBuffer<FloatType>& side)
{
    // The side-chain is back in left/right here; the mid and side groups get their own split again.
    for (const bool shouldParallel : {true, false})
    {
        const bool applyGains = !isBypassed && !shouldParallel && currentIsStaticGainOn;
        processParallelPostLRMS<isBypassed> (0, shouldParallel, main, side);
        if (applyGains)
            processGroupGain (0, main);
        if (useLR)
        {
            lrMainSplitter.split (main);
            lrSideSplitter.split (side);
            processParallelPostLRMS<isBypassed> (1, shouldParallel, lrMainSplitter.getLBuffer(),
                                                 lrSideSplitter.getLBuffer());
            processParallelPostLRMS<isBypassed> (2, shouldParallel, lrMainSplitter.getRBuffer(),
                                                 lrSideSplitter.getRBuffer());
            if (applyGains)
            {
                processGroupGain (1, lrMainSplitter.getLBuffer());
                processGroupGain (2, lrMainSplitter.getRBuffer());
            }
        }
        if (useMS)
        {
            msMainSplitter.split (main);
            msSideSplitter.split (side);
            processParallelPostLRMS<isBypassed> (3, shouldParallel, msMainSplitter.getMBuffer(),
                                                 msSideSplitter.getMBuffer());
            processParallelPostLRMS<isBypassed> (4, shouldParallel, msMainSplitter.getSBuffer(),
                                                 msSideSplitter.getSBuffer());
            if (applyGains)
            {
                processGroupGain (3, msMainSplitter.getMBuffer());
                processGroupGain (4, msMainSplitter.getSBuffer());
            }
            msMainSplitter.combine (main);
            msSideSplitter.combine (side);
        }
    }
}

template <typename FloatType>
template <bool isBypassed>
void Controller<FloatType>::processSubBufferOnOff (juce::AudioBuffer<FloatType>& main,
                                                   juce::AudioBuffer<FloatType>& side)
{
    // The unprocessed sub-block is kept only for what compares against it: the analyzers, loudness matching and
    // the automatic gain.
    const bool keepsInput = currentIsEditorOn || currentIsLoudnessMatchOn || autoGain.isOnInBlock();
    if (keepsInput)
        preBuffer.makeCopyOf (main, true);
    if (currentIsEditorOn)
        sideBuffer.makeCopyOf (side, true);

    if constexpr (!isBypassed)
    {
        // Pushed only when changed: each push is a handful of atomic stores and a gain-computer update.
        for (const auto i : dynamicBands)
        {
            const DynamicSettings settings{thresholds[i].load(), thresholdDeltas[i].load(), qThreshDeltas[i].load(),
                                           std::max (ratios[i].load(), 1.0)};
            if (settings == pushedDynamics[i])
                continue;
            pushedDynamics[i] = settings;
            auto& band = filters[i];
            band.setThreshold (settings[0]);
            band.setThresholdDelta (settings[1]);
            band.setQThreshDelta (settings[2]);
            band.setRatio (settings[3]);
        }
    }

    const bool parallel = isParallelChoice (currentFilterStructure);
    const bool applyGains = !isBypassed && currentIsStaticGainOn && !parallel;
    const auto runBands =
        [this] (const BandIndexList& bands, juce::AudioBuffer<FloatType>& m, juce::AudioBuffer<FloatType>& s)
    {
        if constexpr (isBypassed)
        {
            juce::ignoreUnused (s);
            processBandsStateOnly (bands, m);
        }
        else
            processBandsFull (bands, m, s);
    };

    processDynamicLRMSTrackers<0> (side);
    runBands (stereoBands, main, side);
    if (applyGains)
        processGroupGain (0, main);

    if (useLR)
    {
        lrMainSplitter.split (main);
        lrSideSplitter.split (side);
        processDynamicLRMSTrackers<1> (lrSideSplitter.getLBuffer());
        processDynamicLRMSTrackers<2> (lrSideSplitter.getRBuffer());
        runBands (leftBands, lrMainSplitter.getLBuffer(), lrSideSplitter.getLBuffer());
        if (applyGains)
            processGroupGain (1, lrMainSplitter.getLBuffer());
        runBands (rightBands, lrMainSplitter.getRBuffer(), lrSideSplitter.getRBuffer());
        if (applyGains)
            processGroupGain (2, lrMainSplitter.getRBuffer());
    }

    if (useMS)
    {
        msMainSplitter.split (main);
        msSideSplitter.split (side);
        processDynamicLRMSTrackers<3> (msSideSplitter.getMBuffer());
        processDynamicLRMSTrackers<4> (msSideSplitter.getSBuffer());
        runBands (midBands, msMainSplitter.getMBuffer(), msSideSplitter.getMBuffer());
        if (applyGains)
            processGroupGain (3, msMainSplitter.getMBuffer());
        runBands (sideBands, msMainSplitter.getSBuffer(), msSideSplitter.getSBuffer());
        if (applyGains)
            processGroupGain (4, msMainSplitter.getSBuffer());
        msMainSplitter.combine (main);
        // Only the parallel passes read the side-chain again; they expect it in left/right.
        if (parallel)
            msSideSplitter.combine (side);
    }

    if constexpr (!isBypassed)
    {
        for (const auto i : dynamicBands)
        {
            auto& mainFilter = filters[i].getMainFilter();
            const double gain = mainFilter.getCurrentGain();
            const double q = mainFilter.getCurrentQ();
            if (gain != shownDynamics[i][0])
                idealFilters[i].setGain (gain);
            if (q != shownDynamics[i][1])
                idealFilters[i].setQ (q);
            shownDynamics[i] = {gain, q};
        }
    }

    if (parallel)
        processParallelPasses<isBypassed> (main, side);

    if (currentIsLoudnessMatchOn)
        loudnessMatcher.process (preBuffer, main);

    autoGain.process (juce::dsp::AudioBlock<FloatType> (preBuffer), juce::dsp::AudioBlock<FloatType> (main),
                      isBypassed);

    if constexpr (!isBypassed)
        outputGain.process (juce::dsp::AudioBlock<FloatType> (main));

    if (currentIsEditorOn)
    {
        prePostAnalyzer.prepareBuffer();
        prePostAnalyzer.process (preBuffer, main, sideBuffer);
        conflictAnalyzer.prepareBuffer();
        conflictAnalyzer.process (main, sideBuffer);
    }
}

template <typename FloatType>
void Controller<FloatType>::processSolo (juce::AudioBuffer<FloatType>& main, juce::AudioBuffer<FloatType>& side)
{
    const int numSamples = main.getNumSamples();
    if (currentSoloSide)
        for (int ch = 0; ch < 2; ++ch)
            main.copyFrom (ch, 0, side, ch, 0, numSamples);

    soloFilter.processPre (main);

    const auto filterAndMute =
        [this, numSamples] (juce::AudioBuffer<FloatType>& keep, juce::AudioBuffer<FloatType>& mute)
    {
        soloFilter.template process<false> (keep);
        juce::FloatVectorOperations::clear (mute.getWritePointer (0), numSamples);
    };
    switch (static_cast<StereoMode> (currentLRTypes[currentSoloIdx]))
    {
    case StereoMode::stereo:
        soloFilter.template process<false> (main);
        break;
    case StereoMode::left:
        lrMainSplitter.split (main);
        filterAndMute (lrMainSplitter.getLBuffer(), lrMainSplitter.getRBuffer());
        break;
    case StereoMode::right:
        lrMainSplitter.split (main);
        filterAndMute (lrMainSplitter.getRBuffer(), lrMainSplitter.getLBuffer());
        break;
    case StereoMode::mid:
        msMainSplitter.split (main);
        filterAndMute (msMainSplitter.getMBuffer(), msMainSplitter.getSBuffer());
        msMainSplitter.combine (main);
        break;
    case StereoMode::side:
        msMainSplitter.split (main);
        filterAndMute (msMainSplitter.getSBuffer(), msMainSplitter.getMBuffer());
        msMainSplitter.combine (main);
        break;
    default:
        break;
    }
}

template class Controller<double>;
} // namespace kwp
