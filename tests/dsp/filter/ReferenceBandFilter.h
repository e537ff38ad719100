/*
 * The parameter setters only store values and flags; processPre turns them into ramps, state
 * resets and redesigns before process filters the block in place. updateCoeffs is the hub: each
 * call moves the active ramps by one sample and then redesigns, so the number of calls sets the
 * ramp speed. In the parallel form the sections carry no band gain; process scales their output by
 * parallelGain, and processPre keeps the unfiltered block in parallelBuffer. prepare has to come
 * first, as it sizes the per-channel state.
 */
#pragma once

// The band filter in its plainest form, kept as the reference that the engine's optimised filter is nulled
// against: every ramp sample redesigns every section with the scalar matched designs, and every sample runs
// through the sections one after the other in transposed direct form II (or state-variable form). Same
// parameter road as the engine's filter: setters, then processPre, then process.

#include "dsp/SampleRate.h"
#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/MartinCoeff.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvane_test
{
class ReferenceBandFilter
{
public:
    using FilterType = kwdsp::filter::FilterType;
    static constexpr size_t N = kwdsp::filter::kMaxSections;
    static constexpr int kSerial = 0, kSvf = 1, kParallel = 2;

    void prepare (double sampleRate, int channels)
    {
        fs = kwdsp::clampSampleRate (sampleRate);
        numChannels = channels;
        // Two values per channel; biquad and svf find them at 2 * ch and 2 * ch + 1.
        for (auto& s : sections)
            s.state.assign (static_cast<size_t> (2 * channels), 0.0);
        toReset = toUpdatePara = toJump = true;
        // An octave takes 0.1 s: at 48 kHz, 4800 multiplications by freqUp double the frequency.
        freqUp = std::exp2 (1.0 / (0.1 * fs));
        freqDown = 1.0 / freqUp;
        // 1 ms, or 48 samples at 48 kHz. At least 1, because the gain and Q steps divide by it.
        rampLength = std::max (1, static_cast<int> (fs * 0.001));
    }

    void setFreq (double f)
    {
        freq = std::isfinite (f) ? std::max (f, 1.0) : 1.0;
        toUpdateRamp = true;
    }
    void setGain (double g)
    {
        gain = g;
        toUpdateRamp = true;
    }
    void setQ (double newQ)
    {
        // Q has to stay above zero because startRamps takes the logarithm of a ratio of two Qs.
        q = std::isfinite (newQ) ? std::max (newQ, 0.001) : 0.001;
        toUpdateRamp = true;
    }
    void setOrder (size_t n)
    {
        // A new order or type does not glide: the next processPre clears the states and redesigns.
        order = n;
        toReset = toUpdatePara = true;
    }
    void setFilterType (FilterType t)
    {
        type = t;
        toReset = toUpdatePara = true;
    }
    void setFilterStructure (int s) { structure = s; }

    /** The dynamic band's gain moves: a ramp over one ramp length, or a jump with an immediate redesign. */
    void setTargetGain (double g)
    {
        // gain itself is left alone, so the next startRamps aims at the setGain value again.
        targetGain = g;
        if (std::abs (currentGain - g) >= 1e-10)
        {
            gainStep = (g - currentGain) / rampLength;
            gainLeft = rampLength;
        }
        else
            gainLeft = 0;
    }
    void setCurrentGain (double g)
    {
        currentGain = targetGain = g;
        gainLeft = 0;
        // This call also advances a running frequency or Q ramp by one sample.
        updateCoeffs();
    }

    bool getIsParallel() const { return isParallel; }
    juce::AudioBuffer<double>& getParallelBuffer() { return parallelBuffer; }

    void processPre (juce::AudioBuffer<double>& buffer)
    {
        if (structure != currentStructure || type != currentType)
        {
            currentStructure = structure;
            currentType = type;
            // Other types keep kParallel as their structure but run as serial biquads, since run
            // only tells kSvf apart.
            const bool hasParallelForm = type == FilterType::peak || type == FilterType::lowShelf
                                         || type == FilterType::highShelf || type == FilterType::bandShelf;
            isParallel = structure == kParallel && hasParallelForm;
            toReset = true;
            updateCoeffs();
        }
        // Copied here because process overwrites the buffer.
        if (isParallel)
            parallelBuffer.makeCopyOf (buffer);
        // Follows the structure check, which raises toReset: states left by one structure mean
        // nothing to another.
        if (toReset)
        {
            toReset = false;
            for (auto& s : sections)
                std::fill (s.state.begin(), s.state.end(), 0.0);
        }
        if (toUpdatePara)
        {
            toUpdatePara = false;
            updateCoeffs();
        }
        if (toUpdateRamp)
        {
            toUpdateRamp = false;
            startRamps();
        }
        // After prepare the first block starts at the set values instead of gliding there.
        if (toJump)
        {
            // startRamps sets the targets; they are copied to the current values and the ramps
            // cancelled, so updateCoeffs designs right at the targets without taking a step.
            toJump = toUpdateRamp = false;
            startRamps();
            currentFreq = targetFreq;
            currentGain = targetGain;
            currentQ = targetQ;
            freqRamping = false;
            gainLeft = qLeft = 0;
            updateCoeffs();
        }
    }

    // With bypass the sections still run, which keeps their states and the ramps moving, but the
    // buffer is left unchanged.
    template <bool bypass>
    void process (juce::AudioBuffer<double>& buffer)
    {
        // Read before run, which counts the ramps down.
        const bool freqOrQ = freqRamping || qLeft > 0;
        const bool ramping = freqOrQ || gainLeft > 0;
        if (!isParallel)
        {
            run<bypass> (buffer, ramping);
            return;
        }
        // Without a gain ramp parallelGain is constant over the block, even while frequency or Q
        // move.
        if (gainLeft <= 0)
        {
            run<bypass> (buffer, freqOrQ);
            if constexpr (!bypass)
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.getWritePointer (ch)[i] *= parallelGain;
            return;
        }
        const double oldGain = parallelGain;
        if (freqOrQ)
            run<bypass> (buffer, true);
        else
        {
            // The parallel sections do not depend on the gain, so fixed coefficients will do. The
            // gain then reaches its target within this one block, whatever rampLength is.
            run<bypass> (buffer, false);
            if (freqRamping)
                currentFreq = targetFreq;
            if (gainLeft > 0)
                currentGain = targetGain;
            if (qLeft > 0)
                currentQ = targetQ;
            freqRamping = false;
            gainLeft = qLeft = 0;
            updateCoeffs();
        }
        if constexpr (!bypass)
        {
            const int d = buffer.getNumSamples();
            // Linear over the block, with the last sample at the new gain: from 0 to 1 over 4
            // samples the factors are 0.25, 0.5, 0.75 and 1. The max covers an empty block.
            const double step = (parallelGain - oldGain) / std::max (1, d);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                double factor = oldGain;
                for (int i = 0; i < d; ++i)
                {
                    factor += step;
                    buffer.getWritePointer (ch)[i] *= factor;
                }
            }
        }
    }

private:
    struct Stage
    {
        // biquad: b0, b1, b2, a1, a2 divided by a0; state-variable: g, R2, h, chp, cbp, clp
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double g = 0, R2 = 0, h = 1, chp = 0, cbp = 0, clp = 1;
        std::vector<double> state; // per channel: s1, s2

        // A Section holds a0, a1, a2, b0, b1, b2. If a0 is zero or not finite, b0 = 1 and zeros
        // elsewhere let the input pass unchanged once the two states have emptied.
        void setBiquad (const kwdsp::filter::Section& s)
        {
            const double a0 = s[0];
            if (!std::isfinite (a0) || a0 == 0.0)
            {
                b0 = 1.0;
                b1 = b2 = a1 = a2 = 0.0;
                return;
            }
            b0 = s[3] / a0;
            b1 = s[4] / a0;
            b2 = s[5] / a0;
            a1 = s[1] / a0;
            a2 = s[2] / a0;
        }

        void setSvf (const kwdsp::filter::Section& s)
        {
            // The denominator at DC (z = 1) and at Nyquist (z = -1). g^2 is the size of their
            // ratio, and clp and chp are the section's gains at DC and Nyquist.
            const double sumD = s[0] + s[1] + s[2], diffD = s[0] - s[1] + s[2];
            const double P = std::sqrt (std::abs (sumD)), M = std::sqrt (std::abs (diffD));
            if (!(P > 0.0 && M > 0.0 && std::isfinite (P * M)))
            {
                g = R2 = chp = cbp = 0.0;
                h = clp = 1.0;
                return;
            }
            g = P / M;
            R2 = 2.0 * (s[0] - s[2]) / (M * P);
            h = 1.0 / (1.0 + g * R2 + g * g);
            chp = (s[3] - s[4] + s[5]) / diffD;
            cbp = 2.0 * (s[3] - s[5]) / (M * P);
            clp = (s[3] + s[4] + s[5]) / sumD;
        }

        double biquad (double x, int ch)
        {
            double& s1 = state[static_cast<size_t> (2 * ch)];
            double& s2 = state[static_cast<size_t> (2 * ch + 1)];
            const double y = b0 * x + s1;
            // s1 takes in the old s2, so it has to be updated before s2.
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }

        double svf (double x, int ch)
        {
            double& s1 = state[static_cast<size_t> (2 * ch)];
            double& s2 = state[static_cast<size_t> (2 * ch + 1)];
            // h solves the feedback loop within the sample. hp reads both states as the previous
            // sample left them, so it comes before their updates.
            const double hp = h * (x - (R2 + g) * s1 - s2);
            const double bp = s1 + g * hp;
            s1 = bp + g * hp;
            const double lp = s2 + g * bp;
            s2 = lp + g * bp;
            return chp * hp + cbp * bp + clp * lp;
        }
    };

    template <bool bypass>
    void run (juce::AudioBuffer<double>& buffer, bool perSample)
    {
        // The states exist for numChannels channels only; further channels are not filtered.
        const int channels = std::min (buffer.getNumChannels(), numChannels);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Once per sample and outside the channel loop, so the channels share coefficients and
            // the ramp speed does not depend on their number.
            if (perSample)
                updateCoeffs();
            for (int ch = 0; ch < channels; ++ch)
            {
                double y = buffer.getSample (ch, i);
                for (size_t s = 0; s < count; ++s)
                    y = currentStructure == kSvf ? sections[s].svf (y, ch) : sections[s].biquad (y, ch);
                if constexpr (!bypass)
                    buffer.setSample (ch, i, y);
            }
        }
    }

    void startRamps()
    {
        targetFreq = freq;
        // The frequency moves at a fixed rate, so a larger distance takes longer; gain and Q steps
        // are spread over rampLength instead.
        freqRamping = std::abs (currentFreq - targetFreq) >= 1e-10;
        rampUp = targetFreq > currentFreq;
        targetGain = gain;
        gainLeft = 0;
        if (std::abs (currentGain - targetGain) >= 1e-10)
        {
            // Linear in dB: 0 to 6 dB over 48 samples is 0.125 dB per step.
            gainStep = (targetGain - currentGain) / rampLength;
            gainLeft = rampLength;
        }
        targetQ = q;
        qLeft = 0;
        if (std::abs (currentQ - targetQ) >= 1e-10)
        {
            // Equal ratios: 0.5 to 2 over 48 samples multiplies by 4^(1/48) = 1.029 per step.
            qFactor = std::exp (std::log (targetQ / currentQ) / rampLength);
            qLeft = rampLength;
        }
    }

    void updateCoeffs()
    {
        using Design = kwdsp::filter::FilterDesign<N>;
        using kwdsp::filter::MartinCoeff;
        if (freqRamping)
        {
            currentFreq *= rampUp ? freqUp : freqDown;
            // The 1e-9 margin ends the ramp when rounding leaves it a hair short; an overshoot is
            // set back to the target as well.
            if (rampUp ? currentFreq >= targetFreq * (1.0 - 1e-9) : currentFreq <= targetFreq * (1.0 + 1e-9))
            {
                currentFreq = targetFreq;
                freqRamping = false;
            }
        }
        if (gainLeft > 0)
        {
            currentGain += gainStep;
            // The last step writes the target itself, so no rounding from the repeated additions
            // remains.
            if (--gainLeft == 0)
                currentGain = targetGain;
        }
        if (qLeft > 0)
        {
            currentQ *= qFactor;
            if (--qLeft == 0)
                currentQ = targetQ;
        }

        const double w0 = Design::matchedW0 (currentFreq, fs);
        const double A = std::pow (10.0, currentGain / 20.0);
        if (isParallel)
        {
            if (currentType == FilterType::peak || currentType == FilterType::bandShelf)
            {
                const size_t n = std::min<size_t> (order, 4);
                count = 0;
                if (n >= 2)
                {
                    const double wl = w0 / Design::edgeRatio (currentQ);
                    // The Q below gives each section the magnitude m at wl. Order 2 has m = 0.708,
                    // one section at -3 dB; order 4 has m = 0.841, two sections at -1.5 dB each,
                    // again -3 dB in total.
                    const double m = std::pow (10.0, -6.0 / (20.0 * static_cast<double> (n)));
                    const auto section =
                        MartinCoeff::get2BandPass (w0, std::sqrt (1.0 - m * m) * wl * w0 / (m * (w0 * w0 - wl * wl)));
                    count = n / 2;
                    for (size_t i = 0; i < count; ++i)
                        coeffs[i] = section;
                }
            }
            else if (currentType == FilterType::lowShelf)
                count = Design::template updatePassCoeffs<MartinCoeff::get1LowPass, MartinCoeff::get2LowPass> (
                    std::min<size_t> (order, 2), 0, w0, currentQ, coeffs);
            else if (currentType == FilterType::highShelf)
                count = Design::template updatePassCoeffs<MartinCoeff::get1HighPass, MartinCoeff::get2HighPass> (
                    std::min<size_t> (order, 2), 0, w0, currentQ, coeffs);
            // Added to the unfiltered signal, A - 1 gives the gain A where the section passes
            // fully: +6.02 dB needs 1. At -100 dB and below, -1 cancels that part altogether.
            parallelGain = currentGain > -100.0 ? A - 1.0 : -1.0;
        }
        else
            count = Design::template design<MartinCoeff> (currentType, order, w0, A, currentQ, coeffs);

        // Stages from count on keep old coefficients, but run does not reach them.
        for (size_t s = 0; s < count; ++s)
        {
            if (currentStructure == kSvf)
                sections[s].setSvf (coeffs[s]);
            else
                sections[s].setBiquad (coeffs[s]);
        }
    }

    double fs = 48000.0;
    int numChannels = 2;
    std::array<Stage, N> sections{};
    kwdsp::filter::Sections<N> coeffs{};
    size_t count = 1;
    juce::AudioBuffer<double> parallelBuffer;

    // Wanted values from the setters; the current and target values further down are where a ramp
    // stands and where it ends.
    double freq = 1000.0, gain = 0.0, q = 0.707;
    size_t order = 2;
    FilterType type = FilterType::peak, currentType = FilterType::peak;
    int structure = kSerial, currentStructure = kSerial;
    bool toUpdatePara = true, toReset = true, toUpdateRamp = false, toJump = true;

    double currentGain = 0.0, targetGain = 0.0, gainStep = 0.0;
    // Samples left in the gain ramp; 0 means at rest.
    int gainLeft = 0;
    double currentQ = 0.707, targetQ = 0.707, qFactor = 1.0;
    int qLeft = 0;
    int rampLength = 48;
    // Both factors are 1 until prepare sets them, so a frequency ramp cannot move before that.
    double currentFreq = 1000.0, targetFreq = 1000.0, freqUp = 1.0, freqDown = 1.0;
    bool freqRamping = false, rampUp = false;
    bool isParallel = false;
    double parallelGain = 0.0;
};
} // namespace orvane_test
