/*
 * Turns blocks of audio into tilted dB curves on a logarithmic frequency axis. The constructor
 * lays out bin groups and output points once for the base order; prepare then gives the groups
 * their frequencies for the actual rate. From there process fills the rings at one shared write
 * position, run drains them, updates the switched-on streams and publishes into resultDBs, and
 * takeResults moves that on to displayDBs. A spin lock keeps prepare and run apart, while process
 * hands its samples over through the FIFO positions alone.
 */
#include "dsp/analyzer/MultipleFFTAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kwdsp::analyzer
{
namespace
{
// Reference frame to which decay rates refer: 2048 samples at 48 kHz.
constexpr float kReferenceFrameRate = 48000.0f / 2048.0f;
// Output axis: log2(10 Hz) to log2(10 Hz) + log2(2200), i.e. 10 Hz to 22 kHz.
constexpr float kLog2LowestFreq = 3.321928f;
constexpr float kOctaveSpan = 11.103288f;
// One 250th of the axis, so the last of 251 points lands exactly on its upper end; another
// PointNum needs another step.
constexpr float kPointStep = 0.004f;
// Bin groups widen by a factor with log(k) = 0.75/251 · log(binNum).
constexpr float kGroupWidthExponent = 0.0029880479f;
} // namespace

template <typename FloatType, size_t FFTNum, size_t PointNum>
MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::MultipleFFTAnalyzer (size_t order)
    : baseOrder (order), binNum ((size_t (1) << (order - 1)) + 1)
{
    // Boundaries of geometrically widening groups: each boundary i0 advances while i/i0 < k.
    const auto k = std::pow (static_cast<float> (binNum), kGroupWidthExponent);
    std::vector<size_t> boundaries{0};
    size_t i = 1;
    while (i < binNum - 1)
    {
        const auto i0 = i;
        const auto limit = std::max (i0 + 1, binNum - 1);
        const auto inverse = 1.0f / static_cast<float> (i0);
        // Since k is above 1, i advances at least once per boundary. With binNum 1025, k is about
        // 1.0209: boundaries stay one bin apart up to 48, then 49/48 = 1.0208 is still below k and
        // the next one is 50.
        while (k > static_cast<float> (i) * inverse && i < limit)
            ++i;
        boundaries.push_back (i);
    }

    // Group 0 is the DC bin; each inner group ends half-way between its boundaries; the
    // last group stops below the top bin.
    const auto groupNum = boundaries.size();
    groupStarts.push_back (0);
    groupEnds.push_back (1);
    for (size_t g = 1; g + 1 < groupNum; ++g)
    {
        // Starting where the previous group ended leaves no gap or overlap. Boundaries 48 and 50
        // end a group at 49, exclusive. No group comes out empty, which the averaging in run needs
        // for its division.
        groupStarts.push_back (groupEnds.back());
        groupEnds.push_back ((boundaries[g] + boundaries[g + 1]) / 2);
    }
    if (groupNum > 1)
    {
        groupStarts.push_back (groupEnds.back());
        groupEnds.push_back (binNum - 1);
    }

    pointFreqs[0] = 10.0f;
    for (size_t p = 1; p < PointNum; ++p)
        pointFreqs[p] = std::exp2 (kLog2LowestFreq + static_cast<float> (p) * kPointStep * kOctaveSpan);

    groupFreqs.assign (groupStarts.size(), 0.0f);
    groupDBs.assign (groupStarts.size(), 0.0f);
    // The interpolator gets raw pointers into both vectors, and the later prepare and eval calls
    // pass no new ones, so neither vector may be resized after this.
    seqMakima =
        std::make_unique<interpolation::SeqMakima<float>> (groupFreqs.data(), groupDBs.data(), groupFreqs.size());
    for (auto& s : smoothedDBs)
        s.assign (binNum, 0.0f);
    // Until the first result arrives the display shows silence, not a full-scale spectrum.
    for (auto& r : resultDBs)
        r.fill (kResetDB);
    for (auto& d : displayDBs)
        d.fill (kResetDB);
    updateFrameDecays();
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::prepare (double newSampleRate)
{
    const juce::SpinLock::ScopedLockType lock (analyzerLock);

    if (!std::isfinite (newSampleRate) || newSampleRate <= 0.0)
    {
        isPrepared.store (false);
        return;
    }

    sampleRate.store (static_cast<float> (newSampleRate));
    auto order = baseOrder;
    if (newSampleRate > 200000.0)
        order += 3;
    else if (newSampleRate > 100000.0)
        order += 2;
    else if (newSampleRate > 50000.0)
        order += 1;

    // Base order 11 at 96 kHz becomes 12: 4096 points, again 23.4375 Hz per bin as with 2048 at 48
    // kHz. That is why binNum and the groups can stay fixed while the FFT grows.
    fftEngine.setOrder (order);
    const auto size = fftEngine.getSize();
    if (size == 0)
    {
        isPrepared.store (false);
        return;
    }
    windowFunction.setWindow (size, fft::WindowFunction<float>::Method::hann, 1.0f / static_cast<float> (size), true,
                              true, 0.0f);

    fftSize.store (size);
    const auto width = static_cast<float> (newSampleRate) / static_cast<float> (size);
    binWidth.store (width);
    // Mean of the group's first and last bin, as the end is exclusive: bins 10 to 12 give (10 + 13
    // - 1) / 2 = 11 bin widths.
    for (size_t g = 0; g < groupFreqs.size(); ++g)
        groupFreqs[g] = static_cast<float> (groupStarts[g] + groupEnds[g] - 1) * (width * 0.5f);

    for (auto& s : smoothedDBs)
        std::fill (s.begin(), s.end(), kResetDB);

    // The transform runs in place, and its interleaved output needs more room than its input: with
    // 2048 samples run reads up to index 2049.
    fftBuffer.resize (2 * size);
    // The FIFO keeps one slot free, so at most size - 1 samples are ever ready. The sliding window
    // in run relies on this for size - ready to stay positive.
    sampleFIFO.setTotalSize (static_cast<int> (size));
    sampleFIFO.reset();
    for (auto& f : fifoBuffers)
        f.resize (size, 0.0f);
    for (auto& s : sampleBuffers)
        s.resize (size, 0.0f);

    for (auto& r : toResetSpectrum)
        r.store (true);
    isPrepared.store (true);
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::process (BufferRefs buffers) noexcept
{
    auto n = sampleFIFO.getFreeSpace();
    // All rings share one position, so every switched-on stream must write the same count, limited
    // by the shortest block. With 300 slots free, a block of 512 loses its last 212 samples.
    for (size_t c = 0; c < FFTNum; ++c)
        if (isChannelON[c].load())
            n = std::min (n, buffers[c].get().getNumSamples());
    if (n <= 0)
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // The free space may wrap round the end of the ring: 100 samples at position 2000 of 2048
    // split into 48 there and 52 from 0.
    sampleFIFO.prepareToWrite (n, start1, size1, start2, size2);

    for (size_t c = 0; c < FFTNum; ++c)
    {
        if (!isChannelON[c].load())
            continue;

        const auto& buffer = buffers[c].get();
        const auto numChannels = buffer.getNumChannels();
        const auto* const* channels = buffer.getArrayOfReadPointers();
        auto* ring = fifoBuffers[c].data();

        const auto writeRegion = [&] (int ringStart, int regionSize, int sourceStart)
        {
            auto* dst = ring + ringStart;
            if (numChannels == 0)
            {
                std::fill (dst, dst + regionSize, 0.0f);
                return;
            }
            for (int t = 0; t < regionSize; ++t)
            {
                // A plain sum, not an average: two channels at 0.5 give 1.0.
                auto sum = channels[0][sourceStart + t];
                for (int ch = 1; ch < numChannels; ++ch)
                    sum += channels[ch][sourceStart + t];
                dst[t] = static_cast<float> (sum);
            }
        };
        writeRegion (start1, size1, 0);
        writeRegion (start2, size2, size1);
    }

    // Moves the write position only after the samples are stored, so the analyzer thread cannot
    // read slots that are still being filled.
    sampleFIFO.finishedWrite (size1 + size2);
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::run() noexcept
{
    const juce::SpinLock::ScopedLockType lock (analyzerLock);
    if (!isPrepared.load())
        return;

    // The switches are read once, so one that flips during the pass cannot change which streams
    // the later steps handle.
    std::array<size_t, FFTNum> onStreams{};
    size_t onNum = 0;
    for (size_t c = 0; c < FFTNum; ++c)
        if (isChannelON[c].load())
            onStreams[onNum++] = c;

    juce::ScopedNoDenormals noDenormals;

    const auto size = fftSize.load();
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    sampleFIFO.prepareToRead (sampleFIFO.getNumReady(), start1, size1, start2, size2);
    const auto ready = static_cast<size_t> (size1 + size2);

    // Discard what has arrived even with nothing to analyse, or the ring would fill up with old
    // samples.
    if (onNum == 0)
    {
        sampleFIFO.finishedRead (size1 + size2);
        return;
    }

    for (size_t n = 0; n < onNum; ++n)
    {
        const auto c = onStreams[n];
        auto* window = sampleBuffers[c].data();
        const auto* ring = fifoBuffers[c].data();
        // Slide the window by the new samples; the ranges may overlap, hence memmove. At size 2048
        // with 800 ready, 1248 old samples move to the front and the new ones follow. With none
        // ready, the same window is analysed again and the release goes on.
        std::memmove (window, window + ready, (size - ready) * sizeof (float));
        std::copy (ring + start1, ring + start1 + size1, window + (size - ready));
        std::copy (ring + start2, ring + start2 + size2, window + (size - ready) + static_cast<size_t> (size1));
    }
    // Frees the slots only once every stream has copied them, yet before the FFTs, so the audio
    // thread regains space early.
    sampleFIFO.finishedRead (size1 + size2);

    for (size_t n = 0; n < onNum; ++n)
    {
        const auto c = onStreams[n];
        auto* spectrum = fftBuffer.data();
        // Work on a copy: windowing and FFT overwrite their buffer, while the next pass needs the
        // plain samples.
        std::copy (sampleBuffers[c].begin(), sampleBuffers[c].end(), spectrum);
        windowFunction.multiply (spectrum, size);
        fftEngine.forward (spectrum, spectrum);

        const auto decay = frameDecayRates[c].load();
        auto& smoothed = smoothedDBs[c];
        // The exchange uses up a request once. A switched-off stream never gets here, so its
        // request waits until it is on again.
        if (toResetSpectrum[c].exchange (false))
            std::fill (smoothed.begin(), smoothed.end(), kResetDB);

        // Level from the squared magnitude (10·log10 |X|² = 20·log10 |X|); rises at once, falls decay.
        for (size_t k = 0; k < binNum; ++k)
        {
            const auto re = spectrum[2 * k], im = spectrum[2 * k + 1];
            const auto power = re * re + im * im;
            const auto level = power > 0.0f ? std::max (10.0f * std::log10 (power), kFloorDB) : kFloorDB;
            const auto old = smoothed[k];
            // With decay 0.9, a level falling from -40 to -100 dB shows -46 dB after this pass.
            smoothed[k] = level < old ? decay * old + (1.0f - decay) * level : level;
        }

        for (size_t g = 0; g < groupDBs.size(); ++g)
        {
            float sum = 0.0f;
            for (auto k = groupStarts[g]; k < groupEnds[g]; ++k)
                sum += smoothed[k];
            // The mean is taken over dB values, not power: -20 and -40 dB give -30.
            groupDBs[g] = sum / static_cast<float> (groupEnds[g] - groupStarts[g]);
        }

        // groupDBs is shared by the streams, so the interpolator must be prepared anew and
        // evaluated before the next stream overwrites it.
        seqMakima->prepare();
        seqMakima->eval (pointFreqs.data(), interpolatedDBs[c].data(), PointNum);
    }

    const auto tilt = (tiltSlope.load() + extraTilt.load()) * kOctaveSpan;
    const auto step = tilt * kPointStep;
    for (size_t n = 0; n < onNum; ++n)
    {
        const auto c = onStreams[n];
        // The previous result has not been taken yet. Only this output is dropped; the smoothing
        // above has already advanced.
        if (isResultReady[c].load())
            continue;

        // Starting at minus half the total tilt puts 0 dB on the middle point. A slope of 4.5
        // dB/oct runs from about -25 dB at 10 Hz to +25 dB at the top.
        auto offset = -0.5f * tilt;
        for (size_t j = 0; j < PointNum; ++j)
        {
            resultDBs[c][j] = interpolatedDBs[c][j] + offset;
            offset += step;
        }
        // Set last, because from here on the array belongs to the consumer.
        isResultReady[c].store (true);
    }
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::takeResults() noexcept
{
    for (size_t c = 0; c < FFTNum; ++c)
    {
        if (isChannelON[c].load() && isResultReady[c].load())
        {
            // Copy before clearing the flag; the other way round, run could overwrite the array
            // during the copy.
            displayDBs[c] = resultDBs[c];
            isResultReady[c].store (false);
        }
    }
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::setDecayRate (size_t idx, float rate)
{
    decayRates[idx].store (rate);
    updateFrameDecays();
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::setRefreshRate (float hz)
{
    // The rate divides in updateFrameDecays, so it has to be above zero.
    refreshRateHz.store (hz);
    updateFrameDecays();
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::setExtraSpeed (float speed)
{
    extraSpeed.store (speed);
    updateFrameDecays();
}

template <typename FloatType, size_t FFTNum, size_t PointNum>
void MultipleFFTAnalyzer<FloatType, FFTNum, PointNum>::updateFrameDecays() noexcept
{
    // Decay rates refer to 23.4375 passes per second; convert to the actual pass rate.
    const auto exponent = kReferenceFrameRate / refreshRateHz.load();
    // Speed scales the distance from 1: rate 0.9 at speed 0.5 becomes 0.95. At 60 Hz the exponent
    // is 0.39, so a rate of 0.9 becomes about 0.96 per pass.
    const auto speed = extraSpeed.load();
    for (size_t c = 0; c < FFTNum; ++c)
        frameDecayRates[c].store (std::pow (1.0f + speed * (decayRates[c].load() - 1.0f), exponent));
}

// The member definitions live in this source file, so a new combination of arguments must be added
// here to link.
template class MultipleFFTAnalyzer<double, 3, 251>;
template class MultipleFFTAnalyzer<double, 2, 251>;
template class MultipleFFTAnalyzer<float, 3, 251>;
template class MultipleFFTAnalyzer<float, 2, 251>;
} // namespace kwdsp::analyzer
