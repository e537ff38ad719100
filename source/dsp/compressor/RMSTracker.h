#pragma once

#include "dsp/TakeFlag.h"
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace kwdsp::compressor
{
/**
    Level detector over a sliding window of block mean squares. Each processed block adds
    one entry (the mean over its samples of the squares summed over its channels, so a
    stereo block counts both channels); the level is 10 log10 of the window mean, floored
    at -120 dB. The ring is sized once by prepare from the longest window; the window length
    may change at any time and is taken by updateWindow on the audio thread.

    kAverageChannels: divide each block's sum by its channel count as well (unused by the
    engine, which adds the channels).

    Threads: setMaximumTime and prepare on the message thread; setTime on any thread;
    updateWindow, process and getLevel on the audio thread (no allocation).
*/
template <typename T, bool kAverageChannels = false>
class RMSTracker
{
public:
    RMSTracker() = default;

    /** Sizes the ring for maxTime at blockRate blocks per second, clears it and queues the current window length.
     * Message thread. */
    void prepare (double newBlockRate)
    {
        blockRate.store (newBlockRate);
        squares.assign (toBlockCount (newBlockRate * maxTime), T (0));
        runningSum = T (0);
        writeIndex = 0;
        count = 0;
        windowSize = std::min (windowSize, squares.size());
        targetWindowSize.store (toBlockCount (newBlockRate * rmsTime.load()));
        toUpdate.store (true);
    }

    /** Longest window in seconds; sizes the ring at the next prepare. Message thread. */
    void setMaximumTime (double seconds) { maxTime = std::isfinite (seconds) ? std::max (seconds, 0.0) : 0.0; }

    /** Window length in seconds, taken at the next updateWindow. Any thread. */
    void setTime (double seconds)
    {
        const auto s = std::isfinite (seconds) ? std::max (seconds, 0.0) : 0.0;
        rmsTime.store (s);
        targetWindowSize.store (toBlockCount (blockRate.load() * s));
        toUpdate.store (true);
    }

    /** Takes a pending window length. A shorter window drops its oldest entries at once; a
        longer one keeps them and fills up with the next blocks. Audio thread. */
    void updateWindow()
    {
        if (!takeFlag (toUpdate))
            return;

        const auto capacity = squares.size();
        windowSize = std::clamp<size_t> (targetWindowSize.load(), 1, capacity);
        if (count > windowSize)
        {
            const auto drop = count - windowSize;
            for (size_t k = 0; k < drop; ++k)
                runningSum -= squares[(writeIndex + capacity - count + k) % capacity];
            count = windowSize;
        }
    }

    /** Adds one block's mean square to the window; an empty block adds nothing. Audio thread. */
    void process (const juce::AudioBuffer<T>& block)
    {
        const auto numSamples = block.getNumSamples();
        const auto numChannels = block.getNumChannels();
        if (numSamples <= 0 || numChannels <= 0)
            return;
        T sum (0);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* x = block.getReadPointer (ch);
            for (int i = 0; i < numSamples; ++i)
                sum += x[i] * x[i];
        }
        addSumOfSquares (sum, numSamples, numChannels);
    }

    /** Adds one block given by the sum of its squares over all its channels and samples, as process would.
        Audio thread. */
    void addSumOfSquares (T sum, int numSamples, int numChannels)
    {
        if (numSamples <= 0 || numChannels <= 0)
            return;
        auto meanSquare = sum / static_cast<T> (numSamples);
        if constexpr (kAverageChannels)
            meanSquare /= static_cast<T> (numChannels);
        const auto capacity = squares.size();
        if (count == windowSize)
            runningSum -= squares[(writeIndex + capacity - count) % capacity];
        else
            ++count;
        squares[writeIndex] = meanSquare;
        writeIndex = (writeIndex + 1) % capacity;
        count = std::min (count, capacity);
        runningSum += meanSquare;
    }

    /** Level of the window in dB (10 log10 of the mean square, floored at -120). The mean
        divides by the window length even before the window is full. Audio thread. */
    T getLevel() const
    {
        const auto mean = runningSum / static_cast<T> (windowSize);
        return mean > T (0) ? T (0.5) * std::max (T (20) * std::log10 (mean), T (-240)) : T (-120);
    }

    size_t getCapacity() const noexcept { return squares.size(); }
    size_t getWindowSize() const noexcept { return windowSize; }
    size_t getCount() const noexcept { return count; }
    double getBlockRate() const noexcept { return blockRate.load(); }

private:
    /** A length in blocks: at least one, and kept finite for any rate or time. */
    static size_t toBlockCount (double blocks)
    {
        constexpr double kMaxBlocks = 1 << 16; // 40 ms of single-sample blocks at 1.6 MHz
        return blocks >= 1.0 ? static_cast<size_t> (std::min (blocks, kMaxBlocks)) : size_t (1);
    }

    // audio thread (sized by prepare on the message thread)
    std::vector<T> squares = std::vector<T> (1, T (0));
    T runningSum = T (0);
    size_t writeIndex = 0, count = 0;
    size_t windowSize = 1;

    // any thread
    std::atomic<double> blockRate{48000.0};
    std::atomic<double> rmsTime{0.0};
    std::atomic<size_t> targetWindowSize{1};
    std::atomic<bool> toUpdate{true};

    // message thread
    double maxTime = 0.0;
};
} // namespace kwdsp::compressor
