/*
 * Runs the spectrum engine for three streams on a background thread. The audio thread hands its
 * buffers to process, the message thread starts, wakes or stops the worker in handleAsyncUpdate,
 * and takeResults collects the finished curves. The stream switches are kept here and copied into
 * the engine by publishSwitches, which also requests a smoothing restart that the next process
 * call passes on.
 */
#include "dsp/analyzer/PrePostFFTAnalyzer.h"

namespace kwdsp::analyzer
{
template <typename FloatType>
PrePostFFTAnalyzer<FloatType>::PrePostFFTAnalyzer (size_t fftOrder)
    : juce::Thread ("pre_post_analyzer"), fftAnalyzer (fftOrder)
{
    // The engine's own switches start out false, so the defaults must be copied over before the
    // first block.
    fftAnalyzer.isChannelON[0].store (isPreON.load());
    fftAnalyzer.isChannelON[1].store (isPostON.load());
    fftAnalyzer.isChannelON[2].store (isSideON.load());
    for (auto& r : fftAnalyzer.toResetSpectrum)
        r.store (true);
}

template <typename FloatType>
PrePostFFTAnalyzer<FloatType>::~PrePostFFTAnalyzer()
{
    // Cancel first, so that a queued update cannot start the thread again after it has been
    // stopped.
    cancelPendingUpdate();
    // No time limit: a killed thread could die holding a lock (the allocator's, or the analyzer's own).
    if (isThreadRunning())
        stopThread (-1);
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::process (const juce::AudioBuffer<FloatType>& pre,
                                             const juce::AudioBuffer<FloatType>& post,
                                             const juce::AudioBuffer<FloatType>& side) noexcept
{
    // Handled before the feeding check, so a restart request gets through even while analysis is
    // off.
    if (toResetAll.exchange (false))
        for (auto& r : fftAnalyzer.toResetSpectrum)
            r.store (true);

    if (!isFeeding)
        return;

    fftAnalyzer.process ({std::cref (pre), std::cref (post), std::cref (side)});
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::run()
{
    juce::ScopedNoDenormals noDenormals;
    while (!threadShouldExit())
    {
        fftAnalyzer.run();
        // Set after each pass, even one that produced nothing new; the engine's ready flags tell
        // which streams have a result.
        isPathReady.store (true);
        // The wake event stays signalled if notify came during the pass, so no frame is lost
        // and several wake-ups during one pass merge into one.
        wait (-1);
    }
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::handleAsyncUpdate()
{
    if (isON.load())
    {
        // A fresh thread makes its first pass at once, so it needs no notify.
        if (!isThreadRunning())
            startThread (juce::Thread::Priority::low);
        else
            notify();
    }
    else if (isThreadRunning())
    {
        // Blocks the message thread until the current pass has ended.
        stopThread (-1);
    }
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::setPreON (bool on)
{
    isPreON.store (on);
    publishSwitches();
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::setPostON (bool on)
{
    isPostON.store (on);
    publishSwitches();
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::setSideON (bool on)
{
    isSideON.store (on);
    publishSwitches();
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::publishSwitches()
{
    fftAnalyzer.isChannelON[0].store (isPreON.load());
    fftAnalyzer.isChannelON[1].store (isPostON.load());
    fftAnalyzer.isChannelON[2].store (isSideON.load());
    // Raised after the switches are stored, so the restart follows the new selection.
    toResetAll.store (true);
}

template <typename FloatType>
void PrePostFFTAnalyzer<FloatType>::takeResults() noexcept
{
    fftAnalyzer.takeResults();
    isPathReady.store (false);
}

template class PrePostFFTAnalyzer<double>;
template class PrePostFFTAnalyzer<float>;
} // namespace kwdsp::analyzer
