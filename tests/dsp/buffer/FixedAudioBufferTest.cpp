#include "dsp/buffer/FIFOAudioBuffer.h"
#include "dsp/buffer/FixedAudioBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using kwdsp::buffer::FIFOAudioBuffer;
using kwdsp::buffer::FixedAudioBuffer;

namespace
{
juce::AudioBuffer<double> ramp (int channels, int samples, double start)
{
    juce::AudioBuffer<double> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, start + i + 1000.0 * ch);
    return b;
}
} // namespace

TEST (FIFOAudioBuffer, KeepsOrderAcrossTheWrapAndDropsWhatDoesNotFit)
{
    FIFOAudioBuffer<double> fifo (2, 10);
    EXPECT_EQ (fifo.getCapacity(), 10);
    fifo.push (ramp (2, 7, 0.0));
    juce::AudioBuffer<double> out (2, 16);
    EXPECT_EQ (fifo.pop (out, 5), 5);
    EXPECT_EQ (out.getSample (1, 4), 1004.0);

    // 2 left, 8 free: pushing 12 keeps 8 and wraps around the end of the ring.
    fifo.push (ramp (2, 12, 100.0));
    EXPECT_EQ (fifo.getNumReady(), 10);
    EXPECT_EQ (fifo.pop (out, 16), 10);
    const double expected[] = {5, 6, 100, 101, 102, 103, 104, 105, 106, 107};
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (out.getSample (0, i), expected[i]);
        EXPECT_EQ (out.getSample (1, i), expected[i] + 1000.0);
    }
    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_EQ (fifo.pop (out, 4), 0);
}

namespace
{
/** Streams numbered samples through in host blocks of the given sizes; every whole sub-block is "processed" by
    negating it, so the output shows both the delay and which samples went through a sub-block. Returns the output
    stream and the starts of the sub-blocks in stream order. */
std::vector<double> stream (FixedAudioBuffer<double>& fixed, std::initializer_list<int> blockSizes,
                            std::vector<int>* subBlockLengths = nullptr)
{
    std::vector<double> output;
    double next = 1.0;
    for (const int n : blockSizes)
    {
        for (int i = 0; i < n; ++i)
            fixed.getInputPointer (0)[i] = next++;
        fixed.processWrittenBlock (n,
                                   [&] (juce::AudioBuffer<double>& window, int start, int length)
                                   {
                                       for (int i = 0; i < length; ++i)
                                           window.setSample (0, start + i, -window.getSample (0, start + i));
                                       if (subBlockLengths != nullptr)
                                           subBlockLengths->push_back (length);
                                   });
        for (int i = 0; i < n; ++i)
            output.push_back (fixed.getOutputPointer (0)[i]);
        fixed.advance (n);
    }
    return output;
}
} // namespace

TEST (FixedAudioBuffer, SubBlockSizeSetsLatency)
{
    FixedAudioBuffer<double> fixed;
    fixed.prepare ({48000.0, 512, 4});
    fixed.setSubBufferSize (48);
    EXPECT_EQ (fixed.getLatency(), 48);
    EXPECT_EQ (fixed.getSubBufferSize(), 48);
    EXPECT_EQ (fixed.getSubSpec().maximumBlockSize, 48u);

    fixed.setSubBufferSize (1);
    EXPECT_EQ (fixed.getLatency(), 0);

    // A length of 0 or less would stall the sub-block loop; it becomes 1.
    fixed.setSubBufferSize (0);
    EXPECT_EQ (fixed.getSubBufferSize(), 1);
}

TEST (FixedAudioBuffer, DelaysTheStreamByOneSubBlockAndProcessesEverySampleOnce)
{
    // Host blocks longer, shorter and equal to the sub-block, and one of the largest size.
    FixedAudioBuffer<double> fixed;
    fixed.prepare ({48000.0, 100, 1});
    constexpr int L = 48;
    fixed.setSubBufferSize (L);
    std::vector<int> lengths;
    const auto output = stream (fixed, {100, 7, 1, 48, 64, 100, 33}, &lengths);
    for (size_t i = 0; i < output.size(); ++i)
        EXPECT_EQ (output[i], i < static_cast<size_t> (L) ? 0.0 : -static_cast<double> (i - L + 1)) << i;
    for (const int length : lengths)
        EXPECT_EQ (length, L);

    // A restart begins again with a sub-block of silence.
    fixed.reset();
    const auto restarted = stream (fixed, {60});
    for (size_t i = 0; i < restarted.size(); ++i)
        EXPECT_EQ (restarted[i], i < static_cast<size_t> (L) ? 0.0 : -static_cast<double> (i - L + 1)) << i;
}

TEST (FixedAudioBuffer, OneSampleSubBlocksAddNoLatency)
{
    FixedAudioBuffer<double> fixed;
    fixed.prepare ({1000.0, 16, 1});
    fixed.setSubBufferSize (1);
    const auto output = stream (fixed, {16, 3, 1});
    for (size_t i = 0; i < output.size(); ++i)
        EXPECT_EQ (output[i], -static_cast<double> (i + 1));
}
