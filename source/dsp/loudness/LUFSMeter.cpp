/*
 * Cuts the incoming audio into 100 ms blocks, weights and squares each, and joins the last four
 * into a window whose mean square goes into a histogram. process fills blockBuffer and calls
 * update each time it is full; getIntegratedLoudness only reads the histogram, so its cost does
 * not grow with the measured time. prepare must come first, because it sets the block length and
 * the channel weights, which start at zero.
 */
#include "dsp/loudness/LUFSMeter.h"

#include "dsp/SampleRate.h"

#include <cmath>

namespace kwdsp::loudness
{
namespace
{
constexpr double kBlockSeconds = 0.1;
constexpr double kKWeightingGain = 1.0051643348917434;
constexpr double kAbsoluteGate = 1.1724653045822962e-7; // -70 LUFS as a mean square
constexpr double kLoudnessOffset = -0.691;
constexpr double kRelativeGateLU = 10.0;
constexpr double kSilentResult = -60.0;
} // namespace

template <typename T, size_t numChannels, bool addLowPass>
void LUFSMeter<T, numChannels, addLowPass>::prepare (const juce::dsp::ProcessSpec& spec)
{
    const double fs = clampSampleRate (spec.sampleRate);
    // The filter is prepared for numChannels whatever the host's channel count, since update runs
    // it on every one of them.
    juce::dsp::ProcessSpec meterSpec{fs, spec.maximumBlockSize, static_cast<juce::uint32> (numChannels)};
    kWeighting.prepare (meterSpec);
    blockSize = std::max (1, static_cast<int> (kBlockSeconds * fs));
    // Four blocks hold 0.4 * fs samples, and 1 / (0.4 * fs) is 2.5 / fs; at 48 kHz that divides by
    // 19200.
    normaliser = 2.5 / fs;
    if (blockBuffer.getNumChannels() != static_cast<int> (numChannels) || blockBuffer.getNumSamples() != blockSize)
        blockBuffer.setSize (static_cast<int> (numChannels), blockSize);
    channelWeights.fill (1.0);
    reset();
}

template <typename T, size_t numChannels, bool addLowPass>
void LUFSMeter<T, numChannels, addLowPass>::reset()
{
    kWeighting.reset();
    fillPosition = 0;
    blockCount = 0;
    history.fill (0.0);
    histogramCounts.fill (0.0);
    histogramSums.fill (0.0);
    blockBuffer.clear();
}

template <typename T, size_t numChannels, bool addLowPass>
void LUFSMeter<T, numChannels, addLowPass>::process (juce::dsp::AudioBlock<T> block)
{
    const auto channels = static_cast<int> (std::min (numChannels, block.getNumChannels()));
    const auto total = static_cast<int> (block.getNumSamples());
    int read = 0;
    while (read < total)
    {
        // Takes no more than the room left in the block. With 4700 of 4800 samples filled, an
        // input of 512 is split into 100, which completes the block, and 412 for the next.
        const int n = std::min (total - read, blockSize - fillPosition);
        for (int ch = 0; ch < static_cast<int> (numChannels); ++ch)
        {
            // Channels missing from the input must be cleared, as the buffer still holds the
            // filtered samples of the previous block.
            if (ch < channels)
                blockBuffer.copyFrom (ch, fillPosition, block.getChannelPointer (static_cast<size_t> (ch)) + read, n);
            else
                blockBuffer.clear (ch, fillPosition, n);
        }
        read += n;
        fillPosition += n;
        if (fillPosition == blockSize)
        {
            fillPosition = 0;
            update();
        }
    }
}

template <typename T, size_t numChannels, bool addLowPass>
void LUFSMeter<T, numChannels, addLowPass>::update()
{
    double power = 0.0;
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        // Filtering in place is fine because process refills the whole buffer before the next
        // update.
        auto* data = blockBuffer.getWritePointer (static_cast<int> (ch));
        kWeighting.process (data, blockSize, ch);
        juce::FloatVectorOperations::multiply (data, static_cast<T> (kKWeightingGain), blockSize);
        double sum = 0.0;
        for (int i = 0; i < blockSize; ++i)
            sum += static_cast<double> (data[i]) * static_cast<double> (data[i]);
        power += channelWeights[ch] * sum;
    }

    history[0] = history[1];
    history[1] = history[2];
    history[2] = history[3];
    history[3] = power;

    // The first three blocks only fill the history. From the fourth on, each block closes a window
    // sharing three blocks with the one before, which gives the 75 % overlap.
    if (blockCount < 3)
    {
        ++blockCount;
        return;
    }

    const double meanSquare = (history[0] + history[1] + history[2] + history[3]) * normaliser;
    // This gate also keeps a mean square of zero away from the logarithm.
    if (meanSquare < kAbsoluteGate)
        return;
    const double loudness = 10.0 * std::log10 (meanSquare) + kLoudnessOffset;
    // A window at -23.04 LUFS lands in bin 230, and one above 0 LUFS in bin 0. The exact mean
    // square is summed beside the count, so the bin width affects only which windows pass the
    // gate, not the precision of their mean.
    const auto bin = std::min (kNumBins - 1, static_cast<size_t> (std::round (-10.0 * std::min (0.0, loudness))));
    histogramCounts[bin] += 1.0;
    histogramSums[bin] += meanSquare;
}

template <typename T, size_t numChannels, bool addLowPass>
double LUFSMeter<T, numChannels, addLowPass>::getIntegratedLoudness() const
{
    double count = 0.0, sum = 0.0;
    for (size_t k = 0; k < kNumBins; ++k)
    {
        count += histogramCounts[k];
        sum += histogramSums[k];
    }
    // Counts are whole numbers held as doubles, so this means no window has passed and avoids 0/0.
    if (count < 0.5)
        return 0.0;
    const double ungated = 10.0 * std::log10 (sum / count) + kLoudnessOffset;
    // At -60 LUFS or below, the relative gate would sit at or under -70, where the absolute gate
    // has already cut.
    if (ungated <= kSilentResult)
        return ungated;

    // Bins 0 .. n-1 lie above the relative gate. Bin 0 also holds everything at 0 LUFS and above, so it always
    // counts: a mean louder than +10 LUFS would otherwise leave no bin and give 0/0.
    const auto n = std::clamp (static_cast<long> (std::round ((kRelativeGateLU - ungated) * 10.0)), 1L,
                               static_cast<long> (kNumBins));
    // For an ungated mean of -23 LUFS the gate is -33 and n is 330, so bins 0 to 329 count. The
    // loudest window is never below the mean, so gatedCount cannot be zero.
    double gatedCount = 0.0, gatedSum = 0.0;
    for (size_t k = 0; k < static_cast<size_t> (n); ++k)
    {
        gatedCount += histogramCounts[k];
        gatedSum += histogramSums[k];
    }
    return 10.0 * std::log10 (gatedSum / gatedCount) + kLoudnessOffset;
}

template class LUFSMeter<double, 2, true>;
template class LUFSMeter<float, 2, true>;
} // namespace kwdsp::loudness
