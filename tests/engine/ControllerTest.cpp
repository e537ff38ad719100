#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <complex>
#include <thread>

#include "AudioThreadProbe.h"
#include "dsp/filter/Ideal.h"
#include "engine/ControllerRig.h"

using kwtest::BandSetting;
using kwtest::ControllerRig;
using kwtest::FilterType;

namespace
{
constexpr double kPi = juce::MathConstants<double>::pi;

std::vector<std::vector<double>> silence (int numSamples)
{
    return std::vector<std::vector<double>> (2, std::vector<double> (static_cast<size_t> (numSamples), 0.0));
}

/** Largest |out[n] - in[n - delay]| over both channels, counting the samples before the delay as zeros. */
double maxDelayedError (const std::vector<std::vector<double>>& in, const std::vector<std::vector<double>>& out,
                        int delay)
{
    double worst = 0.0;
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t n = 0; n < out[ch].size(); ++n)
        {
            const double expected = static_cast<int> (n) >= delay ? in[ch][n - static_cast<size_t> (delay)] : 0.0;
            worst = std::max (worst, std::abs (out[ch][n] - expected));
        }
    return worst;
}
} // namespace

//==============================================================================
TEST (ControllerPrepare, SizesLookaheadSubBlockLatencyAndAnalyzers)
{
    struct Row
    {
        double fs;
        int capacity, subBlock, latency, zeroLatency;
        size_t fftSize;
    };
    // Capacity: (int)(fs * 20 ms in single precision) + 1; sub-block (int)(fs * 1 ms);
    // latency: 10 ms look-ahead plus one sub-block; FFT: base order 12, +1 per doubling above 50 kHz.
    const Row rows[] = {
        {44100.0, 883, 44, 441 + 44, 441, 4096}, {48000.0, 961, 48, 528, 480, 4096},
        {50000.0, 1001, 50, 550, 500, 4096},     {50001.0, 1001, 50, 550, 500, 8192},
        {96000.0, 1921, 96, 1056, 960, 8192},    {192000.0, 3841, 192, 2112, 1920, 16384},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.fs);
        ControllerRig rig;
        rig.prepare (row.fs, 512);
        rig.setLookahead (10.0);
        EXPECT_EQ (rig.controller.getLookaheadCapacity(), row.capacity);
        EXPECT_EQ (rig.controller.getSubBlockSize(), row.subBlock);
        EXPECT_EQ (rig.processor.getLatencySamples(), row.latency);
        EXPECT_EQ (rig.controller.prePostAnalyzer.fftAnalyzer.getFFTSize(), row.fftSize);
        EXPECT_EQ (rig.controller.conflictAnalyzer.fftAnalyzer.getFFTSize(), row.fftSize);
        // The dry path can follow the longest look-ahead plus a sub-block.
        EXPECT_GE (rig.controller.getMaxDryLatency(), row.capacity - 1 + row.subBlock);

        rig.setZeroLatency (true);
        EXPECT_EQ (rig.processor.getLatencySamples(), row.zeroLatency);
    }
}

TEST (ControllerPrepare, PreparingAgainKeepsBandSettings)
{
    ControllerRig rig;
    rig.prepare (48000.0, 512);
    rig.setBand (3, {FilterType::lowShelf, 250.0, 4.5, 0.9, 4, 2});
    rig.prepare (96000.0, 128);
    EXPECT_DOUBLE_EQ (rig.controller.bFilters[3].getFreq(), 250.0);
    EXPECT_DOUBLE_EQ (rig.controller.bFilters[3].getGain(), 4.5);
    EXPECT_EQ (rig.controller.lrTypes[3].load(), 2);
    EXPECT_TRUE (rig.controller.isActive[3].load());
}

//==============================================================================
TEST (ControllerTiming, ImpulseComesOutOneSubBlockLater)
{
    for (const double fs : {44100.0, 48000.0})
    {
        SCOPED_TRACE (fs);
        ControllerRig rig;
        rig.prepare (fs, 64);
        rig.setBand (0, {FilterType::peak, 1000.0, 0.0}); // active, 0 dB
        auto in = silence (512);
        in[0][0] = 1.0;
        in[1][0] = -1.0;
        const auto out = rig.run (in, 64);
        const auto expectedAt = static_cast<size_t> (fs * 0.001);
        for (size_t n = 0; n < out[0].size(); ++n)
        {
            EXPECT_NEAR (out[0][n], n == expectedAt ? 1.0 : 0.0, 1e-12) << n;
            EXPECT_NEAR (out[1][n], n == expectedAt ? -1.0 : 0.0, 1e-12) << n;
        }
    }
}

TEST (ControllerTiming, EffectOffDelaysByLookaheadPlusSubBlock)
{
    for (const bool zeroLatency : {false, true})
    {
        SCOPED_TRACE (zeroLatency);
        ControllerRig rig;
        rig.prepare (48000.0, 100);
        rig.setLookahead (10.0);
        rig.setZeroLatency (zeroLatency);
        rig.setBand (0, {FilterType::peak, 1000.0, 12.0, 2.0});
        rig.controller.isEffectON.store (false);
        const auto in = kwtest::noise (9600, 7);
        const auto out = rig.run (in, 100);
        const int delay = 480 + (zeroLatency ? 0 : 48);
        EXPECT_EQ (rig.processor.getLatencySamples(), delay);
        EXPECT_EQ (maxDelayedError (in, out, delay), 0.0);
    }
}

//==============================================================================
// All bands active and bypassed, spread over the five channel groups: the output is the input
// delayed by exactly the reported latency, whatever the rate and the host block sizes.
TEST (ControllerNull, BypassedBandsNullAgainstDelayedInput)
{
    const FilterType types[] = {FilterType::peak,    FilterType::lowShelf, FilterType::highShelf,
                                FilterType::lowPass, FilterType::highPass, FilterType::peak,
                                FilterType::lowPass, FilterType::highShelf};
    std::mt19937 rng (11);
    for (const double fs : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        for (const int blockSize : {1, 17, 64, 512, 4096, -1})
        {
            SCOPED_TRACE (testing::Message() << fs << " Hz, block " << blockSize);
            ControllerRig rig;
            rig.prepare (fs, blockSize > 0 ? blockSize : 512);
            rig.setLookahead (10.0);
            for (size_t b = 0; b < 8; ++b)
                rig.setBand (b, {types[b], 200.0 + 700.0 * static_cast<double> (b), 9.0, 1.5, 4,
                                 static_cast<int> (b % 5), true, true});
            const int total = blockSize == 1 ? 6000 : 16384;
            const auto in = kwtest::noise (total, static_cast<unsigned> (fs) + static_cast<unsigned> (blockSize + 5));
            std::uniform_int_distribution<int> sizes (1, 1500);
            const auto out = rig.run (in, [&] { return blockSize > 0 ? blockSize : sizes (rng); });
            EXPECT_LE (maxDelayedError (in, out, rig.processor.getLatencySamples()), 1e-12);
        }
    }
}

//==============================================================================
// 96 kHz with a 10 ms look-ahead has 1056 samples of latency: the dry path must follow it exactly,
// or any mix below 1 turns into a comb filter.
TEST (ControllerFaults, DryPathFollowsLatencyAbove1024)
{
    for (const float mix : {0.0f, 0.5f})
    {
        SCOPED_TRACE (mix);
        ControllerRig rig;
        rig.prepare (96000.0, 256);
        rig.setLookahead (10.0);
        rig.setMix (mix);
        rig.controller.isEffectON.store (false);
        const auto in = kwtest::noise (20000, 3);
        const auto out = rig.run (in, 256);
        ASSERT_EQ (rig.processor.getLatencySamples(), 1056);
        EXPECT_LE (maxDelayedError (in, out, 1056), 1e-12);
    }
}

TEST (ControllerFaults, HostBlocksLongerThanPreparedAreProcessedWhole)
{
    const auto in = kwtest::noise (16384, 5);
    std::vector<std::vector<double>> outputs[2];
    for (const int hostBlock : {256, 4096})
    {
        ControllerRig rig;
        rig.prepare (48000.0, 256);
        rig.setLookahead (2.5);
        rig.setBand (0, {FilterType::peak, 1000.0, 8.0, 2.0});
        rig.setBand (5, {FilterType::lowPass, 6000.0, 0.0, 0.707, 4, 3});
        outputs[hostBlock == 256 ? 0 : 1] = rig.run (in, hostBlock);
    }
    // The sub-blocks are the same whatever the host block, so the results are identical.
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t n = 0; n < in[0].size(); ++n)
            ASSERT_EQ (outputs[0][ch][n], outputs[1][ch][n]) << ch << ":" << n;
    EXPECT_GT (kwtest::rms (outputs[1][0], 8000, 8000), 0.1);
}

TEST (ControllerFaults, SampleRatesBelow2kHzStayFiniteAndTerminate)
{
    for (const double fs : {1999.0, 1000.0, 999.0, 300.0, 1.0})
    {
        SCOPED_TRACE (fs);
        ControllerRig rig;
        rig.prepare (fs, 64);
        rig.setLookahead (10.0);
        rig.setBand (0, {FilterType::peak, 100.0, 6.0, 1.0});
        EXPECT_EQ (rig.controller.getSubBlockSize(), 1);
        const auto in = kwtest::noise (3000, 9);
        const auto out = rig.run (in, 64);
        for (const auto& ch : out)
            for (const double v : ch)
                ASSERT_TRUE (std::isfinite (v));

        // One-sample sub-blocks add no latency: with the effect off only the look-ahead remains.
        rig.controller.isEffectON.store (false);
        const auto passed = rig.run (in, 64);
        const int latency = rig.processor.getLatencySamples();
        EXPECT_EQ (latency, rig.controller.lookaheadDelay.getRequestedDelaySamples());
        std::vector<std::vector<double>> tail (2), tailIn (2);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            tail[ch].assign (passed[ch].begin() + 100, passed[ch].end());
            tailIn[ch].assign (in[ch].begin() + 100 - latency, in[ch].end() - latency);
        }
        EXPECT_EQ (maxDelayedError (tailIn, tail, 0), 0.0);
    }
}

// Audio left in the FIFOs when zero latency was switched on must not come out when it is switched off.
TEST (ControllerFaults, ZeroLatencyToggleSplicesNoStaleAudio)
{
    ControllerRig rig;
    rig.prepare (48000.0, 100);
    rig.run (kwtest::noise (4800, 1), 100);
    rig.setZeroLatency (true);
    const auto inPlaceIn = kwtest::noise (4800, 2);
    const auto inPlaceOut = rig.run (inPlaceIn, 100);
    EXPECT_EQ (maxDelayedError (inPlaceIn, inPlaceOut, 0), 0.0);

    rig.setZeroLatency (false);
    const auto out = rig.run (silence (4800), 100);
    for (const auto& ch : out)
        for (size_t n = 0; n < ch.size(); ++n)
            ASSERT_EQ (ch[n], 0.0) << n;
}

//==============================================================================
TEST (ControllerSolo, RegionBandsGetCentreAndQuality)
{
    const double fs = 48000.0;
    const auto qFromRatio = [] (double r)
    {
        const double bw = std::max (0.01, 2.0 * std::log2 (r));
        return std::clamp (1.0 / (2.0 * std::sinh (std::log (2.0) / 2.0 * bw)), 0.025, 25.0);
    };
    struct Row
    {
        FilterType type;
        double freq, q, centre, quality;
    };
    const double lowCentre = std::sqrt (1000.0);             // 31.6 Hz
    const double highCentre = std::sqrt (1000.0 * 0.5 * fs); // 4899 Hz
    const Row rows[] = {
        {FilterType::highPass, 1000.0, 0.707, lowCentre, qFromRatio (1000.0 / lowCentre)},
        {FilterType::lowShelf, 1000.0, 0.707, lowCentre, qFromRatio (1000.0 / lowCentre)},
        {FilterType::lowPass, 1000.0, 0.707, highCentre, qFromRatio (highCentre / 1000.0)},
        {FilterType::highShelf, 1000.0, 0.707, highCentre, qFromRatio (highCentre / 1000.0)},
        {FilterType::peak, 2500.0, 3.0, 2500.0, 3.0},
    };
    EXPECT_NEAR (lowCentre, 31.6, 0.05);
    EXPECT_NEAR (highCentre, 4899.0, 0.5);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (static_cast<int> (row.type));
        ControllerRig rig;
        rig.prepare (fs, 512);
        rig.setBand (2, {row.type, row.freq, 0.0, row.q});
        rig.controller.setSolo ({true, 2, false});
        rig.run (silence (512), 512);
        EXPECT_NEAR (rig.controller.soloFilter.getFreq(), row.centre, 1e-9);
        EXPECT_NEAR (rig.controller.soloFilter.getQ(), row.quality, 1e-9);
    }
}

TEST (ControllerSolo, LeftBandSoloOutputsBandPassedLeftAndSilentRight)
{
    const double fs = 48000.0;
    ControllerRig rig;
    rig.prepare (fs, 256);
    rig.setBand (0, {FilterType::peak, 1000.0, 6.0, 0.707, 2, 1});
    rig.controller.setSolo ({true, 0, false});

    const int total = 48000;
    auto in = kwtest::sine (total, 1000.0, fs, 0.4, 0.4);
    const auto low = kwtest::sine (total, 100.0, fs, 0.4, 0.0);
    for (size_t n = 0; n < in[0].size(); ++n)
        in[0][n] += low[0][n];
    const auto out = rig.run (in, 256);

    for (const double v : out[1])
        ASSERT_EQ (v, 0.0);
    // Second-order band pass at 1 kHz, Q 0.707: unity at the centre, 1/sqrt(1 + Q^2 (f/f0 - f0/f)^2) at 100 Hz.
    const double q = 0.707;
    const double at100 = 1.0 / std::sqrt (1.0 + q * q * std::pow (0.1 - 10.0, 2.0));
    EXPECT_NEAR (kwtest::amplitudeAt (out[0], 24000, 24000, 1000.0, fs), 0.4, 0.4 * 0.03);
    EXPECT_NEAR (kwtest::amplitudeAt (out[0], 24000, 24000, 100.0, fs), 0.4 * at100, 0.4 * at100 * 0.1);
}

//==============================================================================
TEST (ControllerParallel, BypassedPeakAddsNothing)
{
    const auto in = kwtest::noise (9600, 21);
    ControllerRig parallel, serial;
    for (auto* rig : {&parallel, &serial})
        rig->prepare (48000.0, 128);
    parallel.controller.filterStructure.store (1);
    parallel.setBand (0, {FilterType::peak, 1000.0, 12.0, 1.0, 2, 0, true, true});
    parallel.setBand (1, {FilterType::lowPass, 3000.0, 0.0, 0.707});
    serial.setBand (1, {FilterType::lowPass, 3000.0, 0.0, 0.707});
    const auto a = parallel.run (in, 128);
    const auto b = serial.run (in, 128);
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t n = 0; n < a[ch].size(); ++n)
            ASSERT_NEAR (a[ch][n], b[ch][n], 1e-12) << n;
    EXPECT_GT (kwtest::rms (a[0], 4800, 4800), 0.05);
}

TEST (ControllerParallel, LowPassFiltersTheParallelSum)
{
    const double fs = 48000.0;
    ControllerRig rig;
    rig.prepare (fs, 128);
    rig.controller.filterStructure.store (1);
    rig.setBand (0, {FilterType::peak, 1000.0, 20.0 * std::log10 (2.0), 1.0});
    rig.setBand (1, {FilterType::lowPass, 200.0, 0.0, 0.707});
    const auto out = rig.run (kwtest::sine (48000, 1000.0, fs), 128);
    // Parallel peak at its centre: x + (A - 1) x = 2x; then the 200 Hz low pass at 1 kHz:
    // 1 / sqrt((1 - 25)^2 + (5 / 0.707)^2). Were the low pass before the sum, the result would be near 0.5.
    const double lowPass = 1.0 / std::sqrt (std::pow (1.0 - 25.0, 2.0) + std::pow (5.0 / 0.707, 2.0));
    EXPECT_NEAR (kwtest::amplitudeAt (out[0], 24000, 24000, 1000.0, fs), 0.5 * 2.0 * lowPass,
                 0.5 * 2.0 * lowPass * 0.05);
}

TEST (ControllerBands, InactiveBandStateDoesNotAdvance)
{
    std::vector<std::vector<double>> outputs[2];
    for (const bool noiseFirst : {true, false})
    {
        ControllerRig rig;
        rig.prepare (48000.0, 64);
        rig.setZeroLatency (true);
        rig.setBand (0, {FilterType::peak, 1000.0, 12.0, 4.0, 2, 0, false});
        rig.run (noiseFirst ? kwtest::noise (9600, 4) : silence (9600), 64);
        rig.controller.isActive[0].store (true);
        rig.controller.toUpdateLRs.store (true);
        auto impulse = silence (4800);
        impulse[0][0] = impulse[1][0] = 1.0;
        outputs[noiseFirst ? 0 : 1] = rig.run (impulse, 64);
    }
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t n = 0; n < outputs[0][ch].size(); ++n)
            ASSERT_EQ (outputs[0][ch][n], outputs[1][ch][n]) << n;
    // The band does act once it is active: a +12 dB peak rings.
    EXPECT_GT (std::abs (outputs[0][0][1]), 1e-3);
}

//==============================================================================
TEST (ControllerResponse, PeakBandMatchesIdealCurve)
{
    const double fs = 48000.0;
    ControllerRig rig;
    rig.prepare (fs, 512);
    rig.setBand (0, {FilterType::peak, 1000.0, 6.0, 1.0});
    rig.run (silence (4800), 512); // lets the gain ramp finish on silence
    auto impulse = silence (32768);
    impulse[0][0] = 1.0;
    const auto out = rig.run (impulse, 512);
    const size_t latency = 48;

    std::vector<double> freqs, ws;
    for (int k = 0; k <= 60; ++k)
    {
        freqs.push_back (20.0 * std::pow (1000.0, k / 60.0));
        ws.push_back (2.0 * kPi * freqs.back() / fs);
    }
    kwdsp::filter::Ideal<double, 16> ideal;
    ideal.prepare (fs);
    ideal.setFilterType (FilterType::peak);
    ideal.setOrder (2);
    ideal.setFreq (1000.0);
    ideal.setGain (6.0);
    ideal.setQ (1.0);
    ideal.prepareDBSize (ws.size());
    ideal.updateMagnitude (ws);
    const auto& idealDBs = ideal.getDBs();

    for (size_t k = 0; k < freqs.size(); ++k)
    {
        std::complex<double> h{0.0, 0.0};
        for (size_t n = 0; n + latency < out[0].size(); ++n)
            h += out[0][n + latency] * std::polar (1.0, -ws[k] * static_cast<double> (n));
        EXPECT_NEAR (20.0 * std::log10 (std::abs (h)), idealDBs[k], 0.1) << freqs[k] << " Hz";
    }
}

//==============================================================================
TEST (ControllerOutput, PhaseFlipAndOutputGainActOnTheWetSignal)
{
    ControllerRig rig;
    rig.prepare (48000.0, 128);
    rig.setZeroLatency (true);
    rig.controller.isPhaseFlip.store (true);
    const auto in = kwtest::noise (4800, 8);
    auto out = rig.run (in, 128);
    for (size_t n = 0; n < in[0].size(); ++n)
        ASSERT_EQ (out[0][n], -in[0][n]);

    rig.controller.isPhaseFlip.store (false);
    rig.controller.outputGain.setGainLinear (2.0);
    out = rig.run (in, 128);
    // A change of 1.0 in linear gain ramps over 50 ms (2400 samples at 48 kHz).
    for (size_t n = 2500; n < in[0].size(); ++n)
        ASSERT_EQ (out[1][n], 2.0 * in[1][n]);
}

// The automatic gain's switch may flip on another thread at any moment. A block decides once whether it runs whole
// (nothing steps per sub-block) or keeps its input for the gain, so a whole block is never copied into the
// sub-block-sized input buffer, which would grow it on the audio thread.
ORVANE_THREADED_TEST (ControllerOutput, AutomaticGainSwitchFlippingUnderRunningBlocksAllocatesNothing)
{
    if (!orvane_test::AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "allocations are only counted with the C library's own functions";

    ControllerRig rig;
    rig.prepare (48000.0, 512);
    rig.setBand (0, {FilterType::peak, 1000.0, 6.0, 1.0});
    juce::AudioBuffer<double> block (4, 512);
    const auto refill = [&block]
    {
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, 0.25 * std::sin (0.01 * i + ch));
    };
    // Both ways once, steadily: whole blocks with the switch off, sub-blocks with it on.
    for (const bool on : {false, true, false})
    {
        rig.controller.autoGain.setON (on);
        refill();
        rig.controller.process (block);
    }

    std::atomic<bool> flipping{true};
    std::thread flipper (
        [&]
        {
            for (bool on = true; flipping.load(); on = !on)
                rig.controller.autoGain.setON (on);
        });
    long allocations = 0;
    {
        orvane_test::AudioThreadProbe probe;
        for (int i = 0; i < 400; ++i)
        {
            refill();
            rig.controller.process (block);
        }
        allocations = probe.allocations();
    }
    flipping.store (false);
    flipper.join();
    EXPECT_EQ (allocations, 0);
}

TEST (ControllerAnalyzer, FedOnlyWhileTheEditorIsOn)
{
    const double fs = 48000.0;
    float levels[2]{};
    for (const bool editorOn : {false, true})
    {
        ControllerRig rig;
        rig.prepare (fs, 256);
        rig.controller.prePostAnalyzer.setON (true);
        rig.controller.isEditorOn.store (editorOn);
        rig.run (kwtest::sine (8192, 1000.0, fs), 256);
        auto& analyzer = rig.controller.prePostAnalyzer.fftAnalyzer;
        analyzer.run();
        const auto& points = analyzer.getPointFreqs();
        size_t nearest = 0;
        for (size_t i = 0; i < points.size(); ++i)
            if (std::abs (points[i] - 1000.0f) < std::abs (points[nearest] - 1000.0f))
                nearest = i;
        levels[editorOn ? 1 : 0] = analyzer.resultDBs[1][nearest];
    }
    EXPECT_LT (levels[0], -100.0f);
    EXPECT_GT (levels[1], -60.0f);
}

//==============================================================================
TEST (ControllerDynamics, SwitchingDynamicsOffRestoresTheBaseGainAndQ)
{
    ControllerRig rig;
    rig.prepare (48000.0, 128);
    rig.setBand (1, {FilterType::peak, 800.0, 4.0, 2.0});
    auto& mainFilter = rig.controller.filters[1].getMainFilter();
    mainFilter.setGain (-11.0);
    mainFilter.setQ (0.5);
    rig.controller.setDynamicON (false, 1);
    EXPECT_DOUBLE_EQ (mainFilter.getGain(), 4.0);
    EXPECT_DOUBLE_EQ (mainFilter.getQ(), 2.0);
    EXPECT_DOUBLE_EQ (rig.controller.idealFilters[1].getGain(), 4.0);
    EXPECT_DOUBLE_EQ (rig.controller.idealFilters[1].getQ(), 2.0);
}

// With zero latency on, a 100-sample block at 48 kHz is walked as 48, 48 and 4 samples: a dynamic band
// whose detector hears a side-chain burst only in a given piece changes the output from that piece's start.
TEST (ControllerDynamics, ZeroLatencyWalksTheHostBlockInMillisecondPieces)
{
    const double fs = 48000.0;
    const auto firstDifference = [fs] (int burstStart, int burstEnd)
    {
        std::vector<std::vector<double>> outputs[2];
        for (const bool withBurst : {false, true})
        {
            ControllerRig rig;
            rig.prepare (fs, 100);
            rig.setZeroLatency (true);
            rig.setBand (0, {FilterType::peak, 1000.0, 0.0, 1.0});
            auto& c = rig.controller;
            auto& band = c.filters[0];
            band.setAttack (0.0);
            band.setRelease (0.0);
            band.getTracker().setTime (0.0);
            c.thresholds[0].store (-60.0);
            c.ratios[0].store (10.0);
            c.setDynamicON (true, 0);
            c.isSideChain.store (true);
            auto side = silence (100);
            if (withBurst)
                for (int n = burstStart; n < burstEnd; ++n)
                    side[0][static_cast<size_t> (n)] = side[1][static_cast<size_t> (n)] = 0.9;
            outputs[withBurst ? 1 : 0] = rig.run (
                kwtest::noise (100, 17), [] { return 100; }, &side);
        }
        for (size_t n = 0; n < 100; ++n)
            if (outputs[0][0][n] != outputs[1][0][n])
                return static_cast<int> (n);
        return -1;
    };
    EXPECT_EQ (firstDifference (96, 100), 96);
    EXPECT_EQ (firstDifference (50, 60), 48);
    EXPECT_EQ (firstDifference (0, 1), 0);
}

TEST (ControllerState, SyncParaHelpersBringsTheMainParameterToTheRestoredTime)
{
    ControllerRig rig;
    auto* attack = dynamic_cast<juce::AudioParameterFloat*> (rig.processor.parameters.getParameter ("attack00"));
    ASSERT_NE (attack, nullptr);
    attack->setValueNotifyingHost (attack->convertTo0to1 (200.0f));

    struct Counter final : juce::AudioProcessorParameter::Listener
    {
        int calls = 0;
        void parameterValueChanged (int, float) override { ++calls; }
        void parameterGestureChanged (int, bool) override {}
    } counter;
    auto* mainParameter = rig.controller.attackHandlers[0].getMainParameter();
    ASSERT_NE (mainParameter, nullptr);
    mainParameter->addListener (&counter);
    rig.controller.syncParaHelpersAfterPresetLoad();
    EXPECT_NEAR (mainParameter->get(), 200.0f, 0.05f);
    EXPECT_GE (counter.calls, 1);
    mainParameter->removeListener (&counter);
}

// Switching the effect off keeps the band filters' states running on the input, so switching it back
// on continues exactly as if the effect had never been off (for a single band, whose input is the same
// either way).
TEST (ControllerBands, EffectOffKeepsFilterStatesRunning)
{
    const auto in = kwtest::noise (9600, 31);
    std::vector<std::vector<double>> outputs[2];
    for (const bool toggled : {false, true})
    {
        ControllerRig rig;
        rig.prepare (48000.0, 96);
        rig.setBand (0, {FilterType::peak, 1000.0, 9.0, 3.0, 4});
        std::vector<std::vector<double>> first (2), second (2);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            first[ch].assign (in[ch].begin(), in[ch].begin() + 4800);
            second[ch].assign (in[ch].begin() + 4800, in[ch].end());
        }
        rig.controller.isEffectON.store (!toggled);
        rig.run (first, 96);
        rig.controller.isEffectON.store (true);
        outputs[toggled ? 1 : 0] = rig.run (second, 96);
    }
    // After the sub-block that was in the FIFO at the switch, both runs are identical.
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t n = 48; n < outputs[0][ch].size(); ++n)
            ASSERT_EQ (outputs[0][ch][n], outputs[1][ch][n]) << n;
}

// With the internal side-chain the detector hears the input before the look-ahead delay: a burst at
// input sample 4800 starts ducking the (delayed) output 10 ms before the burst itself comes out.
TEST (ControllerDynamics, InternalSideChainLeadsTheMainPathByTheLookahead)
{
    const double fs = 48000.0;
    auto in = kwtest::sine (9600, 1000.0, fs, 0.01, 0.01);
    for (size_t n = 4800; n < in[0].size(); ++n)
        in[0][n] = in[1][n] = in[0][n] * 80.0;
    std::vector<std::vector<double>> outputs[2];
    for (const bool dynamic : {false, true})
    {
        ControllerRig rig;
        rig.prepare (fs, 96);
        rig.setZeroLatency (true);
        rig.setLookahead (10.0);
        rig.setBand (0, {FilterType::peak, 1000.0, 0.0, 1.0});
        auto& c = rig.controller;
        c.filters[0].setAttack (0.0);
        c.filters[0].getTracker().setTime (0.0);
        c.thresholds[0].store (-20.0);
        c.ratios[0].store (10.0);
        c.setDynamicON (dynamic, 0);
        outputs[dynamic ? 1 : 0] = rig.run (in, 96);
    }
    size_t first = 0;
    while (first < outputs[0][0].size() && outputs[0][0][first] == outputs[1][0][first])
        ++first;
    EXPECT_GE (first, 4800u);
    EXPECT_LT (first, 4800u + 48u);
}

TEST (ControllerState, ConstructionLoadsTheAttackAndReleaseTables)
{
    ControllerRig rig;
    const auto tree = rig.controller.crestFreqManager.getTree();
    ASSERT_EQ (tree.getNumChildren(), 2);
    // Region 0 of def_att.xml and region 3 of def_rel.xml, and the first cross point of both.
    EXPECT_NEAR (static_cast<double> (tree.getChild (0).getChild (0).getChild (0)["main"]), 1150.00001706183, 1e-9);
    EXPECT_NEAR (static_cast<double> (tree.getChild (1).getChild (0).getChild (3)["target"]), 115.0000009685755, 1e-9);
    EXPECT_NEAR (static_cast<double> (tree.getChild (1).getChild (1).getChild (0)["val"]), 140.0, 1e-9);
}

// A solo is published whole: while another thread switches between two solos as fast as it can, a reader sees
// one or the other, never one solo's band with the other's kind or switch. The reader goes on until it has seen
// the solo change many times, so the two threads really overlapped. On two busy cores the threads share a core
// much of the time and the reader may see only tens of changes a second: the bound is generous.
ORVANE_THREADED_TEST (ControllerSolo, ReadersNeverSeeHalfAPublishedSolo)
{
    using Solo = kwp::Controller<double>::Solo;
    const Solo first{true, 1, false}, second{false, 6, true};
    const auto is = [] (const Solo& a, const Solo& b) { return a.on == b.on && a.band == b.band && a.side == b.side; };

    ControllerRig rig;
    rig.controller.setSolo (first);
    std::atomic<bool> stop{false};
    std::thread writer (
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
                rig.controller.setSolo (i % 2 == 0 ? second : first);
        });
    constexpr int kChanges = 2000;
    int mixed = 0, changes = 0;
    bool wasFirst = true;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (180);
    while (changes < kChanges && std::chrono::steady_clock::now() < giveUp)
    {
        const auto solo = rig.controller.getSolo();
        const bool isFirst = is (solo, first);
        if (!isFirst && !is (solo, second))
            ++mixed;
        else if (isFirst != wasFirst)
            ++changes;
        wasFirst = isFirst;
    }
    stop = true;
    writer.join();
    EXPECT_EQ (changes, kChanges) << "the reader saw the solo change while it was written";
    EXPECT_EQ (mixed, 0);
}
