/*
 * Runs a processor and controller inside a test with no plug-in host. Settings go mostly straight
 * into the controller's members, and run cuts a signal into host blocks, has the controller
 * process them in place and collects the result. Call prepare before run; settings can then change
 * between runs, because the controller keeps its state from one run to the next. Signals are
 * indexed by channel, then by sample, and the free functions generate such inputs and measure
 * single channels of the output.
 */
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "engine/Controller.h"
#include "engine/EmbeddedText.h"

namespace kwtest
{
using FilterType = kwdsp::filter::FilterType;

/** One band as the band listener would set it. */
struct BandSetting
{
    // Field order matters because tests fill this positionally: {lowPass, 6000.0, 0.0, 0.707, 4,
    // 3} leaves active true and bypass false.
    FilterType type = FilterType::peak;
    double freq = 1000.0;
    double gain = 0.0;
    double q = 0.707;
    size_t order = 2;
    // Picks one of five channel groups, 0 to 4; 1 is the left channel alone.
    int lrType = 0;
    bool active = true;
    bool bypass = false;
};

/** A processor, a preset manager and a controller, driven through the controller's public atomics
    the way the parameter listeners drive them. */
struct ControllerRig
{
    PluginProcessor processor;
    /** Reads the embedded files the way the preset manager's table does. */
    struct EmbeddedFiles
    {
        juce::String getEmbeddedText (const juce::String& name) const { return kwtest::embeddedText (name); }
    } presetManager;
    // Must stay declared after the members it is built from, since members are constructed in
    // declaration order and destroyed in reverse.
    kwp::Controller<double> controller{processor, processor.parameters, presetManager, 12};

    /** Prepares for fs and a host block size (which reports the latency). */
    void prepare (double fs, int maxBlock) { controller.prepare ({fs, static_cast<juce::uint32> (maxBlock), 4}); }

    /** Look-ahead in ms, as the global listener passes it; the report the controller's timer would make follows. */
    void setLookahead (double ms)
    {
        // setDelay takes seconds: 10 ms becomes 0.01, or 480 samples at 48 kHz.
        controller.lookaheadDelay.setDelay (ms * 0.001);
        controller.updateLatency();
    }

    // Removes the sub-block from the latency but keeps the look-ahead: with 10 ms at 48 kHz the
    // report drops from 528 to 480 samples.
    void setZeroLatency (bool on)
    {
        controller.isZeroLatency.store (on);
        controller.updateLatency();
    }

    void setBand (size_t i, const BandSetting& s)
    {
        auto& c = controller;
        // Both records and the main filter start from equal values. A test may then move the main
        // filter's gain and Q away and expect setDynamicON (false) to bring these back.
        for (auto* record : {&c.bFilters[i], &c.tFilters[i]})
        {
            record->setFilterType (s.type);
            record->setOrder (s.order);
            record->setFreq (s.freq);
            record->setGain (s.gain);
            record->setQ (s.q);
        }
        auto& mainFilter = c.filters[i].getMainFilter();
        mainFilter.setFilterType (s.type);
        mainFilter.setOrder (s.order);
        mainFilter.setFreq (s.freq);
        mainFilter.setGain (s.gain);
        mainFilter.setQ (s.q);
        c.lrTypes[i].store (s.lrType);
        c.isActive[i].store (s.active);
        // Raised after the values it announces, so a thread that sees the flag also sees the new
        // type and active state.
        c.toUpdateLRs.store (true);
        c.isBypass[i].store (s.bypass);
        c.toUpdateBypass.store (true);
    }

    void setMix (float mix)
    {
        // Goes through the parameter, so its listeners run. A failed assertion returns from this
        // function only; the calling test carries on.
        auto* p = processor.parameters.getParameter ("globalMix");
        ASSERT_NE (p, nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (mix));
    }

    /** Runs a stereo signal (side-chain = main unless given) through in host blocks whose sizes
        come from nextBlock; returns the two output channels. */
    std::vector<std::vector<double>> run (const std::vector<std::vector<double>>& input,
                                          const std::function<int()>& nextBlock,
                                          const std::vector<std::vector<double>>* side = nullptr)
    {
        const int total = static_cast<int> (input[0].size());
        std::vector<std::vector<double>> out (2, std::vector<double> (static_cast<size_t> (total)));
        // Channels 0 and 1 are the main input, 2 and 3 the side-chain. Starting at 8192 samples
        // lets setSize below reuse the memory for blocks up to that length.
        juce::AudioBuffer<double> block (4, 8192);
        for (int pos = 0; pos < total;)
        {
            // nextBlock must return at least 1, or the loop never ends. The last block is cut to
            // fit: 9600 samples in blocks of 512 end with one of 384.
            const int n = std::min (nextBlock(), total - pos);
            block.setSize (4, n, false, false, true);
            for (int ch = 0; ch < 4; ++ch)
            {
                const auto& src = ch < 2 ? input[static_cast<size_t> (ch)]
                                         : (side != nullptr ? (*side)[static_cast<size_t> (ch - 2)]
                                                            : input[static_cast<size_t> (ch - 2)]);
                for (int k = 0; k < n; ++k)
                    block.setSample (ch, k, src[static_cast<size_t> (pos + k)]);
            }
            // Latency is not compensated: the output is as long as the input, so the delayed tail
            // stays inside the controller until the next run.
            controller.process (block);
            for (int ch = 0; ch < 2; ++ch)
                for (int k = 0; k < n; ++k)
                    out[static_cast<size_t> (ch)][static_cast<size_t> (pos + k)] = block.getSample (ch, k);
            pos += n;
        }
        return out;
    }

    std::vector<std::vector<double>> run (const std::vector<std::vector<double>>& input, int blockSize)
    {
        return run (input, [blockSize] { return blockSize; });
    }
};

inline std::vector<std::vector<double>> noise (int numSamples, unsigned seed, double amplitude = 0.5)
{
    // One generator fills left, then right, so the channels differ while equal seeds repeat the
    // same signal.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-amplitude, amplitude);
    std::vector<std::vector<double>> x (2, std::vector<double> (static_cast<size_t> (numSamples)));
    for (auto& ch : x)
        for (auto& v : ch)
            v = dist (rng);
    return x;
}

inline std::vector<std::vector<double>> sine (int numSamples, double freq, double fs, double amplitudeL = 0.5,
                                              double amplitudeR = 0.5)
{
    std::vector<std::vector<double>> x (2, std::vector<double> (static_cast<size_t> (numSamples)));
    for (size_t n = 0; n < x[0].size(); ++n)
    {
        const double s = std::sin (2.0 * juce::MathConstants<double>::pi * freq * static_cast<double> (n) / fs);
        x[0][n] = amplitudeL * s;
        x[1][n] = amplitudeR * s;
    }
    return x;
}

/** Amplitude of the component at freq (Hz) in x[from, from + length): lock-in detection. */
inline double amplitudeAt (const std::vector<double>& x, size_t from, size_t length, double freq, double fs)
{
    double re = 0.0, im = 0.0;
    for (size_t n = from; n < from + length; ++n)
    {
        // The phase counts from sample 0, not from the window start; the magnitude is the same
        // either way.
        const double phase = 2.0 * juce::MathConstants<double>::pi * freq * static_cast<double> (n) / fs;
        re += x[n] * std::cos (phase);
        im += x[n] * std::sin (phase);
    }
    // A sine of amplitude A sums to A * length / 2, hence the factor 2. This is exact over whole
    // cycles: 24000 samples at 48 kHz hold 500 cycles of 1 kHz and 50 of 100 Hz, so neither tone
    // leaks into the other's reading.
    return 2.0 * std::sqrt (re * re + im * im) / static_cast<double> (length);
}

// The window must lie inside x and length must not be 0, which would divide zero by zero.
inline double rms (const std::vector<double>& x, size_t from, size_t length)
{
    double sum = 0.0;
    for (size_t n = from; n < from + length; ++n)
        sum += x[n] * x[n];
    return std::sqrt (sum / static_cast<double> (length));
}
} // namespace kwtest
