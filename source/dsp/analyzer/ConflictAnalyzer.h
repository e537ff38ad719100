#pragma once

#include "dsp/analyzer/MultipleFFTAnalyzer.h"

#include <juce_events/juce_events.h>

namespace kwdsp::analyzer
{
/** Finds where the output (stream 0) and the side-chain (stream 1) share frequencies at high
    level, as 62 collision values (one per four spectrum points) that the display turns into a
    horizontal colour gradient (see kwpanel::ConflictGradient).

    The thread "conflict_analyzer" is started and stopped by the collision display and woken
    once per display frame through triggerAsyncUpdate. New collisions show at once and fade
    by 0.98 per pass. The audio thread only copies samples, and only while isON. */
template <typename FloatType>
class ConflictAnalyzer final : public juce::Thread, public juce::AsyncUpdater
{
public:
    static constexpr size_t kPointNum = 251;
    static constexpr size_t kConflictNum = 62;

    /** fftOrder: base FFT order (11 to 13). Message thread; does not start the thread. */
    explicit ConflictAnalyzer (size_t fftOrder);
    /** Stops the thread if it runs: wakes it and waits, however long, for the current pass (milliseconds) to end;
        the thread is never killed. Message thread. */
    ~ConflictAnalyzer() override;

    /** Takes over whether to feed in this sub-block. Audio thread. */
    void prepareBuffer() noexcept { isFeeding = isON.load(); }

    /** Feeds one sub-block of the output and the side-chain. Audio thread: no lock, no allocation. */
    void process (const juce::AudioBuffer<FloatType>& post, const juce::AudioBuffer<FloatType>& side) noexcept;

    /** Thread body: a spectrum pass and the collision values per wake-up until asked to exit. */
    void run() override;

    /** Wakes the thread for the next pass; never starts or stops it. Message thread. */
    void handleAsyncUpdate() override { notify(); }

    /** Switches detection and restarts both spectra and the held values. Any thread. */
    void setON (bool on);

    /** Weight of the mean spectrum levels in the collision threshold (0 to 1). Any thread. */
    void setStrength (double newStrength) { strength.store (newStrength); }

    /** Factor from collision value to opacity (0 to 6). Any thread. */
    void setConflictScale (double scale) { conflictScale.store (scale); }

    /** Horizontal extent of the gradient, in the collision display's coordinates. Message thread. */
    void setLeftRight (float left, float right);
    float getLeft() const noexcept { return gradientLeft.load(); }
    float getRight() const noexcept { return gradientRight.load(); }

    /** Copies the last shown values (see getShownConflict) and clears isConflictReady. Message thread. */
    void takeConflicts (std::array<float, kConflictNum>& shown) noexcept;

    /** Shown value of group k (4 spectrum points): opacity up to 0.75, or -1 for none. Any thread. */
    float getShownConflict (size_t k) const noexcept { return shownConflicts[k].load(); }

    // Analysis engine; the editor sets its refresh rate.
    MultipleFFTAnalyzer<FloatType, 2, kPointNum> fftAnalyzer;

    // Any thread: atomics.
    std::atomic<double> strength{0.375};
    std::atomic<double> conflictScale{1.0};
    std::atomic<bool> isON{false};
    std::atomic<bool> isConflictReady{false};
    std::atomic<bool> toResetConflicts{false};

private:
    void updateConflicts() noexcept;

    // Audio thread.
    bool isFeeding = false;
    // Message thread writes, the display reads.
    std::atomic<float> gradientLeft{0.0f}, gradientRight{1.0f};
    // Conflict thread only.
    std::array<float, kConflictNum> conflicts{};
    // Conflict thread writes, message thread reads.
    std::array<std::atomic<float>, kConflictNum> shownConflicts{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConflictAnalyzer)
};
} // namespace kwdsp::analyzer
