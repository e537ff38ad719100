#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <vector>

#include "dsp/filter/Ideal.h"

namespace kwpanel
{
/** Where a curve layer draws levels: the rectangle (x, y, width, height) with 0 dB on its vertical centre and
    +maximumDB / -maximumDB on its top and bottom edges, 10 Hz on its left edge and 22 kHz on its right. */
struct DBArea
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float maximumDB = 0.0f;

    float centreY() const noexcept { return y + height * 0.5f; }

    /** Screen y of a level in dB; a coordinate that is not finite (maximum 0, silence) goes far below. */
    float yOf (double dB) const noexcept;

    /** Screen x of point i of the display's 800 frequencies. */
    float xOfPoint (size_t i) const noexcept;

    /** Screen x of a frequency in Hz on the 10 Hz to 22 kHz log axis. */
    float xOfFreq (double hz) const noexcept;
};

/** An area published by the message thread (resized) and read by the display worker. */
struct AtomicArea
{
    std::atomic<float> x{0.0f}, y{0.0f}, width{0.0f}, height{0.0f};

    void set (juce::Rectangle<float> r) noexcept;
    juce::Rectangle<float> get() const noexcept;
};

/** The response arithmetic and path building shared by the band, sum and spectrum layers. Display worker thread
    unless a function says otherwise; no function keeps state. */
class ResponseCurve final
{
public:
    using Filter = kwdsp::filter::Ideal<double, kwdsp::filter::kMaxSections>;

    /** Where a coordinate that is not finite is put: far outside every layer. */
    static constexpr float kOffscreen = 100000.0f;
    /** 1 / ln 2200: turns ln(f / 10 Hz) into a fraction of the 10 Hz to 22 kHz axis. */
    static constexpr double kInverseAxisSpan = 0.1299340398792469;
    /** Room a curve path needs for its 800 points (start plus lines, two coordinates and a marker each). */
    static constexpr int kCurvePathReserve = 2412;

    /** Sizes a display filter for the 800 display frequencies at the 48 kHz reference and flags it. Owner thread;
        allocates. */
    static void prepare (Filter& filter);

    /** Redesigns the filter's sections and recomputes its levels at the display frequencies when one of its
        settings changed since the last call; returns whether it did. */
    static bool updateResponse (Filter& filter);

    /** Replaces path with the curve through the 800 levels dBs (one per display frequency) in area, keeping only
        the points that move the drawn line by more than 0.01 pixel, plus every local extreme. */
    static void buildThinnedPath (juce::Path& path, const std::vector<double>& dBs, const DBArea& area);

    /** Replaces outline with the outline of curve stroked at thickness (curved joints, rounded ends), as precise as
        pixelScale physical pixels per unit need. */
    static void strokeOutline (const juce::Path& curve, juce::Path& outline, float thickness, float pixelScale);

    /** Puts a freshly built curve where paint finds it: the curve itself for a hardware renderer, which strokes
        at paint time, or its stroke outline (made in scratch) for the software renderer, which only fills.
        Takes lock while it swaps, so paint, which only tries the lock, never waits. curve is left empty or
        holding an old path: the caller rebuilds it every cycle. */
    static void handOver (juce::Path& curve, juce::Path& scratch, juce::Path& shown, juce::SpinLock& lock,
                          bool isHardwareRenderer, float thickness, float pixelScale);
};
} // namespace kwpanel
