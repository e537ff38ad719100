#include "dsp/buffer/FixedAudioBuffer.h"

#include <gtest/gtest.h>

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

TEST (FixedAudioBuffer, SubBlockSizeSetsCapacityLatencyAndPrimingZeros)
{
    FixedAudioBuffer<double> fixed;
    fixed.prepare ({48000.0, 512, 4});
    fixed.setSubBufferSize (48);
    EXPECT_EQ (fixed.getLatency(), 48);
    EXPECT_EQ (fixed.getSubBufferSize(), 48);
    EXPECT_EQ (fixed.getSubBuffer().getNumChannels(), 4);
    EXPECT_EQ (fixed.getSubBuffer().getNumSamples(), 48);
    for (auto* fifo : {&fixed.getInputBuffer(), &fixed.getOutputBuffer()})
    {
        EXPECT_EQ (fifo->getCapacity(), 560);
        EXPECT_EQ (fifo->getNumChannels(), 4);
    }
    EXPECT_EQ (fixed.getInputBuffer().getNumReady(), 48);
    EXPECT_EQ (fixed.getOutputBuffer().getNumReady(), 0);
    juce::AudioBuffer<double> out (4, 48);
    out.applyGain (0.0f);
    for (int ch = 0; ch < 4; ++ch)
        out.setSample (ch, 0, 9.0);
    fixed.getInputBuffer().pop (out, 48);
    EXPECT_EQ (out.getMagnitude (0, 48), 0.0);

    fixed.setSubBufferSize (1);
    EXPECT_EQ (fixed.getLatency(), 0);
    EXPECT_EQ (fixed.getInputBuffer().getNumReady(), 0);

    // A length of 0 or less would stall the sub-block loop; it becomes 1.
    fixed.setSubBufferSize (0);
    EXPECT_EQ (fixed.getSubBufferSize(), 1);
}

TEST (FixedAudioBuffer, FifoModeDelaysTheStreamByOneSubBlock)
{
    // The controller's FIFO mode: push the host block, process whole sub-blocks, pop the host block.
    FixedAudioBuffer<double> fixed;
    fixed.prepare ({48000.0, 100, 1});
    const int L = 48;
    fixed.setSubBufferSize (L);
    std::vector<double> output;
    double next = 1.0;
    for (const int blockSize : {100, 7, 1, 64, 100, 33})
    {
        juce::AudioBuffer<double> block (1, blockSize);
        for (int i = 0; i < blockSize; ++i)
            block.setSample (0, i, next++);
        fixed.getInputBuffer().push (block);
        while (fixed.getInputBuffer().getNumReady() >= L)
        {
            fixed.getInputBuffer().pop (fixed.getSubBuffer(), L);
            fixed.getOutputBuffer().push (fixed.getSubBuffer());
        }
        ASSERT_GE (fixed.getOutputBuffer().getNumReady(), blockSize);
        fixed.getOutputBuffer().pop (block, blockSize);
        for (int i = 0; i < blockSize; ++i)
            output.push_back (block.getSample (0, i));
    }
    for (size_t i = 0; i < output.size(); ++i)
        EXPECT_EQ (output[i], i < static_cast<size_t> (L) ? 0.0 : static_cast<double> (i - L + 1));
}
