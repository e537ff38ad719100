/*
 * Records input in a stereo ring and plays it back at a chosen delay. Each push leaves writePos
 * and lastPushed describing its block, and read locates its start from them, so a block must be
 * pushed before it is read.
 */
#include "dsp/delay/BypassDelay.h"

namespace kwdsp::delay
{
void BypassDelay::prepare (int maxDelay, int maxBlock)
{
    maximumDelay = juce::jmax (0, maxDelay);
    // Room for the longest delay plus one block: with 100 and 32, the 132 slots let a full block
    // be read 100 samples late before anything it needs is overwritten.
    ringSize = maximumDelay + juce::jmax (1, maxBlock);
    ring.setSize (kNumChannels, ringSize);
    ring.clear();
    writePos = 0;
    lastPushed = 0;
}

void BypassDelay::push (const juce::AudioBuffer<double>& input, int numSamples) noexcept
{
    const auto n = juce::jlimit (0, ringSize - maximumDelay, numSamples);
    const auto first = juce::jmin (n, ringSize - writePos);
    for (int ch = 0; ch < kNumChannels; ++ch)
    {
        // A mono input feeds both ring channels.
        const auto source = juce::jmin (ch, input.getNumChannels() - 1);
        ring.copyFrom (ch, writePos, input, source, 0, first);
        if (first < n)
            ring.copyFrom (ch, 0, input, source, first, n - first);
    }
    writePos = (writePos + n) % ringSize;
    lastPushed = n;
}

void BypassDelay::read (juce::AudioBuffer<double>& output, int numSamples, int delaySamples) const noexcept
{
    // Output samples beyond the last pushed block stay untouched.
    const auto n = juce::jmin (numSamples, lastPushed);
    const auto delay = juce::jlimit (0, maximumDelay, delaySamples);
    // The block last pushed starts lastPushed samples before the write position; its delayed copy delay earlier.
    const auto readStart = ((writePos - lastPushed - delay) % ringSize + ringSize) % ringSize;
    const auto first = juce::jmin (n, ringSize - readStart);
    for (int ch = 0; ch < juce::jmin (kNumChannels, output.getNumChannels()); ++ch)
    {
        output.copyFrom (ch, 0, ring, ch, readStart, first);
        if (first < n)
            output.copyFrom (ch, first, ring, ch, 0, n - first);
    }
}
} // namespace kwdsp::delay
