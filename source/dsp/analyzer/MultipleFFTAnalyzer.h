#pragma once

#include "dsp/fft/FFTWEngine.h"
#include "dsp/fft/WindowFunction.h"
#include "dsp/interpolation/SeqMakima.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace kwdsp::analyzer
{
/** Turns FFTNum audio streams into FFTNum smoothed level spectra of PointNum points
    from 10 Hz to 22 kHz on a logarithmic axis.

    The audio thread pushes each stream, summed over its channels, into one lock-free ring
    (process). An analyzer thread runs one pass per display frame (run): sliding window,
    Hann window, FFT, bins in dB with a release-only decay, logarithmically widening bin
    groups, makima interpolation onto the output points, a spectral tilt, and a hand-over
    of each stream's result through its own flag. The consumer (takeResults, or the owner's
    own thread) takes a result only while its flag is set; the producer only writes while
    it is clear, so the result arrays need no lock.

    All analysis arithmetic is single precision; FloatType only types the audio buffers. */
template <typename FloatType, size_t FFTNum, size_t PointNum>
class MultipleFFTAnalyzer final
{
public:
    using BufferRefs = std::array<std::reference_wrapper<const juce::AudioBuffer<FloatType>>, FFTNum>;

    /** Builds the bin groups of 2^baseOrder points, the output frequencies and the interpolator. Message thread. */
    explicit MultipleFFTAnalyzer (size_t baseOrder);

    /** Sizes the FFT for sampleRate (Hz): the base order, plus one per doubling above 50 kHz, so the
        bin spacing stays about that of 44.1/48 kHz; builds the plan, window and rings and restarts
        the smoothing. Preparation thread, while the audio thread is stopped; waits for a running
        pass to end. A non-positive or non-finite rate leaves the analyzer unprepared. */
    void prepare (double sampleRate);

    /** Writes one block of every switched-on stream into the ring, as much as fits.
        Audio thread: no lock, no allocation. */
    void process (BufferRefs buffers) noexcept;

    /** One analysis pass. Analyzer thread; does nothing before prepare. */
    void run() noexcept;

    /** Copies the new result of every switched-on stream into displayDBs and clears its ready flag; the other
        streams keep what they showed last. Display worker thread. */
    void takeResults() noexcept;

    /** Decay factor of stream idx per 2048-sample frame at 48 kHz (1 holds peaks, 0 no smoothing). Any thread. */
    void setDecayRate (size_t idx, float rate);
    /** Display frame rate in Hz, which is the pass rate. Any thread. */
    void setRefreshRate (float hz);
    /** Factor applied to every stream's decay speed (0 freezes, 1 as set). Any thread. */
    void setExtraSpeed (float speed);
    /** Added tilt in dB/oct. Any thread. */
    void setExtraTilt (float dBPerOctave) { extraTilt.store (dBPerOctave); }
    /** Tilt in dB/oct, 0 dB at about 469 Hz. Any thread. */
    void setTiltSlope (float dBPerOctave) { tiltSlope.store (dBPerOctave); }

    size_t getBinNum() const noexcept { return binNum; }
    size_t getFFTSize() const noexcept { return fftSize.load(); }
    float getBinWidth() const noexcept { return binWidth.load(); }
    float getFrameDecayRate (size_t idx) const noexcept { return frameDecayRates[idx].load(); }
    /** Bin-group bounds and output points; fixed after construction. */
    const std::vector<size_t>& getGroupStarts() const noexcept { return groupStarts; }
    const std::vector<size_t>& getGroupEnds() const noexcept { return groupEnds; }
    const std::array<float, PointNum>& getPointFreqs() const noexcept { return pointFreqs; }
    /** Analyzer-thread state: read only while no pass can run. */
    const std::vector<float>& getGroupFreqs() const noexcept { return groupFreqs; }
    const std::vector<float>& getSmoothedDBs (size_t idx) const noexcept { return smoothedDBs[idx]; }

    // Owner-shared switches and hand-over (any thread: atomics; see the class comment for the arrays).
    std::array<std::atomic<bool>, FFTNum> isChannelON{};
    std::array<std::atomic<bool>, FFTNum> toResetSpectrum{};
    std::array<std::atomic<bool>, FFTNum> isResultReady{};
    std::array<std::array<float, PointNum>, FFTNum> resultDBs{};
    std::array<std::array<float, PointNum>, FFTNum> displayDBs{};

    static constexpr float kFloorDB = -240.0f;
    static constexpr float kResetDB = -144.0f;

private:
    void updateFrameDecays() noexcept;

    // Held by a whole pass and by prepare.
    juce::SpinLock analyzerLock;

    const size_t baseOrder;
    const size_t binNum;

    // Rings: written by the audio thread, read by the analyzer thread, positions in sampleFIFO.
    std::array<std::vector<float>, FFTNum> fifoBuffers;
    juce::AbstractFifo sampleFIFO{1};

    // Analyzer thread (and prepare, under analyzerLock).
    std::array<std::vector<float>, FFTNum> sampleBuffers;
    std::vector<float> fftBuffer;
    std::array<std::vector<float>, FFTNum> smoothedDBs;
    std::vector<float> groupFreqs;
    std::vector<size_t> groupStarts, groupEnds;
    std::vector<float> groupDBs;
    std::unique_ptr<interpolation::SeqMakima<float>> seqMakima;
    std::array<float, PointNum> pointFreqs{};
    std::array<std::array<float, PointNum>, FFTNum> interpolatedDBs{};
    fft::FFTWEngine<float> fftEngine;
    fft::WindowFunction<float> windowFunction;

    // Settings: any thread, atomics read once per pass.
    std::atomic<float> binWidth{0.0f};
    std::atomic<float> refreshRateHz{60.0f};
    std::atomic<float> tiltSlope{4.5f};
    std::array<std::atomic<float>, FFTNum> decayRates{};
    std::array<std::atomic<float>, FFTNum> frameDecayRates{};
    std::atomic<float> extraTilt{0.0f};
    std::atomic<float> extraSpeed{1.0f};
    std::atomic<size_t> fftSize{0};
    std::atomic<float> sampleRate{0.0f};
    std::atomic<bool> isPrepared{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultipleFFTAnalyzer)
};
} // namespace kwdsp::analyzer
