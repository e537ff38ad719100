/*
 * Drives the analyzer through its public calls on the test thread, so passes happen exactly where
 * a test asks for them. Samples go in through process, run turns the windows of the switched-on
 * streams into smoothed bin levels, and these become 251 output levels that wait behind
 * isResultReady until a consumer clears the flag. Checks of single bins read getSmoothedDBs, while
 * checks of the drawn curve read resultDBs or displayDBs. A stream must be switched on, and
 * prepare called with a usable rate, before run publishes anything.
 */
#include "dsp/analyzer/MultipleFFTAnalyzer.h"

#include "AnalyzerTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Analyzer = kwdsp::analyzer::MultipleFFTAnalyzer<double, 3, 251>;
using kwdsp::analyzer::test::SineSource;

// The width of the output axis in octaves. The 251 points cut it into 250 steps of 0.004, about
// 0.0444 octaves apiece.
constexpr double kTiltOctaves = 11.103288; // log2 (22000 / 10)

/** Feeds the same block to every stream and runs a pass every few blocks, like a display
    at about 47 frames per second at 48 kHz. */
struct Rig
{
    // Order 12 gives 4096-point transforms at 48 kHz, the size the tests with a literal 4096
    // depend on. Streams of a bare analyzer start switched off, so the rig turns them on here.
    explicit Rig (size_t order = 12) : analyzer (order)
    {
        for (auto& on : analyzer.isChannelON)
            on = true;
    }

    // Rounds the sample count up to whole blocks. With the defaults, 3 * 4096 samples make 48
    // blocks and 12 passes, one per 1024 samples, plus the closing pass.
    void feed (SineSource& source, int samples, int blockSize = 256, int blocksPerPass = 4)
    {
        juce::AudioBuffer<double> block (2, blockSize);
        int blocks = 0;
        for (int done = 0; done < samples; done += blockSize)
        {
            source.fill (block);
            analyzer.process ({std::cref (block), std::cref (block), std::cref (block)});
            if (++blocks % blocksPerPass == 0)
                analyzer.run();
        }
        // Picks up blocks fed since the last regular pass, so the levels a test reads include the
        // newest samples even when the block count is no multiple of blocksPerPass.
        analyzer.run();
    }

    // Pushes zeros through the windows rather than clearing them. It takes at least one FFT length
    // to drive an earlier sine out completely, and the smoothing decays during the passes made on
    // the way.
    void feedSilence (int samples)
    {
        SineSource silence;
        silence.amplitude = 0.0;
        feed (silence, samples);
    }

    /** Drops any untaken result of stream c, runs one pass and takes its result as a consumer would. */
    std::array<float, 251> passAndTake (size_t c)
    {
        // A pass leaves a result alone while its flag is still set, so without this line the call
        // could hand back older levels. Each call also advances the smoothing by one pass, which
        // the decay measurement counts on.
        analyzer.isResultReady[c] = false;
        analyzer.run();
        EXPECT_TRUE (analyzer.isResultReady[c].load());
        analyzer.isResultReady[c] = false;
        // Returned by value, so later passes cannot change the levels a test keeps for comparison.
        return analyzer.resultDBs[c];
    }

    Analyzer analyzer;
};

// Centre of an FFT bin in Hz: bin 30 at 48 kHz with 4096 points lies at 351.5625 Hz. A sine placed
// there fits a whole number of cycles into the window, which keeps its leakage to the two
// neighbouring bins.
double binFrequency (size_t bin, double sampleRate, size_t fftSize)
{
    return double (bin) * sampleRate / double (fftSize);
}
} // namespace

// Groups are half-open bin ranges that must tile the spectrum from bin 0 without gaps or overlaps.
// Low bins stand alone and higher ones are merged; at order 12, bins 0 to 42 have a group each and
// the group starting at bin 43 holds at least two.
TEST (MultipleFFTAnalyzer, BinGroupsPerBaseOrder)
{
    struct Case
    {
        size_t order, groups, lastSingleBin;
    };
    for (const auto c : {Case{11, 177, 46}, Case{12, 195, 42}, Case{13, 210, 38}})
    {
        Analyzer analyzer (c.order);
        const auto& starts = analyzer.getGroupStarts();
        const auto& ends = analyzer.getGroupEnds();
        // A real transform of 2^order points has half that many bins plus one: order 12 gives
        // 2049, numbered 0 to 2048.
        const auto binNum = (size_t (1) << (c.order - 1)) + 1;
        ASSERT_EQ (analyzer.getBinNum(), binNum);
        // These size checks assert, because the loop below indexes both arrays up to c.groups and
        // would run past the end of a shorter one.
        ASSERT_EQ (starts.size(), c.groups) << "order " << c.order;
        ASSERT_EQ (ends.size(), c.groups);

        EXPECT_EQ (starts.front(), 0u);
        EXPECT_EQ (ends.front(), 1u);
        // The end is exclusive, so at order 12 a last end of 2048 leaves bin 2048 in no group.
        EXPECT_EQ (ends.back(), binNum - 1) << "the Nyquist bin of the base order stays out";
        for (size_t g = 0; g < c.groups; ++g)
        {
            EXPECT_LT (starts[g], ends[g]) << "group " << g;
            if (g > 0)
            {
                EXPECT_EQ (starts[g], ends[g - 1]) << "group " << g;
            }
            if (starts[g] <= c.lastSingleBin)
            {
                EXPECT_EQ (ends[g] - starts[g], 1u) << "order " << c.order << " group " << g;
            }
            if (starts[g] == c.lastSingleBin + 1)
            {
                EXPECT_GE (ends[g] - starts[g], 2u) << "order " << c.order;
            }
        }
    }
}

TEST (MultipleFFTAnalyzer, OutputPointsRunLogarithmicallyFrom10HzTo22kHz)
{
    Analyzer analyzer (12);
    const auto& freqs = analyzer.getPointFreqs();
    EXPECT_EQ (freqs[0], 10.0f);
    for (size_t i = 1; i < 10; ++i)
    {
        // Equal steps in log2 mean a constant ratio between points: 2200^0.004 is about 1.0313, so
        // point 1 lies near 10.313 Hz. The tolerance is relative, as float rounding grows with the
        // frequency.
        const auto expected = std::pow (2.0, std::log2 (10.0) + double (i) * 0.004 * std::log2 (2200.0));
        EXPECT_NEAR (freqs[i], expected, expected * 2e-6) << i;
    }
    EXPECT_NEAR (freqs[249], 21333.057, 0.01);
    EXPECT_NEAR (freqs[250], 21999.998, 0.01);
    // Strictly rising, so no two points share a frequency.
    for (size_t i = 1; i < freqs.size(); ++i)
        ASSERT_GT (freqs[i], freqs[i - 1]);
}

TEST (MultipleFFTAnalyzer, FFTSizeFollowsTheSampleRateWhileGroupsStay)
{
    struct Case
    {
        double sampleRate;
        size_t fftSize;
    };
    Analyzer analyzer (12);
    const auto groups = analyzer.getGroupStarts().size();
    for (const auto c : {Case{44100.0, 4096}, Case{48000.0, 4096}, Case{50000.0, 4096}, Case{50001.0, 8192},
                         Case{96000.0, 8192}, Case{192000.0, 16384}, Case{384000.0, 32768}, Case{48000.0, 4096}})
    {
        analyzer.prepare (c.sampleRate);
        EXPECT_EQ (analyzer.getFFTSize(), c.fftSize) << c.sampleRate;
        EXPECT_EQ (analyzer.getGroupStarts().size(), groups);
        EXPECT_EQ (analyzer.getSmoothedDBs (0).size(), analyzer.getBinNum());
        const auto binWidth = c.sampleRate / double (c.fftSize);
        EXPECT_NEAR (analyzer.getBinWidth(), binWidth, 1e-3);
        // A group's centre: its first and last bin averaged, in Hz.
        const auto g = groups - 1;
        // Ends are exclusive, hence the −1: a group covering bins 10 and 11 has start 10 and end
        // 12, and its centre is 10.5 bin widths.
        const auto centre = double (analyzer.getGroupStarts()[g] + analyzer.getGroupEnds()[g] - 1) * binWidth * 0.5;
        EXPECT_NEAR (analyzer.getGroupFreqs()[g], centre, 0.01);
    }
}

TEST (MultipleFFTAnalyzer, BinCentredFullScaleSineReadsZeroDecibelsAfterEveryReplan)
{
    // Both channels of the stream add; the periodic Hann window scaled by 1/N sums to (N+1)/N,
    // so the peak bin reads 20·log10((N+1)/N) ≈ 0 dB and its neighbours half of that (−6.02 dB).
    Rig rig;
    // The sizes run 4096, 8192, 4096 and 16384, so the same analyzer is replanned both upwards and
    // downwards, with levels from the previous rate behind it.
    for (const double sampleRate : {48000.0, 96000.0, 44100.0, 192000.0})
    {
        rig.analyzer.prepare (sampleRate);
        const auto n = rig.analyzer.getFFTSize();
        const size_t bin = 100;
        SineSource sine;
        sine.sampleRate = sampleRate;
        sine.frequency = binFrequency (bin, sampleRate, n);
        // Three FFT lengths replace whatever the window held before and leave further passes for
        // the smoothing to settle.
        rig.feed (sine, int (3 * n));

        for (size_t c = 0; c < 3; ++c)
        {
            const auto& smoothed = rig.analyzer.getSmoothedDBs (c);
            EXPECT_NEAR (smoothed[bin], 0.0, 0.01) << sampleRate << " stream " << c;
            EXPECT_NEAR (smoothed[bin - 1], 20.0 * std::log10 (0.5), 0.05) << sampleRate;
            EXPECT_NEAR (smoothed[bin + 1], 20.0 * std::log10 (0.5), 0.05) << sampleRate;
            // A bin-centred sine under a Hann window reaches just its own bin and the two beside
            // it, so five bins away the level must be close to nothing.
            EXPECT_LT (smoothed[bin + 5], -80.0f) << sampleRate;
        }
    }
}

TEST (MultipleFFTAnalyzer, LoudestOutputPointSitsAtTheSineFrequency)
{
    Rig rig;
    // With a slope in force, the levels would be shifted by frequency and the limits around 0 dB
    // would not hold.
    rig.analyzer.setTiltSlope (0.0f);
    rig.analyzer.prepare (48000.0);
    SineSource sine;
    sine.frequency = binFrequency (30, 48000.0, 4096); // single-bin groups here
    rig.feed (sine, 3 * 4096);

    const auto levels = rig.passAndTake (1);
    const auto& freqs = rig.analyzer.getPointFreqs();
    size_t loudest = 0;
    for (size_t j = 1; j < levels.size(); ++j)
        if (levels[j] > levels[loudest])
            loudest = j;
    // The distance is in octaves: 0.08 is a little under two output points. The points do not fall
    // exactly on the bin, so neither the place nor the level can match perfectly.
    EXPECT_NEAR (std::log2 (freqs[loudest] / sine.frequency), 0.0, 0.08);
    EXPECT_GT (levels[loudest], -3.0f);
    EXPECT_LT (levels[loudest], 0.5f);
    EXPECT_LT (levels[0], -60.0f);
    EXPECT_LT (levels[250], -60.0f);
}

TEST (MultipleFFTAnalyzer, NewAnalyzerPublishesFloorAndSilenceDecaysTowardsMinus240)
{
    Analyzer analyzer (12);
    for (const auto& result : analyzer.resultDBs)
        for (const auto v : result)
            ASSERT_EQ (v, -144.0f);
    // What the display draws before any result: silence too, not 0 dB (a full-height spectrum).
    for (const auto& shown : analyzer.displayDBs)
        for (const auto v : shown)
            ASSERT_EQ (v, -144.0f);
    for (const auto& ready : analyzer.isResultReady)
        EXPECT_FALSE (ready.load());

    // No pass runs before prepare.
    analyzer.isChannelON[0] = true;
    analyzer.run();
    EXPECT_FALSE (analyzer.isResultReady[0].load());

    analyzer.prepare (48000.0);
    // Preparing leaves the smoothed levels at the −144 dB floor, which is the starting value of
    // the recurrence below.
    for (const auto v : analyzer.getSmoothedDBs (0))
        ASSERT_EQ (v, -144.0f);

    analyzer.setDecayRate (0, 0.95f);
    // The smoothing applies the rate per pass, already converted for the refresh rate, not the
    // 0.95 that was set.
    const auto d = double (analyzer.getFrameDecayRate (0));
    double expected = -144.0;
    for (int pass = 0; pass < 5; ++pass)
    {
        analyzer.run();
        // Each pass moves the level a fraction 1 − d of the way to −240 dB, the reading of an
        // empty window. With d = 0.9, the first pass would go from −144 to −153.6 dB.
        expected = d * expected + (1.0 - d) * -240.0;
        EXPECT_NEAR (analyzer.getSmoothedDBs (0)[50], expected, 1e-3) << pass;
    }
}

TEST (MultipleFFTAnalyzer, FrameDecayFollowsRefreshRateAndSpeed)
{
    struct Case
    {
        float rate, refreshHz, extraSpeed;
        double expected;
    };
    // The set rate applies per 2048 samples at 48 kHz, or 23.4375 times a second, and the exponent
    // converts it to one display frame. At 60 Hz that is 0.95^0.390625 = 0.98016. The speed scales
    // the distance from 1 first, so 0.95 at speed 2 becomes 0.9 and speed 0 turns decay off.
    const auto formula = [] (double rate, double hz, double speed)
    { return std::pow (1.0 + speed * (rate - 1.0), (48000.0 / 2048.0) / hz); };
    for (const auto c : {Case{0.95f, 60.0f, 1.0f, 0.98016}, Case{0.95f, 25.0f, 1.0f, 0.95305},
                         Case{0.95f, 23.4375f, 1.0f, 0.95}, Case{1.0f, 60.0f, 1.0f, 1.0}, Case{0.9f, 60.0f, 0.0f, 1.0},
                         Case{0.95f, 23.4375f, 2.0f, 0.9}, Case{0.0f, 60.0f, 1.0f, 0.0}})
    {
        Analyzer analyzer (12);
        analyzer.setExtraSpeed (c.extraSpeed);
        analyzer.setRefreshRate (c.refreshHz);
        analyzer.setDecayRate (1, c.rate);
        // The written-out values guard against an error in the formula itself, which the next
        // check compares more tightly.
        EXPECT_NEAR (analyzer.getFrameDecayRate (1), c.expected, 1e-5) << c.rate << " " << c.refreshHz;
        EXPECT_NEAR (analyzer.getFrameDecayRate (1), formula (c.rate, c.refreshHz, c.extraSpeed), 1e-6);
    }
}

TEST (MultipleFFTAnalyzer, MeasuredDecayPerPassMatchesTheFrameDecay)
{
    // After a sine stops, every bin falls geometrically towards the −240 dB floor, and so does
    // every output point: grouping and makima commute with scaling about a common level.
    for (const float refreshHz : {60.0f, 25.0f})
    {
        Rig rig;
        // A tilt would add an offset to the point and spoil the ratio taken about −240 dB.
        rig.analyzer.setTiltSlope (0.0f);
        rig.analyzer.setRefreshRate (refreshHz);
        rig.analyzer.setDecayRate (0, 0.95f);
        rig.analyzer.prepare (48000.0);
        SineSource sine;
        sine.frequency = binFrequency (200, 48000.0, 4096);
        rig.feed (sine, 3 * 4096);
        // The sine has to leave the window entirely, or the input would still hold the level up
        // and the fall would not be geometric.
        rig.feedSilence (3 * 4096);

        const size_t point = 177; // the output point nearest the sine's 2344 Hz
        auto previous = rig.passAndTake (0)[point];
        const auto expected = refreshHz > 30.0f ? 0.98016 : 0.95305;
        for (int pass = 0; pass < 10; ++pass)
        {
            const auto current = rig.passAndTake (0)[point];
            // Distances from the floor shrink by the same factor per pass: at 60 Hz a point at −40
            // dB is 200 dB above it, then 196.03 dB, which reads −43.97 dB.
            EXPECT_NEAR ((current + 240.0) / (previous + 240.0), expected, 2e-4) << refreshHz << " pass " << pass;
            previous = current;
        }
    }
}

TEST (MultipleFFTAnalyzer, DecayOfOneHoldsTheMaximum)
{
    Rig rig;
    // A rate of 1 keeps the old level for good, yet the stream must still climb from −144 to 0 dB,
    // so a louder reading has to replace the level whatever the rate. A rate of 0 follows the
    // input at once.
    rig.analyzer.setDecayRate (2, 1.0f);
    rig.analyzer.setDecayRate (1, 0.0f);
    rig.analyzer.prepare (48000.0);
    const size_t bin = 64;
    SineSource sine;
    sine.frequency = binFrequency (bin, 48000.0, 4096);
    rig.feed (sine, 3 * 4096);
    sine.amplitude = 0.1; // −20 dB
    // Long enough for 80 passes, through which the held stream may not sink at all.
    rig.feed (sine, 20 * 4096);

    EXPECT_NEAR (rig.analyzer.getSmoothedDBs (2)[bin], 0.0, 0.01) << "held";
    EXPECT_NEAR (rig.analyzer.getSmoothedDBs (1)[bin], -20.0, 0.05) << "released";

    // Releasing the hold lets the level fall again.
    rig.analyzer.setDecayRate (2, 0.0f);
    rig.feed (sine, 20 * 4096);
    EXPECT_NEAR (rig.analyzer.getSmoothedDBs (2)[bin], -20.0, 0.05);
}

TEST (MultipleFFTAnalyzer, TiltIsZeroNear469HzAndSpansTheAxis)
{
    // With a held spectrum and no new samples, passes differ only by the tilt.
    Rig rig;
    for (size_t c = 0; c < 3; ++c)
        rig.analyzer.setDecayRate (c, 1.0f);
    rig.analyzer.prepare (48000.0);
    SineSource sine;
    sine.frequency = 3000.0;
    rig.feed (sine, 3 * 4096);

    rig.analyzer.setTiltSlope (0.0f);
    const auto flat = rig.passAndTake (0);
    rig.analyzer.setTiltSlope (4.5f);
    const auto tilted = rig.passAndTake (0);
    // The offset pivots at the middle of the axis, so each end gets half the span: 4.5 dB per
    // octave over 11.103 octaves gives 24.98 dB down at 10 Hz and as much up at 22 kHz.
    const auto half = 4.5 * kTiltOctaves / 2.0;
    EXPECT_NEAR (tilted[0] - flat[0], -half, 1e-3);
    EXPECT_NEAR (tilted[250] - flat[250], half, 1e-3);
    EXPECT_NEAR (tilted[0] - flat[0], -24.98, 0.005);
    EXPECT_NEAR (tilted[125] - flat[125], 0.0, 1e-3);
    // Point 200 lies 75 steps above the pivot at point 125, an offset of about +14.99 dB.
    EXPECT_NEAR (tilted[200] - flat[200], -half + 200.0 * 4.5 * kTiltOctaves * 0.004, 1e-3);

    // The extra tilt adds to the slope, so 4.5 and −4.5 cancel and the flat curve comes back.
    rig.analyzer.setExtraTilt (-4.5f);
    const auto cancelled = rig.passAndTake (0);
    for (size_t j = 0; j < 251; j += 25)
        EXPECT_NEAR (cancelled[j], flat[j], 1e-3) << j;
}

TEST (MultipleFFTAnalyzer, UntakenResultIsNotOverwrittenButSmoothingAdvances)
{
    Rig rig;
    rig.analyzer.prepare (48000.0);
    const size_t bin = 30; // single-bin groups: the output peak follows the bin
    SineSource sine;
    sine.frequency = binFrequency (bin, 48000.0, 4096);
    sine.amplitude = 0.1;
    rig.feed (sine, 3 * 4096);
    const auto published = rig.passAndTake (0);
    // Publishes once more and leaves the result untaken. As no samples arrived in between, it
    // equals the copy just taken.
    rig.analyzer.run();
    ASSERT_TRUE (rig.analyzer.isResultReady[0].load());
    EXPECT_EQ (rig.analyzer.resultDBs[0], published);

    sine.amplitude = 1.0; // +20 dB
    rig.feed (sine, 3 * 4096);
    EXPECT_EQ (rig.analyzer.resultDBs[0], published) << "the consumer has not taken the old one";
    EXPECT_NEAR (rig.analyzer.getSmoothedDBs (0)[bin], 0.0, 0.01) << "the smoothing still ran";

    const auto fresh = rig.passAndTake (0);
    // The peak is located in the old curve, and both curves are compared at that same point, so
    // the difference is the gain of the sine.
    const auto peak = std::max_element (published.begin(), published.end()) - published.begin();
    EXPECT_NEAR (fresh[size_t (peak)] - published[size_t (peak)], 20.0f, 1.0f);
}

TEST (MultipleFFTAnalyzer, SwitchedOffStreamIsNeitherFedNorPublished)
{
    Rig rig;
    // Switched off before the first sample, so nothing of the sine can have entered this stream's
    // window.
    rig.analyzer.isChannelON[2] = false;
    rig.analyzer.prepare (48000.0);
    SineSource sine;
    sine.frequency = binFrequency (120, 48000.0, 4096);
    rig.feed (sine, 3 * 4096);
    EXPECT_FALSE (rig.analyzer.isResultReady[2].load());
    for (const auto v : rig.analyzer.resultDBs[2])
        ASSERT_EQ (v, -144.0f);

    // Switched on later, the stream's window holds none of the sine fed while it was off.
    rig.analyzer.isChannelON[2] = true;
    // Requests a restart of the smoothing from the current reading. An ordinary step from −144 dB
    // would end above −200 dB for any per-pass decay over about 0.42.
    rig.analyzer.toResetSpectrum[2] = true;
    rig.analyzer.run();
    EXPECT_LT (rig.analyzer.getSmoothedDBs (2)[120], -200.0f);
}

TEST (MultipleFFTAnalyzer, TakeResultsCopiesOnlyReadyResultsOfSwitchedOnStreams)
{
    // No pass is run here: results and flags are set by hand, with a different level in each array
    // so that a wrong copy shows. Stream 2 keeps its initial off state.
    Analyzer analyzer (12);
    analyzer.isChannelON[0] = true;
    analyzer.isChannelON[1] = true;
    analyzer.resultDBs[0].fill (-36.0f);
    analyzer.isResultReady[0] = true;
    analyzer.displayDBs[1].fill (-72.0f); // not ready: the previous display copy stays
    analyzer.resultDBs[1].fill (-1.0f);
    analyzer.resultDBs[2].fill (-10.0f);
    analyzer.isResultReady[2] = true;

    analyzer.takeResults();

    EXPECT_FALSE (analyzer.isResultReady[0].load());
    EXPECT_EQ (analyzer.displayDBs[0][100], -36.0f);
    EXPECT_EQ (analyzer.displayDBs[1][100], -72.0f);
    EXPECT_TRUE (analyzer.isResultReady[2].load()) << "a switched-off stream's result is left alone";
    EXPECT_NE (analyzer.displayDBs[2][100], -10.0f);
}

TEST (MultipleFFTAnalyzer, UnusableSampleRateLeavesTheAnalyzerIdle)
{
    // A zero bin width would collapse every interpolation knot onto 0 Hz.
    Analyzer analyzer (12);
    analyzer.isChannelON[0] = true;
    // NaN needs its own case because it fails every ordered comparison, so a plain test for rates
    // of zero or less would let it through.
    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        // A good rate comes first, so the bad one must disable a working setup. Without it, the
        // idle state of a new analyzer would be enough to pass.
        analyzer.prepare (48000.0);
        analyzer.prepare (rate);
        analyzer.run();
        EXPECT_FALSE (analyzer.isResultReady[0].load()) << rate;
    }
    // An unusable rate must not be final: the next good one brings the analyzer back, with finite
    // levels.
    analyzer.prepare (48000.0);
    analyzer.run();
    EXPECT_TRUE (analyzer.isResultReady[0].load());
    for (const auto v : analyzer.resultDBs[0])
        ASSERT_TRUE (std::isfinite (v));
}
