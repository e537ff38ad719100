/*
 * Compares two spectra and publishes how strongly they collide in each group of four points. The
 * audio thread feeds samples to the FFT analyzer, and each wake-up of the worker thread turns them
 * into spectra, then into held, smoothed and scaled values. Results and settings cross threads
 * through atomics, so the display can copy the values without a lock. prepareBuffer has to run
 * before process, which otherwise keeps using the previous on/off state.
 */
#include "dsp/analyzer/ConflictAnalyzer.h"

#include <numeric>

namespace kwdsp::analyzer
{
namespace
{
constexpr float kInitialDecay = 0.985f;
constexpr float kHoldDecay = 0.98f;
// Level that counts as "both at full scale"; keeps the normalisation away from zero.
constexpr float kFullLevelDB = 0.001f;
constexpr float kShowThreshold = 0.01f;
constexpr float kMaxOpacity = 0.75f;
} // namespace

template <typename FloatType>
ConflictAnalyzer<FloatType>::ConflictAnalyzer (size_t fftOrder)
    : juce::Thread ("conflict_analyzer"), fftAnalyzer (fftOrder)
{
    for (auto& on : fftAnalyzer.isChannelON)
        on.store (true);
    for (auto& r : fftAnalyzer.toResetSpectrum)
        r.store (true);
    fftAnalyzer.setDecayRate (0, kInitialDecay);
    fftAnalyzer.setDecayRate (1, kInitialDecay);
}

template <typename FloatType>
ConflictAnalyzer<FloatType>::~ConflictAnalyzer()
{
    // The thread uses the members, so it has to end before they are destroyed.
    cancelPendingUpdate();
    // No time limit: a killed thread could die holding a lock (the allocator's, or the analyzer's own).
    if (isThreadRunning())
        stopThread (-1);
}

template <typename FloatType>
void ConflictAnalyzer<FloatType>::process (const juce::AudioBuffer<FloatType>& post,
                                           const juce::AudioBuffer<FloatType>& side) noexcept
{
    if (!isFeeding)
        return;
    fftAnalyzer.process ({std::cref (post), std::cref (side)});
}

template <typename FloatType>
void ConflictAnalyzer<FloatType>::run()
{
    juce::ScopedNoDenormals noDenormals;
    while (!threadShouldExit())
    {
        fftAnalyzer.run();
        updateConflicts();
        // Sleeps until notify; stopThread also wakes it, so the loop condition sees the exit
        // request.
        wait (-1);
    }
}

template <typename FloatType>
void ConflictAnalyzer<FloatType>::updateConflicts() noexcept
{
    // This thread is its own consumer, so every pass publishes afresh.
    for (size_t c = 0; c < 2; ++c)
    {
        if (fftAnalyzer.isResultReady[c].load())
        {
            fftAnalyzer.displayDBs[c] = fftAnalyzer.resultDBs[c];
            fftAnalyzer.isResultReady[c].store (false);
        }
    }
    const auto& post = fftAnalyzer.displayDBs[0];
    const auto& side = fftAnalyzer.displayDBs[1];

    constexpr float inversePointNum = 1.0f / static_cast<float> (kPointNum);
    const auto meanPost = std::accumulate (post.begin(), post.end(), 0.0f) * inversePointNum;
    const auto meanSide = std::accumulate (side.begin(), side.end(), 0.0f) * inversePointNum;

    // The held values belong to this thread, so other threads only raise a flag and the clearing
    // happens here.
    if (toResetConflicts.exchange (false))
        conflicts.fill (0.0f);

    // Threshold in dB: louder programme material raises it towards 0 dB.
    const auto threshold = std::min (0.0f, static_cast<float> (strength.load()) * (meanSide + meanPost));
    // The range is at least 0.001 dB. With both means at -40 dB and strength 0.375 the threshold
    // is -30 dB, so a group whose quieter side is at -15 dB gives about 0.5.
    const auto inverseRange = 1.0f / (kFullLevelDB - threshold);
    // The 62 groups cover points 0 to 247; the last three count only in the means.
    for (size_t k = 0; k < kConflictNum; ++k)
    {
        const auto p = 4 * k;
        const auto s = (side[p] + side[p + 1] + side[p + 2] + side[p + 3]) * 0.25f;
        const auto o = (post[p] + post[p + 1] + post[p + 2] + post[p + 3]) * 0.25f;
        const auto quieter = std::min (std::min (s, o), kFullLevelDB);
        const auto x = (quieter - threshold) * inverseRange;
        // Starting from zero, the decayed value is never negative, so levels below the threshold
        // just let it fade.
        conflicts[k] = std::max (x, kHoldDecay * conflicts[k]);
    }

    // Smooths in place, so conflicts[k - 1] is already smoothed: a lone 1 becomes 0.125, 0.766,
    // 0.096 across its neighbours. The two end groups stay as they are.
    for (size_t k = 1; k + 1 < kConflictNum; ++k)
        conflicts[k] = (conflicts[k - 1] + conflicts[k + 1]) * 0.125f + conflicts[k] * 0.75f;

    const auto scale = static_cast<float> (conflictScale.load());
    for (size_t k = 0; k < kConflictNum; ++k)
    {
        const auto y = conflicts[k] * scale;
        // At scale 2, a value of 0.5 reaches 1 and is capped at 0.75.
        shownConflicts[k].store (y < kShowThreshold ? -1.0f : std::min (y, kMaxOpacity));
    }

    // Raised after the values, so a reader that sees it finds a finished pass.
    isConflictReady.store (true);
}

template <typename FloatType>
void ConflictAnalyzer<FloatType>::setON (bool on)
{
    for (auto& r : fftAnalyzer.toResetSpectrum)
        r.store (true);
    isON.store (on);
    toResetConflicts.store (true);
}

template <typename FloatType>
void ConflictAnalyzer<FloatType>::setLeftRight (float left, float right)
{
    gradientLeft.store (left);
    gradientRight.store (right);
}

template <typename FloatType>
void ConflictAnalyzer<FloatType>::takeConflicts (std::array<float, kConflictNum>& shown) noexcept
{
    for (size_t k = 0; k < kConflictNum; ++k)
        shown[k] = shownConflicts[k].load();
    isConflictReady.store (false);
}

// The member templates are defined in this source file, so the two sample types are instantiated
// here for other files to link.
template class ConflictAnalyzer<double>;
template class ConflictAnalyzer<float>;
} // namespace kwdsp::analyzer
