#pragma once

#include "dsp/analyzer/MultipleFFTAnalyzer.h"

#include <juce_events/juce_events.h>

namespace kwdsp::analyzer
{
/** Spectra of the input before processing (stream 0), the output (1) and the side-chain (2),
    analysed on the thread "pre_post_analyzer", one pass per display frame.

    The display's worker wakes the thread after each of its frames through triggerAsyncUpdate;
    the message-thread update also starts the thread when analysis is wanted (isON) and stops
    it when it is not. The audio thread only copies samples, and only while isON. */
template <typename FloatType>
class PrePostFFTAnalyzer final : public juce::Thread, public juce::AsyncUpdater
{
public:
    static constexpr size_t kPointNum = 251;

    /** fftOrder: base FFT order (11 to 13). Message thread; does not start the thread. */
    explicit PrePostFFTAnalyzer (size_t fftOrder);
    /** Stops the thread if it runs: wakes it and waits, however long, for the current pass (milliseconds) to end;
        the thread is never killed. Message thread. */
    ~PrePostFFTAnalyzer() override;

    /** Takes over whether to feed in this sub-block. Audio thread. */
    void prepareBuffer() noexcept { isFeeding = isON.load(); }

    /** Feeds one sub-block of each switched-on stream. Audio thread: no lock, no allocation. */
    void process (const juce::AudioBuffer<FloatType>& pre, const juce::AudioBuffer<FloatType>& post,
                  const juce::AudioBuffer<FloatType>& side) noexcept;

    /** Thread body: one pass per wake-up until asked to exit. */
    void run() override;

    /** Starts the thread, wakes it for the next pass, or stops it, following isON. Message thread. */
    void handleAsyncUpdate() override;

    /** Whether analysis is wanted (the spectrum display's visibility). Message thread. */
    void setON (bool on) { isON.store (on); }

    /** Requested spectra; each republishes all three to the streams and restarts their smoothing. Any thread. */
    void setPreON (bool on);
    void setPostON (bool on);
    void setSideON (bool on);

    /** Takes the latest results into the engine's displayDBs (see MultipleFFTAnalyzer::takeResults), then clears
        isPathReady. Display worker thread. */
    void takeResults() noexcept;

    // Analysis engine; its setters are called by the parameter listener and the editor.
    MultipleFFTAnalyzer<FloatType, 3, kPointNum> fftAnalyzer;

    // Any thread: atomics.
    std::atomic<bool> isON{false};
    std::atomic<bool> isPreON{true}, isPostON{true}, isSideON{false};
    std::atomic<bool> isPathReady{false};

private:
    void publishSwitches();

    // Audio thread.
    bool isFeeding = false;
    // Any thread: a switch changed, the next feed restarts every stream's smoothing.
    std::atomic<bool> toResetAll{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrePostFFTAnalyzer)
};
} // namespace kwdsp::analyzer
