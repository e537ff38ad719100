#pragma once

#include "dsp/SampleRate.h"
#include "dsp/TakeFlag.h"
#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/IIRBase.h"
#include "dsp/filter/MartinCoeff.h"
#include "dsp/filter/SVFBase.h"
#include "dsp/filter/SectionBatch.h"
#include "dsp/filter/SectionPipeline.h"
#include "dsp/simd/VectorLevel.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>
#include <numbers>

namespace kwdsp::filter
{
/**
    The audio filter of one band: up to N matched sections in a serial (biquad), state-variable or parallel
    structure. Frequency changes glide at one octave per 100 ms, gain and Q changes complete in 1 ms; while any
    ramp runs the sections are redesigned at every sample.

    Threads: setters are callable from any thread (atomic store plus flag); prepare runs on the message thread
    before processing; everything else belongs to the audio thread. No allocation after prepare.
*/
template <typename T, size_t N = kMaxSections>
class IIR
{
public:
    /** Filter structures, by their short names. */
    static constexpr FilterStructure kSerial = FilterStructure::serial;
    static constexpr FilterStructure kSvf = FilterStructure::stateVariable;
    static constexpr FilterStructure kParallel = FilterStructure::parallel;

    /** Starts prepared for the default spec (48 kHz, 512 samples, 2 channels). Message thread; allocates. */
    IIR() { prepare (spec); }

    /** Stores the ProcessSpec (sample rate below kMinSampleRate is raised to it), sizes every section's states and the
        parallel copy, and recomputes the ramp rates. Message thread; allocates. */
    void prepare (const juce::dsp::ProcessSpec& newSpec)
    {
        spec = newSpec;
        spec.sampleRate = clampSampleRate (newSpec.sampleRate);
        spec.maximumBlockSize = std::max<juce::uint32> (1, newSpec.maximumBlockSize);
        numChannels.store (static_cast<int> (spec.numChannels));
        for (auto& f : filters)
            f.prepare (spec);
        for (auto& f : svfFilters)
            f.prepare (spec);
        toReset.store (true);
        toUpdatePara.store (true);
        toJump.store (true);
        const auto channels = static_cast<int> (spec.numChannels);
        const auto samples = static_cast<int> (spec.maximumBlockSize);
        if (parallelBuffer.getNumChannels() != channels || parallelBuffer.getNumSamples() != samples)
            parallelBuffer.setSize (channels, samples);
        if (bypassBuffer.getNumChannels() != channels || bypassBuffer.getNumSamples() != samples)
            bypassBuffer.setSize (channels, samples);
        freqUpFactor = std::exp2 (1.0 / (kSecondsPerOctave * spec.sampleRate));
        freqDownFactor = 1.0 / freqUpFactor;
        rampLength = std::max (1, static_cast<int> (spec.sampleRate * kRampSeconds));
        vectorLevel = simd::VectorLevel::active();
    }

    // ---- parameter setters, any thread ----

    /** Frequency in Hz; glides from the current frequency. Values below kMinFreq are raised to it. */
    void setFreq (double f)
    {
        freq.store (std::isfinite (f) ? std::max (f, kMinFreq) : kMinFreq);
        toUpdateRamp.store (true);
    }
    /** Gain in dB; reached in 1 ms. A value that is not a number is refused (the gain stays), like a frequency or
        Q that is not one: it would leave the sections' states non-finite until the type next changed. */
    void setGain (double g)
    {
        if (! std::isfinite (g))
            return;
        gain.store (g);
        toUpdateRamp.store (true);
    }
    /** Quality; reached geometrically in 1 ms. Values below kMinQ are raised to it. */
    void setQ (double newQ)
    {
        q.store (std::isfinite (newQ) ? std::max (newQ, kMinQ) : kMinQ);
        toUpdateRamp.store (true);
    }
    /** Order 1 to 16; switches at the next block with cleared states. */
    void setOrder (size_t n)
    {
        order.store (n);
        toReset.store (true);
        toUpdatePara.store (true);
    }
    /** Band shape; switches at the next block with cleared states. */
    void setFilterType (FilterType t)
    {
        toReset.store (true);
        filterType.store (t);
        toUpdatePara.store (true);
    }
    /** Taken at the next block. */
    void setFilterStructure (FilterStructure s) { filterStructure.store (s); }
    /** Clears the states of the sections at the next block. */
    void requestReset() { toReset.store (true); }
    /** Redesigns the sections from the current ramp values at the next block. */
    void requestUpdate() { toUpdatePara.store (true); }
    /** Makes the next block start at the requested frequency, gain and Q without gliding there: for a fresh start
        (prepare) and after a state or preset load. Any thread. */
    void requestJumpToTargets() { toJump.store (true); }

    double getFreq() const { return freq.load(); }
    double getGain() const { return gain.load(); }
    double getQ() const { return q.load(); }
    size_t getOrder() const { return order.load(); }
    FilterType getFilterType() const { return filterType.load(); }
    FilterStructure getFilterStructure() const { return filterStructure.load(); }

    // ---- audio thread ----

    /** Starts a gain ramp (dB) over one ramp length from the current gain; used by a dynamic band between
        processPre and process. */
    void setTargetGain (double g)
    {
        targetGain = g;
        if (std::abs (currentGain - g) >= kRampEpsilon)
        {
            gainStep = (g - currentGain) / rampLength;
            gainRampLeft = rampLength;
        }
        else
            gainRampLeft = 0;
    }

    /** Jumps to a gain (dB) at once and redesigns. */
    void setCurrentGain (double g)
    {
        currentGain = targetGain = g;
        gainRampLeft = 0;
        updateCoeffs();
    }

    double getCurrentFreq() const { return currentFreq; }
    double getCurrentGain() const { return currentGain; }
    double getCurrentQ() const { return currentQ; }
    double getTargetGain() const { return targetGain; }
    int getRampLength() const { return rampLength; }
    bool isRamping() const { return isFreqRamping != 0 || gainRampLeft > 0 || qRampLeft > 0; }
    size_t getCurrentFilterNum() const { return currentFilterNum; }
    const Sections<N>& getCoeffs() const { return coeffs; }
    double getParallelGain() const { return parallelGain; }
    bool getIsParallel() const { return isParallel; }
    bool getIsSerialInParallel() const { return isSerialInParallel; }
    juce::AudioBuffer<T>& getParallelBuffer() { return parallelBuffer; }
    const juce::dsp::ProcessSpec& getSpec() const { return spec; }

    /** Takes the pending structure, type, reset, redesign and ramp requests; for a parallel band copies the block
        into the parallel buffer. Once per block, before process. */
    void processPre (juce::AudioBuffer<T>& buffer)
    {
        const auto structure = filterStructure.load();
        const auto type = filterType.load();
        if (structure != currentFilterStructure || type != currentFilterType)
        {
            currentFilterStructure = structure;
            currentFilterType = type;
            const bool hasParallelForm = type == FilterType::peak || type == FilterType::lowShelf ||
                                         type == FilterType::highShelf || type == FilterType::bandShelf;
            isParallel = structure == kParallel && hasParallelForm;
            isSerialInParallel = structure == kParallel && !hasParallelForm;
            toReset.store (true);
            updateCoeffs();
        }

        if (isParallel)
        {
            const int channels = buffer.getNumChannels();
            const int samples = buffer.getNumSamples();
            parallelBuffer.setSize (channels, samples, false, false, true);
            for (int ch = 0; ch < channels; ++ch)
                parallelBuffer.copyFrom (ch, 0, buffer, ch, 0, samples);
        }

        if (takeFlag (toReset))
        {
            // Every section, not only those in use: a section taken into use later must not start from a
            // state frozen when it was last abandoned.
            for (auto& f : filters)
                f.reset();
            for (auto& f : svfFilters)
                f.reset();
        }

        if (takeFlag (toUpdatePara))
            updateCoeffs();

        if (takeFlag (toUpdateRamp))
            startRamps();

        if (takeFlag (toJump))
            jumpToTargets();
    }

    /** Filters the block in place (bypass false) or only lets the states and ramps follow it (bypass true).
        A parallel band is given its parallel buffer and comes out as the filtered copy times (A - 1). */
    template <bool bypass>
    void process (juce::AudioBuffer<T>& buffer)
    {
        const bool freqOrQRamping = isFreqRamping != 0 || qRampLeft > 0;
        if (!isParallel)
        {
            if (freqOrQRamping || gainRampLeft > 0)
                processRamping<bypass> (buffer);
            else
                processFixed<bypass> (buffer);
            return;
        }

        if (gainRampLeft <= 0)
        {
            if (freqOrQRamping)
                processRamping<bypass> (buffer);
            else
                processFixed<bypass> (buffer);
            ensureDesigned();
            if constexpr (!bypass)
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), static_cast<T> (parallelGain),
                                                           buffer.getNumSamples());
            return;
        }

        ensureDesigned();
        const double oldGain = parallelGain;
        if (freqOrQRamping)
        {
            processRamping<bypass> (buffer);
            ensureDesigned();
        }
        else
        {
            processFixed<bypass> (buffer);
            finishRamps();
            updateCoeffs();
        }
        if constexpr (!bypass)
        {
            // Linear crossfade of the copy's gain over the block, reaching the new gain on its last sample.
            const int d = buffer.getNumSamples();
            const double step = (parallelGain - oldGain) / std::max (1, d);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                auto* data = buffer.getWritePointer (ch);
                double factor = oldGain;
                for (int i = 0; i < d; ++i)
                {
                    factor += step;
                    data[i] *= static_cast<T> (factor);
                }
            }
        }
    }

    /** True when process<false> of this block runs biquad sections with fixed coefficients on the buffer it is given
        (no ramp, not a parallel band, not the state-variable form): then its sections may run together with other
        bands' through fixedStages. After processPre. Audio thread. */
    bool runsFixedBiquads() const noexcept
    {
        return !isRamping() && !isParallel && currentFilterStructure != kSvf;
    }

    /** The number of sections fixedStages writes. After processPre. Audio thread. */
    size_t fixedStageCount()
    {
        ensureDesigned();
        return currentFilterNum;
    }

    /** Writes the sections in use as pipeline stages for channel `channel` on (a pair runs channel and channel + 1
        side by side); returns their count. Running them is the same as process<false> when runsFixedBiquads.
        After processPre. Audio thread. */
    size_t fixedStages (SectionPipeline::Stage* out, size_t channel)
    {
        ensureDesigned();
        if constexpr (std::is_same_v<T, double>)
        {
            for (size_t s = 0; s < currentFilterNum; ++s)
            {
                auto& f = filters[s];
                out[s] = SectionPipeline::Stage { f.b0, f.b1 - f.a1 * f.b0, f.b2 - f.a2 * f.b0, f.a1, f.a2,
                                                  f.s1.data() + channel, f.s2.data() + channel };
            }
            return currentFilterNum;
        }
        else
        {
            juce::ignoreUnused (out, channel);
            return 0;
        }
    }

    /** The vector level the filter was prepared with. */
    simd::VectorLevel::Level getVectorLevel() const noexcept { return vectorLevel; }

    /** Advances the ramps by one sample and redesigns every section. Audio thread. */
    void updateCoeffs()
    {
        advanceRamps();
        redesign();
    }

    static constexpr double kSecondsPerOctave = 0.1;
    static constexpr double kRampSeconds = 0.001;
    static constexpr double kMinFreq = 1.0;
    static constexpr double kMinQ = 0.001;

private:
    /** Moves the frequency, gain and Q ramps on by one sample. */
    void advanceRamps()
    {
        if (isFreqRamping != 0)
        {
            currentFreq *= rampUp ? freqUpFactor : freqDownFactor;
            // The relative tolerance absorbs the rounding of repeated multiplication, so a glide of whole
            // octaves ends on the sample it should.
            const bool reached = rampUp ? currentFreq >= targetFreq * (1.0 - kFreqTolerance)
                                        : currentFreq <= targetFreq * (1.0 + kFreqTolerance);
            if (reached)
            {
                currentFreq = targetFreq;
                isFreqRamping = 0;
            }
        }
        if (gainRampLeft > 0)
        {
            currentGain += gainStep;
            if (--gainRampLeft == 0)
                currentGain = targetGain;
        }
        if (qRampLeft > 0)
        {
            currentQ *= qFactor;
            if (--qRampLeft == 0)
                currentQ = targetQ;
        }
    }

    static constexpr double kRampEpsilon = 1e-10;
    static constexpr double kFreqTolerance = 1e-9;
    static constexpr double kSilentGainDb = -100.0;
    static constexpr double kLn10Over20 = 0.11512925464970229; // ln(10) / 20

    void startRamps()
    {
        targetFreq = freq.load();
        if (std::abs (currentFreq - targetFreq) < kRampEpsilon)
            isFreqRamping = 0;
        else
        {
            isFreqRamping = 1;
            rampUp = targetFreq > currentFreq;
        }

        targetGain = gain.load();
        if (std::abs (currentGain - targetGain) < kRampEpsilon)
            gainRampLeft = 0;
        else
        {
            gainStep = (targetGain - currentGain) / rampLength;
            gainRampLeft = rampLength;
        }

        targetQ = q.load();
        if (std::abs (currentQ - targetQ) < kRampEpsilon)
            qRampLeft = 0;
        else
        {
            qFactor = std::exp (std::log (targetQ / currentQ) / rampLength);
            qRampLeft = rampLength;
        }
    }

    /** Ends every ramp at the latest requested values and designs the sections for them. */
    void jumpToTargets()
    {
        toUpdateRamp.store (false);
        startRamps();
        finishRamps();
        redesign();
    }

    void finishRamps()
    {
        if (isFreqRamping != 0)
            currentFreq = targetFreq;
        if (gainRampLeft > 0)
            currentGain = targetGain;
        if (qRampLeft > 0)
            currentQ = targetQ;
        isFreqRamping = 0;
        gainRampLeft = 0;
        qRampLeft = 0;
    }

    /** Designs the sections from the current values if a batch left them undesigned. */
    void ensureDesigned()
    {
        if (designPending)
            redesign();
    }

    void redesign()
    {
        designPending = false;
        const double w0 = Design::matchedW0 (currentFreq, spec.sampleRate);
        // exp is much cheaper than pow and agrees with 10^(g/20) to a few ulp; this runs every sample of a ramp.
        const double linearGain = std::exp (currentGain * kLn10Over20);
        const size_t n = order.load();

        if (isParallel)
        {
            switch (currentFilterType)
            {
            case FilterType::peak:
            case FilterType::bandShelf:
            {
                const size_t clampedOrder = std::min<size_t> (n, 4);
                if (clampedOrder >= 2)
                {
                    const double x = Design::edgeRatio (currentQ);
                    const double wl = w0 / x;
                    const double m = std::pow (10.0, -6.0 / (20.0 * static_cast<double> (clampedOrder)));
                    const double sectionQ = std::sqrt (1.0 - m * m) * wl * w0 / (m * (w0 * w0 - wl * wl));
                    const auto section = MartinCoeff::get2BandPass (w0, sectionQ);
                    currentFilterNum = clampedOrder / 2;
                    for (size_t i = 0; i < currentFilterNum; ++i)
                        coeffs[i] = section;
                }
                else
                    currentFilterNum = 0;
                break;
            }
            case FilterType::lowShelf:
                currentFilterNum =
                    Design::template updatePassCoeffs<MartinCoeff::get1LowPass, MartinCoeff::get2LowPass> (
                        std::min<size_t> (n, 2), 0, w0, currentQ, coeffs);
                break;
            case FilterType::highShelf:
                currentFilterNum =
                    Design::template updatePassCoeffs<MartinCoeff::get1HighPass, MartinCoeff::get2HighPass> (
                        std::min<size_t> (n, 2), 0, w0, currentQ, coeffs);
                break;
            case FilterType::lowPass:
            case FilterType::highPass:
            case FilterType::notch:
            case FilterType::bandPass:
            case FilterType::tiltShelf:
            default:
                // No parallel form: such bands run in series and never reach here.
                break;
            }
            parallelGain = currentGain > kSilentGainDb ? linearGain - 1.0 : -1.0;
        }
        else
            currentFilterNum =
                Design::template design<MartinCoeff> (currentFilterType, n, w0, linearGain, currentQ, coeffs);

        if (currentFilterStructure == kSvf)
            for (size_t i = 0; i < currentFilterNum; ++i)
                svfFilters[i].setCoeffs (coeffs[i]);
        else
            for (size_t i = 0; i < currentFilterNum; ++i)
                filters[i].setCoeffs (coeffs[i]);
    }

    int activeChannels (const juce::AudioBuffer<T>& buffer) const
    {
        return std::min (buffer.getNumChannels(), static_cast<int> (spec.numChannels));
    }

    /** A block during which the band ramps: redesigned at every sample, in stretches of several samples designed
        at once where the vector level allows, sample by sample otherwise. Once the ramps end the rest of the block
        runs with the final, fixed sections (the per-sample redesign would repeat the same design). */
    template <bool bypass>
    void processRamping (juce::AudioBuffer<T>& buffer)
    {
        constexpr bool batchable = std::is_same_v<T, double> && N <= SectionBatch::kMaxSections;
        if (!batchable || vectorLevel == simd::VectorLevel::portable || currentFilterStructure == kSvf)
        {
            processPerSample<bypass> (buffer);
            return;
        }
        if constexpr (batchable)
        {
            const int channels = activeChannels (buffer);
            const int samples = buffer.getNumSamples();
            int start = 0;
            while (start < samples && isRamping())
            {
                const int n = std::min (SectionBatch::kMaxSamples, samples - start);
                double freqs[SectionBatch::kMaxSamples], gains[SectionBatch::kMaxSamples], qs[SectionBatch::kMaxSamples];
                for (int i = 0; i < n; ++i)
                {
                    advanceRamps();
                    freqs[i] = currentFreq;
                    gains[i] = currentGain;
                    qs[i] = currentQ;
                }

                T* chunk[kMaxBatchChannels];
                const int batchChannels = std::min (channels, kMaxBatchChannels);
                for (int ch = 0; ch < batchChannels; ++ch)
                {
                    if constexpr (bypass)
                    {
                        // The states follow the signal on a copy; the block itself stays as it was.
                        bypassBuffer.copyFrom (ch, 0, buffer, ch, start, n);
                        chunk[ch] = bypassBuffer.getWritePointer (ch);
                    }
                    else
                        chunk[ch] = buffer.getWritePointer (ch, start);
                }

                const SectionBatch::Request request { currentFilterType, order.load(), isParallel, spec.sampleRate,
                                                      freqs, gains, qs, n };
                if (channels <= kMaxBatchChannels && SectionBatch::design (vectorLevel, request, rampTable))
                {
                    SectionBatch::States states[N];
                    for (size_t s = 0; s < rampTable.count; ++s)
                        states[s] = { filters[s].s1.data(), filters[s].s2.data() };
                    SectionBatch::filter (vectorLevel, rampTable, chunk, batchChannels, states);
                    // Fixed sections are designed (from the last sample's values) only when something runs with them:
                    // while a dynamic band ramps in every block, nothing does.
                    currentFilterNum = rampTable.count;
                    designPending = true;
                }
                else
                {
                    const double finalFreq = currentFreq, finalGain = currentGain, finalQ = currentQ;
                    for (int i = 0; i < n; ++i)
                    {
                        currentFreq = freqs[i];
                        currentGain = gains[i];
                        currentQ = qs[i];
                        redesign();
                        filterOneSample<bypass> (buffer, start + i, channels);
                    }
                    currentFreq = finalFreq;
                    currentGain = finalGain;
                    currentQ = finalQ;
                }
                start += n;
            }
            if (start < samples)
            {
                juce::AudioBuffer<T> rest (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                           samples - start);
                processFixed<bypass> (rest);
            }
        }
    }

    /** Runs sample i of every channel through the sections in use. */
    template <bool bypass>
    void filterOneSample (juce::AudioBuffer<T>& buffer, int i, int channels)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            T y = buffer.getSample (ch, i);
            const auto c = static_cast<size_t> (ch);
            if (currentFilterStructure == kSvf)
                for (size_t s = 0; s < currentFilterNum; ++s)
                    y = svfFilters[s].processSample (y, c);
            else
                for (size_t s = 0; s < currentFilterNum; ++s)
                    y = filters[s].processSample (y, c);
            if constexpr (!bypass)
                buffer.setSample (ch, i, y);
        }
    }

    template <bool bypass>
    void processPerSample (juce::AudioBuffer<T>& buffer)
    {
        const int channels = activeChannels (buffer);
        const int samples = buffer.getNumSamples();
        for (int i = 0; i < samples; ++i)
        {
            updateCoeffs();
            filterOneSample<bypass> (buffer, i, channels);
        }
    }

    template <bool bypass>
    void processFixed (juce::AudioBuffer<T>& buffer)
    {
        ensureDesigned();
        const int channels = activeChannels (buffer);
        const int samples = buffer.getNumSamples();
        if constexpr (bypass)
        {
            // The real filter runs on a copy, so the states advance exactly as they would with the band on and
            // switching it back on is seamless down to the last bit.
            const int chunk = bypassBuffer.getNumSamples();
            for (int start = 0; start < samples; start += chunk)
            {
                const int n = std::min (chunk, samples - start);
                for (int ch = 0; ch < channels; ++ch)
                    bypassBuffer.copyFrom (ch, 0, buffer, ch, start, n);
                juce::AudioBuffer<T> view (bypassBuffer.getArrayOfWritePointers(), channels, n);
                processFixed<false> (view);
            }
        }
        else
        {
            if constexpr (std::is_same_v<T, double>)
                if (currentFilterStructure != kSvf && currentFilterNum >= 2 && runPipelined (buffer, channels, samples))
                    return;
            int ch = 0;
            for (; ch + 1 < channels; ch += 2)
            {
                auto* left = buffer.getWritePointer (ch);
                auto* right = buffer.getWritePointer (ch + 1);
                const auto c = static_cast<size_t> (ch);
                if (currentFilterStructure == kSvf)
                    for (size_t s = 0; s < currentFilterNum; ++s)
                        svfFilters[s].processBlockPair (left, right, samples, c);
                else
                    for (size_t s = 0; s < currentFilterNum; ++s)
                        filters[s].processBlockPair (left, right, samples, c);
            }
            for (; ch < channels; ++ch)
            {
                auto* data = buffer.getWritePointer (ch);
                const auto c = static_cast<size_t> (ch);
                if (currentFilterStructure == kSvf)
                    for (size_t s = 0; s < currentFilterNum; ++s)
                        svfFilters[s].processBlock (data, samples, c);
                else
                    for (size_t s = 0; s < currentFilterNum; ++s)
                        filters[s].processBlock (data, samples, c);
            }
        }
    }

    /** The biquad sections in use as one pipeline, channel pair by channel pair; false when the level has none. */
    bool runPipelined (juce::AudioBuffer<T>& buffer, int channels, int samples)
    {
        if constexpr (std::is_same_v<T, double>)
        {
            SectionPipeline::Stage stages[N];
            for (int ch = 0; ch < channels; ch += 2)
            {
                const int width = std::min (2, channels - ch);
                const auto count = fixedStages (stages, static_cast<size_t> (ch));
                if (! SectionPipeline::run (vectorLevel, stages, count, buffer.getArrayOfWritePointers() + ch, width,
                                            samples))
                    return false;
            }
            return true;
        }
        else
        {
            juce::ignoreUnused (buffer, channels, samples);
            return false;
        }
    }

    using Design = FilterDesign<N>;
    static constexpr int kMaxBatchChannels = 8;

    // audio thread: sections and their designs
    std::array<IIRBase<T>, N> filters{};
    std::array<SVFBase<T>, N> svfFilters{};
    Sections<N> coeffs{};
    size_t currentFilterNum = 1;
    juce::AudioBuffer<T> parallelBuffer;
    juce::AudioBuffer<T> bypassBuffer; // audio thread: the copy a bypassed band filters to keep its states
    SectionBatch::Table rampTable;     // audio thread: the per-sample sections of a ramp's current stretch
    simd::VectorLevel::Level vectorLevel = simd::VectorLevel::portable; // read in prepare
    bool designPending = false; // audio thread: the fixed sections still have to follow the last ramp sample

    // any thread: requested parameters
    std::atomic<double> freq{1000.0}, gain{0.0}, q{0.707};
    std::atomic<size_t> order{2};
    std::atomic<FilterType> filterType{FilterType::peak};
    std::atomic<FilterStructure> filterStructure{kSerial};
    std::atomic<int> numChannels{2};

    // any thread: flags taken by exchange on the audio thread
    std::atomic<bool> toUpdatePara{true}, toReset{true}, toUpdateRamp{false}, toJump{true};

    // audio thread: ramps and the structure in use
    double currentGain = 0.0, targetGain = 0.0, gainStep = 0.0;
    int gainRampLeft = 0;
    double currentQ = 0.707, targetQ = 0.707, qFactor = 0.0;
    int qRampLeft = 0;
    int rampLength = 48;
    double currentFreq = 1000.0, targetFreq = 1000.0;
    double freqUpFactor = 1.0, freqDownFactor = 1.0;
    int isFreqRamping = 0;
    bool rampUp = false;
    FilterType currentFilterType = FilterType::peak;
    FilterStructure currentFilterStructure = kSerial;
    bool isParallel = false, isSerialInParallel = false;
    double parallelGain = 0.0;

    // message thread: last prepared spec
    juce::dsp::ProcessSpec spec{48000.0, 512, 2};
};
} // namespace kwdsp::filter
