/*
 * Exercises the complete filter through its public interface: parameter ramps, jumps, bypass, the
 * serial, state-variable and parallel structures, and extreme sample rates. A block passes through
 * processPre, which takes up pending settings and resets, and then through process, which filters
 * in place and advances the ramps. In the parallel structure a peak is processed in the filter's
 * own buffer, and the caller adds the result to the dry signal. Most tests first run silence until
 * no ramp is left, because settings made straight after prepare jump to their targets and only
 * later ones glide.
 */
#include "AnalogReference.h"

#include "dsp/filter/IIR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using namespace kwdsp::filter;
using Filter = IIR<double, kMaxSections>;

namespace
{
constexpr double kFs = 48000.0;

// The fixed seed makes the samples repeatable, so a failure can be reproduced.
juce::AudioBuffer<double> noise (int channels, int samples, unsigned seed)
{
    juce::AudioBuffer<double> b (channels, samples);
    std::mt19937 gen (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, dist (gen));
    return b;
}

// Runs whole blocks until the filter has no ramp left; returns the number of samples that took.
int settle (Filter& f, int blockSize = 64)
{
    // The buffer has two channels, so the filter must have been prepared for at least two, unless
    // the caller brings its own loop.
    juce::AudioBuffer<double> b (2, blockSize);
    int total = 0;
    // At least one block has to run, because a setter's value is taken up only in processPre and
    // isRamping may still be false before it. The count therefore rises in whole blocks, and the
    // cap turns an endless ramp into a failing test instead of a hang.
    do
    {
        b.clear();
        f.processPre (b);
        f.process<false> (b);
        total += blockSize;
    } while (f.isRamping() && total < 10'000'000);
    return total;
}

// Counts single-sample blocks until the ramp started by the last setter has finished.
int countRampSamples (Filter& f, std::vector<double>* gains = nullptr, std::vector<double>* qs = nullptr)
{
    juce::AudioBuffer<double> b (2, 1);
    b.clear();
    // One call starts the ramp; the loop then advances it sample by sample through process alone.
    // A setting that jumps leaves nothing to count and returns 0.
    f.processPre (b);
    int count = 0;
    while (f.isRamping() && count < 1'000'000)
    {
        f.process<false> (b);
        ++count;
        // Values are recorded after the sample has been processed, so entry i is the parameter
        // after i + 1 steps and the last entry is the target.
        if (gains != nullptr)
            gains->push_back (f.getCurrentGain());
        if (qs != nullptr)
            qs->push_back (f.getCurrentQ());
    }
    return count;
}

// Measures the steady-state amplitude for a unit sine. The whole second goes in as one block, so
// the filter must be prepared for 48000 samples. Set addDry for a parallel band, whose buffer
// holds only the difference to the dry signal.
double sineGain (Filter& f, double freq, kwdsp::filter::FilterStructure structure, bool addDry)
{
    f.setFilterStructure (structure);
    const int n = 48000;
    juce::AudioBuffer<double> b (2, n);
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 2; ++ch)
            b.setSample (ch, i, std::sin (2.0 * std::numbers::pi * freq * i / kFs));
    // The copy is taken before processing because a serial filter overwrites b.
    juce::AudioBuffer<double> dry (b);
    f.processPre (b);
    auto& target = f.getIsParallel() ? f.getParallelBuffer() : b;
    f.process<false> (target);
    double peak = 0.0;
    // The first half second is skipped so that the filter's start-up transient does not count
    // towards the peak.
    for (int i = n / 2; i < n; ++i)
    {
        const double y = target.getSample (0, i) + (addDry ? dry.getSample (0, i) : 0.0);
        peak = std::max (peak, std::abs (y));
    }
    return peak;
}
} // namespace

TEST (IIR, FrequencyGlidesOneOctavePerHundredMilliseconds)
{
    Filter f;
    f.prepare ({kFs, 64, 2});
    f.setFreq (100.0);
    // This uses up the jump that follows prepare; without it the change to 1600 Hz would arrive at
    // once and the count would be 0.
    settle (f);
    ASSERT_DOUBLE_EQ (f.getCurrentFreq(), 100.0);

    f.setFreq (1600.0);
    EXPECT_EQ (countRampSamples (f), 19200); // four octaves, 400 ms at 48 kHz
    EXPECT_DOUBLE_EQ (f.getCurrentFreq(), 1600.0);

    // The value differs from 1600 in double precision but is close enough to be treated as
    // unchanged, so no ramp starts.
    f.setFreq (1600.0 + 1e-11);
    EXPECT_EQ (countRampSamples (f), 0);

    f.setFreq (800.0); // downwards: one octave
    EXPECT_EQ (countRampSamples (f), 4800);
}

TEST (IIR, GainAndQRampsCompleteInOneMillisecond)
{
    Filter f;
    f.prepare ({kFs, 64, 2});
    settle (f);

    std::vector<double> gains;
    f.setGain (-9.0);
    ASSERT_EQ (countRampSamples (f, &gains), 48);
    ASSERT_EQ (gains.size(), 48u);
    // Gain moves in equal steps of dB: -9 / 48 = -0.1875 dB per sample.
    for (size_t i = 0; i < gains.size(); ++i)
        EXPECT_NEAR (gains[i], -9.0 * static_cast<double> (i + 1) / 48.0, 1e-12);
    EXPECT_EQ (f.getCurrentGain(), -9.0);

    std::vector<double> qs;
    f.setQ (0.707 * 4.0);
    ASSERT_EQ (countRampSamples (f, nullptr, &qs), 48);
    // Q moves by equal ratios instead. Going from 0.707 to four times that in 48 samples
    // multiplies it by 4^(1/48) ≈ 1.029 each time.
    for (size_t i = 1; i < qs.size(); ++i)
        EXPECT_NEAR (qs[i] / qs[i - 1], std::pow (4.0, 1.0 / 48.0), 1e-12);
    // The comparison is exact, so the ramp must finish on the target itself and not on the
    // accumulated product.
    EXPECT_EQ (f.getCurrentQ(), 0.707 * 4.0);

    // 96 kHz: twice as many samples.
    f.prepare ({96000.0, 64, 2});
    settle (f);
    f.setGain (3.0);
    EXPECT_EQ (countRampSamples (f), 96);
}

// After prepare, and whenever a jump is requested (a state or preset load), the next block starts at the set
// frequency, gain and Q; only changes made after that glide.
TEST (IIR, PrepareAndJumpRequestsStartAtTheTargets)
{
    Filter f;
    f.prepare ({kFs, 64, 2});
    f.setFreq (50.0);
    f.setGain (12.0);
    f.setQ (2.0);
    EXPECT_EQ (countRampSamples (f), 0);
    EXPECT_EQ (f.getCurrentFreq(), 50.0);
    EXPECT_EQ (f.getCurrentGain(), 12.0);
    EXPECT_EQ (f.getCurrentQ(), 2.0);

    f.setFreq (5000.0);
    // From 50 to 5000 Hz is about 6.6 octaves, or roughly 32000 samples at 100 ms per octave, far
    // beyond the 48 samples of a gain or Q ramp.
    EXPECT_GT (countRampSamples (f), 48) << "a change while playing glides";

    f.setFreq (200.0);
    f.setGain (-3.0);
    // The request covers the setters called before it and is consumed by the next processPre,
    // inside countRampSamples.
    f.requestJumpToTargets();
    EXPECT_EQ (countRampSamples (f), 0);
    EXPECT_EQ (f.getCurrentFreq(), 200.0);
    EXPECT_EQ (f.getCurrentGain(), -3.0);
}

// A gain that is not a number is refused like a frequency or Q that is not one: the filter keeps its gain and
// its output stays finite.
TEST (IIR, NonFiniteGainIsRefused)
{
    Filter f;
    f.prepare ({kFs, 64, 2});
    f.setGain (6.0);
    settle (f);
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()})
    {
        f.setGain (bad);
        // getGain reports the requested value, so this shows the bad number was dropped in the
        // setter and never became a target.
        EXPECT_EQ (f.getGain(), 6.0);
        auto b = noise (2, 256, 3);
        f.processPre (b);
        f.process<false> (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (b.getSample (ch, i)));
    }
}

TEST (IIR, TargetGainRampsAndCurrentGainJumps)
{
    Filter f;
    f.prepare ({kFs, 48, 2});
    settle (f);
    juce::AudioBuffer<double> b (2, 48);
    b.clear();
    f.processPre (b);
    // This setter starts its ramp at once, without another processPre. The block of 48 samples is
    // exactly the 1 ms ramp, so a single process call completes it.
    f.setTargetGain (6.0);
    EXPECT_TRUE (f.isRamping());
    f.process<false> (b);
    EXPECT_FALSE (f.isRamping());
    EXPECT_EQ (f.getCurrentGain(), 6.0);

    // The current gain is replaced directly and no ramp is left behind.
    f.setCurrentGain (-3.0);
    EXPECT_FALSE (f.isRamping());
    EXPECT_EQ (f.getCurrentGain(), -3.0);
}

TEST (IIR, BypassLeavesSamplesAndKeepsStatesFollowingTheInput)
{
    for (const auto structure : {Filter::kSerial, Filter::kSvf})
    {
        Filter bypassed, reference;
        for (auto* f : {&bypassed, &reference})
        {
            f->prepare ({kFs, 256, 2});
            f->setFilterStructure (structure);
            f->setFilterType (FilterType::peak);
            f->setOrder (4);
            f->setFreq (500.0);
            f->setGain (12.0);
            f->setQ (2.0);
            // Both filters must be at rest with the same coefficients, otherwise a later
            // difference could come from a ramp and not from the bypass.
            settle (*f, 256);
        }

        auto input = noise (2, 512, 7);
        juce::AudioBuffer<double> first (2, 256), second (2, 256);
        first.copyFrom (0, 0, input, 0, 0, 256);
        first.copyFrom (1, 0, input, 1, 0, 256);
        second.copyFrom (0, 0, input, 0, 256, 256);
        second.copyFrom (1, 0, input, 1, 256, 256);
        // Processing is in place, so the reference needs its own copies, made before either filter
        // runs.
        juce::AudioBuffer<double> firstCopy (first), secondCopy (second);

        bypassed.processPre (first);
        // Bypass returns the samples untouched but still has to advance the filter states with
        // them. The second block proves it: stale states would add a transient that the reference,
        // which filtered both blocks, does not have.
        bypassed.process<true> (first);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (first.getSample (0, i), input.getSample (0, i));

        reference.processPre (firstCopy);
        reference.process<false> (firstCopy);

        bypassed.processPre (second);
        bypassed.process<false> (second);
        reference.processPre (secondCopy);
        reference.process<false> (secondCopy);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_NEAR (second.getSample (ch, i), secondCopy.getSample (ch, i), 1e-12)
                    << "structure " << static_cast<int> (structure);
    }
}

TEST (IIR, StateVariableStructureMatchesTheBiquadCascade)
{
    struct Case
    {
        FilterType type;
        size_t order;
        double freq, gain, q;
    };
    const Case cases[] = {
        {FilterType::peak, 2, 1000.0, 9.0, 0.7},       {FilterType::peak, 6, 80.0, -12.0, 3.0},
        {FilterType::lowShelf, 4, 200.0, 6.0, 0.7},    {FilterType::highShelf, 3, 8000.0, -8.0, 1.5},
        {FilterType::lowPass, 8, 3000.0, 0.0, 2.0},    {FilterType::highPass, 2, 40.0, 0.0, 0.5},
        {FilterType::notch, 4, 2000.0, 0.0, 4.0},      {FilterType::bandPass, 2, 300.0, 0.0, 0.3},
        {FilterType::tiltShelf, 2, 1000.0, 10.0, 0.7},
    };
    for (const auto& c : cases)
    {
        Filter serial, svf;
        for (auto* f : {&serial, &svf})
        {
            f->prepare ({kFs, 1024, 1});
            f->setFilterType (c.type);
            f->setOrder (c.order);
            f->setFreq (c.freq);
            f->setGain (c.gain);
            f->setQ (c.q);
        }
        serial.setFilterStructure (Filter::kSerial);
        svf.setFilterStructure (Filter::kSvf);
        for (auto* f : {&serial, &svf})
        {
            // The filters are prepared for one channel, so this loop replaces settle, whose buffer
            // has two.
            juce::AudioBuffer<double> warm (1, 64);
            while (true)
            {
                warm.clear();
                f->processPre (warm);
                f->process<false> (warm);
                if (!f->isRamping())
                    break;
            }
            // The reset takes effect in the next processPre, and both filters then meet the
            // impulse with empty states.
            f->requestReset();
        }

        juce::AudioBuffer<double> a (1, 1024), b (1, 1024);
        a.clear();
        a.setSample (0, 0, 1.0);
        b.makeCopyOf (a);
        serial.processPre (a);
        serial.process<false> (a);
        svf.processPre (b);
        svf.process<false> (b);
        // Equal impulse responses mean equal transfer functions, so one impulse compares the
        // structures across all frequencies.
        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR (a.getSample (0, i), b.getSample (0, i), 1e-9)
                << "type " << static_cast<int> (c.type) << " i " << i;
    }
}

TEST (IIR, ParallelPeakIsABandPassCopyScaledByGainMinusOne)
{
    Filter f;
    // The block size must cover the full second that sineGain sends, although settle uses blocks
    // of 48.
    f.prepare ({kFs, 48000, 2});
    f.setFilterStructure (Filter::kParallel);
    f.setFilterType (FilterType::peak);
    f.setOrder (8);
    f.setGain (0.0);
    settle (f, 48);
    EXPECT_TRUE (f.getIsParallel());
    EXPECT_FALSE (f.getIsSerialInParallel());
    // Order 4 gives two sections in this structure, where a serial peak of order 4 uses four.
    EXPECT_EQ (f.getCurrentFilterNum(), 2u); // order clamped to 4
    EXPECT_EQ (f.getParallelGain(), 0.0);

    f.setGain (-100.0);
    settle (f, 48);
    // The parallel gain is A - 1. At -100 dB A would still be 0.00001, but the exact -1 shows that
    // such a gain counts as silence, and -120 dB gives the same result.
    EXPECT_EQ (f.getParallelGain(), -1.0);
    f.setGain (-120.0);
    settle (f, 48);
    EXPECT_EQ (f.getParallelGain(), -1.0);

    // Dry plus the parallel copy: gain A at the centre frequency.
    f.setOrder (2);
    f.setGain (6.0);
    settle (f, 48);
    // The copy contributes A - 1 ≈ 0.995 and the dry sine 1, which together reach A ≈ 1.995.
    EXPECT_NEAR (sineGain (f, 1000.0, Filter::kParallel, true), std::pow (10.0, 6.0 / 20.0), 2e-3);
    // Far from the centre the copy vanishes.
    EXPECT_NEAR (sineGain (f, 20.0, Filter::kParallel, true), 1.0, 2e-2);

    Filter lp;
    lp.prepare ({kFs, 48, 2});
    lp.setFilterStructure (Filter::kParallel);
    lp.setFilterType (FilterType::lowPass);
    settle (lp, 48);
    // A low pass cannot be expressed as dry signal plus a scaled copy here, so it falls back to
    // serial processing in place, and callers must use their own buffer.
    EXPECT_FALSE (lp.getIsParallel());
    EXPECT_TRUE (lp.getIsSerialInParallel());
}

TEST (IIR, ParallelGainChangeCrossfadesToTheNewGainWithinTheBlock)
{
    Filter f;
    f.prepare ({kFs, 48, 1});
    f.setFilterStructure (Filter::kParallel);
    f.setFilterType (FilterType::peak);
    f.setGain (6.0);
    f.setFreq (1000.0);
    settle (f, 48);
    const double oldGain = f.getParallelGain();

    // A DC input through the settled band pass gives ~0 out; use its impulse response at the old and new gains
    // instead: with a fresh impulse each block, the output is the band pass times the crossfading factor.
    f.setGain (12.0);
    juce::AudioBuffer<double> b (1, 48);
    b.clear();
    // With the states cleared, the output depends on this block's impulse alone.
    f.requestReset();
    f.processPre (b);
    b.setSample (0, 0, 1.0);
    auto& pb = f.getParallelBuffer();
    // processPre saw a silent buffer, so the impulse has to be placed in the parallel buffer by
    // hand before process runs.
    pb.makeCopyOf (b, true);
    f.process<false> (pb);
    const double newGain = f.getParallelGain();
    EXPECT_NEAR (newGain, std::pow (10.0, 12.0 / 20.0) - 1.0, 1e-12);

    // Reference: the same band pass without any gain.
    Filter ref;
    ref.prepare ({kFs, 48, 1});
    ref.setFilterStructure (Filter::kParallel);
    ref.setFilterType (FilterType::peak);
    ref.setGain (12.0);
    ref.setFreq (1000.0);
    // The reference is fully settled at 12 dB, so its gain is constant and dividing by it leaves
    // the bare band pass.
    settle (ref, 48);
    ref.requestReset();
    juce::AudioBuffer<double> r (1, 48);
    r.clear();
    ref.processPre (r);
    r.setSample (0, 0, 1.0);
    auto& rb = ref.getParallelBuffer();
    rb.makeCopyOf (r, true);
    ref.process<false> (rb);
    for (int i = 0; i < 48; ++i)
    {
        const double bandPass = rb.getSample (0, i) / newGain;
        // The factor runs linearly from about 0.995 at 6 dB to 2.981 at 12 dB. The first sample
        // already has one step, about 1.037, and the last of the 48 has the new gain exactly.
        const double factor = oldGain + (newGain - oldGain) * (i + 1) / 48.0;
        ASSERT_NEAR (pb.getSample (0, i), bandPass * factor, 1e-12) << i;
    }
}

TEST (IIR, TypeAndOrderChangesClearStates)
{
    Filter f;
    f.prepare ({kFs, 256, 1});
    f.setFilterType (FilterType::lowPass);
    f.setOrder (8);
    f.setFreq (100.0);
    settle (f, 256);
    auto loud = noise (1, 256, 3);
    f.processPre (loud);
    f.process<false> (loud);

    f.setOrder (4);
    juce::AudioBuffer<double> silence (1, 256);
    silence.clear();
    f.processPre (silence);
    f.process<false> (silence);
    // Exactly zero is required: any state left from the loud block would ring on through a 100 Hz
    // low pass.
    EXPECT_EQ (silence.getMagnitude (0, 256), 0.0);

    // Going from 4 to 16 raises the count from 2 to 8 sections. That brings back sections that
    // were active during the loud block at order 8, so their old states must not reappear.
    f.setOrder (16);
    f.processPre (silence);
    f.process<false> (silence);
    EXPECT_EQ (silence.getMagnitude (0, 256), 0.0);
}

TEST (IIR, LowSampleRatesAreRaisedAndRampsEnd)
{
    for (const double fs : {0.0, -1.0, 500.0, 1999.0, std::numeric_limits<double>::quiet_NaN()})
    {
        Filter f;
        f.prepare ({fs, 32, 2});
        EXPECT_EQ (f.getSpec().sampleRate, 2000.0);
        // One millisecond at 2000 Hz is 2 samples, so the ramp length follows the raised rate and
        // not the requested one.
        EXPECT_EQ (f.getRampLength(), 2);
        // This lies far above the 1000 Hz Nyquist limit of the raised rate, so the design has to
        // cope with an unreachable frequency too.
        f.setFreq (20000.0);
        f.setGain (12.0);
        const int took = settle (f, 32);
        // settle gives up only after ten million samples, so a ramp that never ends fails here.
        EXPECT_LT (took, 20000);
        auto b = noise (2, 32, 1);
        f.processPre (b);
        f.process<false> (b);
        for (int i = 0; i < 32; ++i)
            ASSERT_TRUE (std::isfinite (b.getSample (0, i)));
    }
}
