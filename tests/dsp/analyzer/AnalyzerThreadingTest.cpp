/*
 * Two stress tests drive a PrePostFFTAnalyzer and a ConflictAnalyzer from several threads. The
 * first feeds audio, builds paths and changes settings at the same time, then checks that both
 * workers stop. The second prepares again and again at new sample rates while a helper keeps
 * waking the workers, then measures a sine to show that the last preparation took hold. The helper
 * threads loop on an atomic stop flag and are joined before the analyzers they hold by reference
 * go out of scope.
 */
#include "ThreadedTest.h"
#include "dsp/analyzer/ConflictAnalyzer.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "panel/ConflictGradient.h"
#include "panel/SpectrumPath.h"

#include "AnalyzerTestSignals.h"
#include "AnalyzerTestWait.h"

#include <gtest/gtest.h>

#include <thread>

// These run every thread of the analyzers at once, as in a session with the editor open; they
// are the cases the ThreadSanitizer build is meant to check.

namespace
{
using kwdsp::analyzer::test::SineSource;
using kwdsp::analyzer::test::waitFor;
} // namespace

ORVANE_THREADED_TEST (AnalyzerThreading, AudioDisplayAndSettingsThreadsRunTogether)
{
    kwdsp::analyzer::PrePostFFTAnalyzer<double> prePost (12);
    kwdsp::analyzer::ConflictAnalyzer<double> conflict (12);
    prePost.fftAnalyzer.prepare (48000.0);
    conflict.fftAnalyzer.prepare (48000.0);
    prePost.setON (true);
    conflict.setON (true);
    conflict.startThread (juce::Thread::Priority::low);
    // The worker of prePost comes up through setON and this call, made by hand because the test
    // body dispatches no messages; conflict is started directly.
    prePost.handleAsyncUpdate();

    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            SineSource sine;
            sine.frequency = 100.0 * 48000.0 / 4096.0;
            // 48 samples are 1 ms at 48 kHz, while the loop asks for a pause of only 0.2 ms, so
            // audio can arrive faster than real time and crowd the workers.
            juce::AudioBuffer<double> block (2, 48);
            while (!stop.load())
            {
                sine.fill (block);
                prePost.prepareBuffer();
                prePost.process (block, block, block);
                conflict.prepareBuffer();
                conflict.process (block, block);
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });
    std::thread display (
        [&]
        {
            while (!stop.load())
            {
                juce::Path pre, post, side;
                if (prePost.isPathReady.load())
                    kwpanel::SpectrumPath::create (prePost, pre, post, side, {0.0f, 0.0f, 800.0f, 400.0f}, -72.0f);
                prePost.notify(); // the worker's per-frame wake-up
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

    juce::ColourGradient gradient;
    for (int frame = 0; frame < 300; ++frame)
    {
        // Message thread: the frame callback and the settings the editor and listeners change.
        if (conflict.isConflictReady.load())
            kwpanel::ConflictGradient::update (conflict, gradient);
        conflict.handleAsyncUpdate();
        // Turns the side on at frames 10, 110 and 210 and off at 60, 160 and 260, while audio and
        // display keep running.
        if (frame % 50 == 10)
            prePost.setSideON (frame % 100 == 10);
        if (frame % 40 == 5)
        {
            prePost.fftAnalyzer.setDecayRate (1, frame % 80 == 5 ? 1.0f : 0.95f);
            prePost.fftAnalyzer.setTiltSlope (frame % 3 == 0 ? 3.0f : 4.5f);
            prePost.fftAnalyzer.setRefreshRate (frame % 2 == 0 ? 60.0f : 30.0f);
            conflict.setStrength (0.36);
            conflict.setConflictScale (frame % 3 == 0 ? 3.6 : 1.0);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // The helpers end first, so nothing feeds or wakes the analyzers while their workers are being
    // stopped.
    stop = true;
    audio.join();
    display.join();
    prePost.setON (false);
    prePost.handleAsyncUpdate();
    // A negative time-out waits without limit, so the worker is never killed in the middle of a
    // pass.
    conflict.stopThread (-1);
    EXPECT_FALSE (prePost.isThreadRunning());
    EXPECT_FALSE (conflict.isThreadRunning());
}

ORVANE_THREADED_TEST (AnalyzerThreading, PreparingWhilePassesRunNeverTearsAPass)
{
    // Host preparation at a new rate while the display keeps waking the analyzer: the plan,
    // window and buffers change only between passes. The audio thread is stopped meanwhile.
    kwdsp::analyzer::PrePostFFTAnalyzer<double> prePost (12);
    kwdsp::analyzer::ConflictAnalyzer<double> conflict (12);
    prePost.fftAnalyzer.prepare (48000.0);
    conflict.fftAnalyzer.prepare (48000.0);
    prePost.setON (true);
    prePost.handleAsyncUpdate();
    conflict.startThread (juce::Thread::Priority::low);

    std::atomic<bool> stop{false};
    std::thread display (
        [&]
        {
            while (!stop.load())
            {
                prePost.notify();
                conflict.notify();
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

    // The 24 rounds go through the six rates four times and end at index 23 % 6 = 5, which is 384
    // kHz; the measurement below depends on that.
    const double rates[] = {96000.0, 44100.0, 192000.0, 48000.0, 88200.0, 384000.0};
    for (int round = 0; round < 24; ++round)
    {
        const auto rate = rates[round % 6];
        prePost.fftAnalyzer.prepare (rate);
        conflict.fftAnalyzer.prepare (rate);
        std::this_thread::sleep_for (std::chrono::milliseconds (3));
    }
    stop = true;
    display.join();

    // After the last preparation (384 kHz) the analyzer still measures correctly.
    const auto n = prePost.fftAnalyzer.getFFTSize();
    // 384 kHz is 8 · 48 kHz and 32768 is 8 · 4096, so the bins stay 11.71875 Hz apart.
    ASSERT_EQ (n, 32768u);
    SineSource sine;
    sine.sampleRate = 384000.0;
    sine.frequency = 100.0 * 384000.0 / double (n);
    juce::AudioBuffer<double> block (2, 384);
    // 3 · 32768 / 384 + 1 = 257 blocks, just over three full transforms. A pass is awaited after
    // every 16 blocks, or 6144 samples, so the smoothed level follows the signal as it comes in.
    for (int b = 0; b < 3 * int (n) / 384 + 1; ++b)
    {
        sine.fill (block);
        prePost.prepareBuffer();
        prePost.process (block, block, block);
        if (b % 16 == 15)
        {
            // Cleared before the wake-up, so that an earlier result cannot satisfy the wait.
            prePost.isPathReady = false;
            prePost.notify();
            ASSERT_TRUE (waitFor (prePost.isPathReady));
        }
    }
    prePost.isPathReady = false;
    prePost.notify();
    ASSERT_TRUE (waitFor (prePost.isPathReady));
    // The worker is shut down before its smoothed values are read. The full-scale sine sits
    // exactly on bin 100, so that bin must read 0 dB.
    prePost.setON (false);
    prePost.handleAsyncUpdate();
    EXPECT_NEAR (prePost.fftAnalyzer.getSmoothedDBs (0)[100], 0.0f, 0.01f);
    conflict.stopThread (-1);
}
