/*
 * Checks how an output and a side-chain spectrum become one opacity per frequency group, and how
 * those opacities become gradient stops. Most tests use ConflictRig, which writes the spectra by
 * hand, triggers one pass of the real worker and waits for it, so an expectation belongs to a
 * known number of passes. Shown values stop at 0.75, -1 marks a group with nothing to show, and
 * held values fade with each pass unless they are reset. The last test starts no worker and runs
 * the spectrum passes itself on real audio.
 */
#include "ThreadedTest.h"
#include "dsp/analyzer/ConflictAnalyzer.h"
#include "panel/ConflictGradient.h"

#include "AnalyzerTestSignals.h"
#include "AnalyzerTestWait.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Conflict = kwdsp::analyzer::ConflictAnalyzer<double>;
using kwdsp::analyzer::test::waitFor;

/** Drives the real thread pass by pass with chosen output and side-chain spectra.
    Before prepare the spectrum pass does nothing, so the display copies are what we set. */
struct ConflictRig
{
    ConflictRig()
    {
        // Set before the thread starts, because its first pass reads these levels. With both at 0
        // dB the threshold is 0 too, so x = 0 / 0.001 = 0 and that pass leaves no conflict held.
        setLevels (0.0f, 0.0f);
        analyzer.startThread (juce::Thread::Priority::low);
        EXPECT_TRUE (waitFor (analyzer.isConflictReady)); // the first pass runs at start
    }
    ~ConflictRig() { analyzer.stopThread (-1); }

    // Index 0 is the output, index 1 the side-chain. Call this only between passes, since the
    // worker reads the same arrays.
    void setLevels (float post, float side)
    {
        analyzer.fftAnalyzer.displayDBs[0].fill (post);
        analyzer.fftAnalyzer.displayDBs[1].fill (side);
    }

    // Clears the flag before triggering, so the wait sees a new result and not the previous one. A
    // failed ASSERT here leaves only this method; the calling test goes on.
    void pass()
    {
        analyzer.isConflictReady = false;
        analyzer.handleAsyncUpdate();
        ASSERT_TRUE (waitFor (analyzer.isConflictReady));
    }

    void expectAllShown (float expected, float tolerance, const char* what)
    {
        for (size_t k = 0; k < Conflict::kConflictNum; ++k)
            EXPECT_NEAR (analyzer.getShownConflict (k), expected, tolerance) << what << " group " << k;
    }

    Conflict analyzer{12};
};
} // namespace

TEST (ConflictAnalyzer, ConstructionDefaults)
{
    Conflict analyzer (12);
    EXPECT_EQ (analyzer.getThreadName(), "conflict_analyzer");
    EXPECT_FALSE (analyzer.isThreadRunning());
    EXPECT_TRUE (analyzer.fftAnalyzer.isChannelON[0].load());
    EXPECT_TRUE (analyzer.fftAnalyzer.isChannelON[1].load());
    // 0.985 per reference frame at the default 60 passes per second.
    EXPECT_NEAR (analyzer.fftAnalyzer.getFrameDecayRate (0), std::pow (0.985, 23.4375 / 60.0), 1e-6);
    // 23.4375 / 60 = 0.390625, so a pass keeps about 0.9941 of the level, and 60 passes fade as
    // much as 23.4375 reference frames at 0.985.
    EXPECT_NEAR (analyzer.fftAnalyzer.getFrameDecayRate (1), std::pow (0.985, 23.4375 / 60.0), 1e-6);
}

ORVANE_THREADED_TEST (ConflictAnalyzer, BothAtFullLevelShowTheClampedOpacity)
{
    ConflictRig rig;
    rig.analyzer.setConflictScale (3.6);
    rig.setLevels (10.0f, 10.0f); // threshold clamps to 0 dB, x = 1 everywhere
    rig.pass();
    rig.expectAllShown (0.75f, 1e-6f, "x = 1, scale 3.6");
}

ORVANE_THREADED_TEST (ConflictAnalyzer, HeldValueFadesByPointNinetyEightPerPass)
{
    ConflictRig rig;
    rig.setLevels (10.0f, 10.0f);
    rig.pass();
    rig.expectAllShown (0.75f, 1e-6f, "scale 1 clamps a held 1");

    rig.setLevels (-100.0f, -100.0f); // far below the threshold: nothing new
    for (int n = 0; n < 60; ++n)
        rig.pass();
    // The fade works on the held 1, not on the shown 0.75: 0.98^60 is about 0.2976, whereas
    // starting from 0.75 would give about 0.223.
    rig.expectAllShown (static_cast<float> (std::pow (0.98, 60.0)), 1e-4f, "after 60 passes");
    EXPECT_NEAR (rig.analyzer.getShownConflict (30), 0.2976f, 1e-4f);
}

ORVANE_THREADED_TEST (ConflictAnalyzer, StrengthSetsTheThreshold)
{
    // Threshold t = min(0, strength · (meanSide + meanPost)); x = (v − t) / (0.001 − t).
    struct Case
    {
        double strength;
        float level;
        float expected;
    };
    // In a flat spectrum the mean equals the level, hence 2 · level. Strength 1 at -10 dB gives t
    // = -20 and x = 10 / 20.001, about 0.5; strength 0.36 gives t = -7.2, above the level, so
    // nothing shows. The 0.001 keeps the divisor above zero when t is 0.
    const auto xFor = [] (double strength, float level)
    {
        const auto t = std::min (0.0, strength * 2.0 * level);
        const auto x = (double (level) - t) / (0.001 - t);
        return x < 0.01 ? -1.0f : float (std::min (x, 0.75));
    };
    for (const auto c : {Case{1.0, -10.0f, xFor (1.0, -10.0f)}, Case{0.75, -10.0f, xFor (0.75, -10.0f)},
                         Case{0.36, -10.0f, -1.0f}, Case{0.0, -10.0f, -1.0f}, Case{0.0, 3.0f, 0.75f}})
    {
        ConflictRig rig;
        rig.analyzer.setStrength (c.strength);
        rig.setLevels (c.level, c.level);
        rig.analyzer.toResetConflicts = true;
        rig.pass();
        rig.expectAllShown (c.expected, 1e-4f, "strength");
    }
    // Checks the helper itself against a number worked out by hand, as the cases above take their
    // expectations from it.
    EXPECT_NEAR (xFor (1.0, -10.0f), 10.0 / 20.001, 1e-6);
}

ORVANE_THREADED_TEST (ConflictAnalyzer, OneSidedBandsShowNothingAndNeighboursBlend)
{
    ConflictRig rig;
    rig.setLevels (10.0f, 10.0f);
    // Four bins make a group, so bin 124 opens group 31. The output stays at 10 dB there, but a
    // conflict needs both spectra above the threshold.
    for (size_t j = 124; j < 251; ++j) // groups 31 and up: the side-chain is silent
        rig.analyzer.fftAnalyzer.displayDBs[1][j] = -120.0f;
    rig.analyzer.toResetConflicts = true;
    rig.pass();

    // Groups 30 to 33 are left out of the exact checks because smoothing blurs the edge between
    // the two halves.
    for (size_t k = 0; k < 30; ++k)
        EXPECT_FLOAT_EQ (rig.analyzer.getShownConflict (k), 0.75f) << k;
    for (size_t k = 34; k < Conflict::kConflictNum; ++k)
        EXPECT_EQ (rig.analyzer.getShownConflict (k), -1.0f) << k;
    // Group 31 is empty on its own but takes an eighth of its smoothed neighbour.
    EXPECT_GT (rig.analyzer.getShownConflict (31), 0.0f);
    EXPECT_LT (rig.analyzer.getShownConflict (31), 0.2f);
}

ORVANE_THREADED_TEST (ConflictAnalyzer, ScaleZeroHidesEverythingAndTheGradientIsTransparent)
{
    ConflictRig rig;
    rig.analyzer.setConflictScale (0.0);
    rig.setLevels (10.0f, 10.0f);
    rig.pass();
    rig.expectAllShown (-1.0f, 0.0f, "scale 0");

    juce::ColourGradient gradient;
    rig.analyzer.setLeftRight (0.0f, 640.0f);
    // The update also takes the result, clearing isConflictReady. With no visible group, only the
    // two end stops remain.
    kwpanel::ConflictGradient::update (rig.analyzer, gradient);
    EXPECT_FALSE (rig.analyzer.isConflictReady.load());
    ASSERT_EQ (gradient.getNumColours(), 2);
    EXPECT_EQ (gradient.getColour (0).getAlpha(), 0);
    EXPECT_EQ (gradient.getColour (1).getAlpha(), 0);
}

ORVANE_THREADED_TEST (ConflictAnalyzer, GradientHasStopsAroundCollisions)
{
    ConflictRig rig;
    rig.setLevels (-120.0f, -120.0f);
    for (size_t j = 40; j < 60; ++j) // groups 10 to 14 collide
    {
        rig.analyzer.fftAnalyzer.displayDBs[0][j] = 10.0f;
        rig.analyzer.fftAnalyzer.displayDBs[1][j] = 10.0f;
    }
    rig.analyzer.toResetConflicts = true;
    rig.pass();

    // Starts out radial, with other colours and points, to show that the update replaces all of
    // them.
    juce::ColourGradient gradient (juce::Colours::blue, 5.0f, 5.0f, juce::Colours::green, 9.0f, 9.0f, true);
    rig.analyzer.setLeftRight (12.0f, 812.0f);
    kwpanel::ConflictGradient::update (rig.analyzer, gradient);

    EXPECT_FALSE (gradient.isRadial);
    EXPECT_EQ (gradient.point1, juce::Point<float> (12.0f, 0.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (812.0f, 0.0f));

    // Expected stops: the two ends, and every inner group with a visible neighbour.
    std::vector<size_t> inner;
    // A stop depends on the neighbours, not on the group itself, so transparent stops can close
    // off a collision: group 9 gets one because group 10 shows. The first and last groups are
    // skipped, as the ends have stops of their own.
    for (size_t k = 1; k + 1 < Conflict::kConflictNum; ++k)
        if (rig.analyzer.getShownConflict (k - 1) > 0.0f || rig.analyzer.getShownConflict (k + 1) > 0.0f)
            inner.push_back (k);
    ASSERT_FALSE (inner.empty());
    EXPECT_LE (inner.front(), 9u);
    EXPECT_GE (inner.back(), 15u);
    ASSERT_EQ (gradient.getNumColours(), int (inner.size() + 2));

    EXPECT_DOUBLE_EQ (gradient.getColourPosition (0), 0.0);
    EXPECT_DOUBLE_EQ (gradient.getColourPosition (gradient.getNumColours() - 1), 1.0);
    for (size_t i = 0; i < inner.size(); ++i)
    {
        const auto k = inner[i];
        // Stops sit at group centres, for example 12.5 / 62, about 0.2016, for group 12. Index i +
        // 1 steps over the left end.
        EXPECT_NEAR (gradient.getColourPosition (int (i + 1)), (double (k) + 0.5) / 62.0, 1e-9);
        const auto shown = std::max (0.0f, rig.analyzer.getShownConflict (k));
        EXPECT_EQ (gradient.getColour (int (i + 1)).getAlpha(), juce::roundToInt (255.0f * shown)) << k;
        EXPECT_EQ (gradient.getColour (int (i + 1)).getRed(), 255);
    }
    EXPECT_EQ (gradient.getColour (int (inner.size() / 2 + 1)).getAlpha(), 191) << "0.75 of full opacity";
}

ORVANE_THREADED_TEST (ConflictAnalyzer, SwitchingClearsHeldValues)
{
    ConflictRig rig;
    rig.setLevels (10.0f, 10.0f);
    rig.pass();

    rig.analyzer.setON (true);
    EXPECT_TRUE (rig.analyzer.isON.load());
    EXPECT_TRUE (rig.analyzer.fftAnalyzer.toResetSpectrum[0].load());
    EXPECT_TRUE (rig.analyzer.fftAnalyzer.toResetSpectrum[1].load());
    // If the held 1 survived the switch, it would fade to 0.98 in this pass and still show as
    // 0.75.
    rig.setLevels (-100.0f, -100.0f);
    rig.pass();
    rig.expectAllShown (-1.0f, 0.0f, "held values cleared");
}

TEST (ConflictAnalyzer, FeedsOnlyWhileOnAndFindsASharedTone)
{
    Conflict analyzer (12);
    analyzer.fftAnalyzer.prepare (48000.0);
    kwdsp::analyzer::test::SineSource sine;
    sine.frequency = 85.0 * 48000.0 / 4096.0;
    juce::AudioBuffer<double> block (2, 48);

    const auto feed = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            sine.fill (block);
            analyzer.prepareBuffer();
            analyzer.process (block, block);
            // A pass on this thread every 20 blocks, or 960 samples, needs no waiting. 400 blocks
            // make 20 passes over 19200 samples, more than four transforms of 4096.
            if (b % 20 == 19)
                analyzer.fftAnalyzer.run();
        }
    };
    feed (400);
    EXPECT_LE (analyzer.fftAnalyzer.getSmoothedDBs (0)[85], -144.0f) << "off: nothing fed, silence only decays";

    analyzer.setON (true);
    feed (400);
    EXPECT_GT (analyzer.fftAnalyzer.getSmoothedDBs (0)[85], -1.0f);
    EXPECT_GT (analyzer.fftAnalyzer.getSmoothedDBs (1)[85], -1.0f);
}
