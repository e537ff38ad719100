/*
 * Covers the layer that feeds pre, post and side streams into the FFT analyzer and can run its
 * passes on a thread of its own. The first tests never start that thread and call run themselves,
 * which makes the passes predictable. The threaded ones follow the real cycle: setON records the
 * wish, handleAsyncUpdate starts, wakes or stops the thread, the thread raises isPathReady after
 * its round, and takeResults clears that flag and collects the levels.
 */
#include "ThreadedTest.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"

#include "AnalyzerTestSignals.h"
#include "AnalyzerTestWait.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace
{
using PrePost = kwdsp::analyzer::PrePostFFTAnalyzer<double>;
using kwdsp::analyzer::test::SineSource;
using kwdsp::analyzer::test::waitFor;
using kwdsp::analyzer::test::waitUntil;

/** Feeds sub-blocks as the controller does; passes every runEvery blocks when asked to. */
void feedBlocks (PrePost& analyzer, SineSource& sine, int blocks, int runEvery = 0)
{
    juce::AudioBuffer<double> block (2, 48);
    for (int b = 0; b < blocks; ++b)
    {
        sine.fill (block);
        analyzer.prepareBuffer();
        // The same block goes to all three inputs, so differences between the streams come from
        // their switches alone.
        analyzer.process (block, block, block);
        if (runEvery > 0 && b % runEvery == runEvery - 1)
            analyzer.fftAnalyzer.run();
    }
}
} // namespace

TEST (PrePostFFTAnalyzer, StartsWithPreAndPostOnAndSideOff)
{
    PrePost analyzer (12);
    EXPECT_EQ (analyzer.getThreadName(), "pre_post_analyzer");
    EXPECT_FALSE (analyzer.isThreadRunning());
    EXPECT_FALSE (analyzer.isON.load());
    EXPECT_TRUE (analyzer.fftAnalyzer.isChannelON[0].load());
    EXPECT_TRUE (analyzer.fftAnalyzer.isChannelON[1].load());
    EXPECT_FALSE (analyzer.fftAnalyzer.isChannelON[2].load());
    // The reset request is pending on the switched-off side stream too.
    for (const auto& reset : analyzer.fftAnalyzer.toResetSpectrum)
        EXPECT_TRUE (reset.load());
}

TEST (PrePostFFTAnalyzer, FeedsOnlyWhileWantedAndSideStaysEmptyByDefault)
{
    PrePost analyzer (12);
    analyzer.fftAnalyzer.prepare (48000.0);
    SineSource sine;
    sine.frequency = 30.0 * 48000.0 / 4096.0;

    feedBlocks (analyzer, sine, 240, 40); // isON is false: nothing is copied
    // The passes did run, but on empty windows, so the level has dropped to the silent reading.
    EXPECT_LT (analyzer.fftAnalyzer.getSmoothedDBs (1)[30], -200.0f);

    // Needed for the display check below: while this result stays untaken, later passes could not
    // publish the sine.
    analyzer.takeResults(); // takes the silent result

    // Sets just the request. Without handleAsyncUpdate no thread starts, so the passes in
    // feedBlocks remain the only ones.
    analyzer.setON (true);
    feedBlocks (analyzer, sine, 240, 40);
    EXPECT_NEAR (analyzer.fftAnalyzer.getSmoothedDBs (0)[30], 0.0f, 0.01f);
    EXPECT_NEAR (analyzer.fftAnalyzer.getSmoothedDBs (1)[30], 0.0f, 0.01f);

    // Raised by hand in place of the thread, to see takeResults lower it.
    analyzer.isPathReady = true;
    analyzer.takeResults();
    EXPECT_FALSE (analyzer.isPathReady.load());
    const auto& shown = analyzer.fftAnalyzer.displayDBs;
    // The curve shown stems from the first of the six passes, since the later ones found it
    // untaken. At that time 1920 of the 4096 window samples held the sine, which costs about 7 dB,
    // hence the wide limit.
    EXPECT_GT (*std::max_element (shown[0].begin(), shown[0].end()), -10.0f) << "the sine's peak reaches near 0 dB";
    EXPECT_GT (*std::max_element (shown[1].begin(), shown[1].end()), -10.0f);
    EXPECT_FALSE (analyzer.fftAnalyzer.isResultReady[2].load()) << "the side spectrum is off and never made";
}

TEST (PrePostFFTAnalyzer, SwitchChangesRepublishAllStreamsAndRestartSmoothing)
{
    PrePost analyzer (12);
    analyzer.fftAnalyzer.prepare (48000.0);
    analyzer.fftAnalyzer.run(); // the streams that are on take their reset requests
    ASSERT_FALSE (analyzer.fftAnalyzer.toResetSpectrum[0].load());
    ASSERT_FALSE (analyzer.fftAnalyzer.toResetSpectrum[1].load());

    analyzer.setSideON (true);
    analyzer.setPreON (false);
    EXPECT_FALSE (analyzer.fftAnalyzer.isChannelON[0].load());
    EXPECT_TRUE (analyzer.fftAnalyzer.isChannelON[1].load());
    EXPECT_TRUE (analyzer.fftAnalyzer.isChannelON[2].load());
    EXPECT_TRUE (analyzer.isSideON.load());

    // The reset reaches the streams with the next feed, even while nothing is fed.
    juce::AudioBuffer<double> block (2, 48);
    block.clear();
    // The analyzer was not switched on here, so no samples are copied, yet these two calls still
    // deliver the reset.
    analyzer.prepareBuffer();
    analyzer.process (block, block, block);
    for (const auto& reset : analyzer.fftAnalyzer.toResetSpectrum)
        EXPECT_TRUE (reset.load());
}

ORVANE_THREADED_TEST (PrePostFFTAnalyzer, NoPassBeforePrepareButThePathFlagIsSet)
{
    PrePost analyzer (12);
    analyzer.setON (true);
    // Called directly instead of through the message queue, so the thread is started by the time
    // the call returns.
    analyzer.handleAsyncUpdate();
    ASSERT_TRUE (analyzer.isThreadRunning());
    // The flag marks a finished round, not a new spectrum: it rises although the unprepared
    // analyzer publishes nothing.
    ASSERT_TRUE (waitFor (analyzer.isPathReady));
    for (const auto& ready : analyzer.fftAnalyzer.isResultReady)
        EXPECT_FALSE (ready.load());
    for (const auto v : analyzer.fftAnalyzer.resultDBs[0])
        ASSERT_EQ (v, -144.0f);
    analyzer.setON (false);
    analyzer.handleAsyncUpdate();
}

ORVANE_THREADED_TEST (PrePostFFTAnalyzer, EachWakeUpRunsAPassAndHidingStopsTheThread)
{
    PrePost analyzer (12);
    analyzer.fftAnalyzer.prepare (48000.0);
    analyzer.setON (true);
    SineSource sine;
    sine.frequency = 100.0 * 48000.0 / 4096.0;

    // Showing only sets the request; the thread starts on the next update.
    EXPECT_FALSE (analyzer.isThreadRunning());
    analyzer.triggerAsyncUpdate();
    // The update is posted as a message, so the loop has to run for a while to deliver it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_TRUE (waitUntil ([&] { return analyzer.isThreadRunning(); }));

    // The wait comes first, so each round starts after the previous pass has ended. The 20 rounds
    // feed 960 samples apiece, 19200 in total, enough to fill the 4096-point window several times.
    for (int frame = 0; frame < 20; ++frame)
    {
        ASSERT_TRUE (waitFor (analyzer.isPathReady));
        analyzer.takeResults();
        feedBlocks (analyzer, sine, 20);
        analyzer.handleAsyncUpdate();
    }
    // Waits for the pass woken by the last update, so the level is read while the thread is idle.
    ASSERT_TRUE (waitFor (analyzer.isPathReady));
    EXPECT_GT (analyzer.fftAnalyzer.getSmoothedDBs (1)[100], -0.01f);

    analyzer.setON (false);
    analyzer.handleAsyncUpdate();
    // Checked without waiting: the update must not return before the thread has ended.
    EXPECT_FALSE (analyzer.isThreadRunning());

    // Shown again, the thread restarts with the next update.
    analyzer.setON (true);
    analyzer.handleAsyncUpdate();
    EXPECT_TRUE (analyzer.isThreadRunning());
}

ORVANE_THREADED_TEST (PrePostFFTAnalyzer, DestroyingWhileTheThreadWaitsReturnsPromptly)
{
    // Held by pointer so that the destructor can be called and timed on its own.
    auto analyzer = std::make_unique<PrePost> (12);
    analyzer->fftAnalyzer.prepare (48000.0);
    analyzer->setON (true);
    analyzer->handleAsyncUpdate();
    ASSERT_TRUE (waitFor (analyzer->isPathReady));
    juce::Thread::sleep (20); // now blocked in its wait without time-out

    // A steady clock, because a change of the system time would distort the measured duration.
    const auto start = std::chrono::steady_clock::now();
    analyzer.reset();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The exit request signals the wake event; a poll or time-out based wait would show here.
    EXPECT_LT (std::chrono::duration_cast<std::chrono::milliseconds> (elapsed).count(), 1000);
}
