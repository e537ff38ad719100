#pragma once

#include <cmath>

#include "BenchSupport.h"
#include "PluginProcessor.h"

namespace orvane_bench
{
/** Eight active dynamic peak bands an octave apart from 60 Hz, +6 dB, threshold -40 dB, so that every band moves
    its gain on ordinary material; then a stereo layout with a stereo side-chain, prepared at `sampleRate` for
    blocks of `blockSize`. */
inline void setUpEightDynamicBands (PluginProcessor& processor, double sampleRate, int blockSize)
{
    for (int b = 0; b < 8; ++b)
    {
        const juce::String s = "0" + juce::String (b);
        setPlain (processor.parametersNA, "active" + s, 1.0f);
        setPlain (processor.parameters, "bypass" + s, 0.0f);
        setPlain (processor.parameters, "dynamic_on" + s, 1.0f);
        setPlain (processor.parameters, "freq" + s, 60.0f * std::pow (2.0f, static_cast<float> (b)));
        setPlain (processor.parameters, "gain" + s, 6.0f);
        setPlain (processor.parameters, "threshold" + s, -40.0f);
    }
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace orvane_bench
