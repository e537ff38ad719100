/*
 * Adds up the dB responses of the active bands per stereo mode and draws one curve for each mode
 * in use. Parameter callbacks store each band's switches in atomics, run reads them on the worker,
 * builds the curves in private paths and hands them over under one spin lock per mode. Painting
 * takes those locks without waiting and asks the engine, not the stored switches, which modes to
 * show.
 */
#include "panel/SumPanel.h"

#include "parameters/ParameterIndex.h"
#include "parameters/HostParameters.h"
#include "parameters/SharedTables.h"

namespace kwpanel
{
namespace
{
constexpr float kThicknessPerFont = 0.125f;
constexpr size_t kNumBands = 8;
const std::array<const char*, 2> kStems{kwp::bypass::ID, kwp::lrType::ID};

// Must pass before a mode is cast to an array index, since a negative int would become a huge
// size_t.
bool isMode (int mode) noexcept
{
    return mode >= 0 && static_cast<size_t> (mode) < SumPanel::kNumModes;
}
} // namespace

SumPanel::SumPanel (juce::AudioProcessorValueTreeState& parameters, kwgui::UIBase& base,
                    kwp::Controller<double>& controller, std::array<Filter, 8>& mainFilters)
    : sumDBs (ws.size(), 0.0), uiBase (base), controllerRef (controller), mainFiltersRef (mainFilters)
{
    // Lets clicks fall through to whatever lies beneath this layer.
    setInterceptsMouseClicks (false, false);
    for (auto& path : curvePaths)
        path.preallocateSpace (ResponseCurve::kCurvePathReserve);

    // Registers 16 parameters, two for each of the eight bands.
    for (size_t band = 0; band < kNumBands; ++band)
        for (const auto* stem : kStems)
            listened.add (parameters, kwp::appendSuffix (stem, band));
    updateLook();
}

// The listened member is declared after the atomics that parameterChanged writes, so it is
// destroyed before them.
SumPanel::~SumPanel() = default;

void SumPanel::parameterChanged (const juce::String& id, float value)
{
    // The band is read from the digits at the end, so "lr_type07" gives 7. The range check
    // protects the array accesses below.
    const auto band = id.getTrailingIntValue();
    if (band < 0 || static_cast<size_t> (band) >= kNumBands)
        return;
    if (id.startsWith (kwp::bypass::ID))
        isBypassed[static_cast<size_t> (band)].store (value > 0.5f);
    else if (id.startsWith (kwp::lrType::ID))
        lrTypes[static_cast<size_t> (band)].store (kwp::parameterChoice (value, kwp::lrType::choices.size()));
}

void SumPanel::updateLook()
{
    for (size_t m = 0; m < kNumModes; ++m)
        curveColours[m] = uiBase.getColourMap2Colour (m);
    // A thickness setting of 2 at font size 16 gives 2 * 16 * 0.125 = 4 units.
    curveThickness.store (uiBase.sumCurveThickness.load() * uiBase.fontSize * kThicknessPerFont);
}

void SumPanel::lookAndFeelChanged()
{
    updateLook();
}

void SumPanel::resized()
{
    const auto f = uiBase.fontSize;
    // Leaves one font unit free above and below: at font size 16 and height 400 the area starts at
    // 16 and is 368 high.
    curveBound.set ({0.0f, f, static_cast<float> (getWidth()), static_cast<float> (getHeight()) - 2.0f * f});
    curveThickness.store (uiBase.sumCurveThickness.load() * f * kThicknessPerFont);
}

void SumPanel::run (float pixelScale)
{
    const juce::ScopedNoDenormals noDenormals;
    const bool isHardwareRenderer = uiBase.isHardwareRenderer.load();
    const auto bound = curveBound.get();
    const DBArea area{bound.getX(), bound.getY(), bound.getWidth(), bound.getHeight(), maximumDB.load()};
    const auto thickness = curveThickness.load();

    // One read of each band's switches, so a band counts in at most one sum of this cycle.
    std::array<int, kNumBands> modes{};
    // A bypassed band becomes -1, which matches none of the modes compared below.
    for (size_t band = 0; band < kNumBands; ++band)
        modes[band] = isBypassed[band].load() ? -1 : lrTypes[band].load();

    for (size_t m = 0; m < kNumModes; ++m)
    {
        auto& curve = curvePaths[m];
        curve.clear();
        bool isUsed = false;
        for (size_t band = 0; band < kNumBands; ++band)
        {
            if (modes[band] != static_cast<int> (m))
                continue;
            // The shared buffer is zeroed at a mode's first band, so nothing carries over from the
            // previous mode.
            if (!isUsed)
                std::fill (sumDBs.begin(), sumDBs.end(), 0.0);
            isUsed = true;

            // The drawn filter follows the engine's live gain and Q (dynamics, gain scale).
            auto& filter = mainFiltersRef[band];
            const auto& live = controllerRef.idealFilters[band];
            filter.setGain (live.getGain());
            filter.setQ (live.getQ());
            ResponseCurve::updateResponse (filter);

            const auto& dBs = filter.getDBs();
            // Stops at the shorter of the two arrays, so a difference in size cannot read or write
            // past an end.
            for (size_t i = 0; i < sumDBs.size() && i < dBs.size(); ++i)
                sumDBs[i] += dBs[i];
        }
        if (isUsed)
            ResponseCurve::buildThinnedPath (curve, sumDBs, area);
        // Runs for unused modes too, so that an empty path replaces the curve of a mode that just
        // lost its last band.
        ResponseCurve::handOver (curve, strokedCurvePaths[m], recentCurvePaths[m], pathLocks[m], isHardwareRenderer,
                                 thickness, pixelScale);
    }
}

void SumPanel::paint (juce::Graphics& g)
{
    // What the engine sums now decides which curves show.
    std::array<bool, kNumModes> isUsed{};
    for (size_t band = 0; band < kNumBands; ++band)
        if (const auto mode = controllerRef.lrTypes[band].load(); !controllerRef.isBypass[band].load() && isMode (mode))
            isUsed[static_cast<size_t> (mode)] = true;

    const bool isHardwareRenderer = uiBase.isHardwareRenderer.load();
    const juce::PathStrokeType stroke (curveThickness.load(), juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);
    for (size_t m = 0; m < kNumModes; ++m)
    {
        if (!isUsed[m])
            continue;
        // If the worker holds this lock, the mode is left out of this paint rather than blocking
        // the message thread.
        const juce::SpinLock::ScopedTryLockType tryHold (pathLocks[m]);
        if (!tryHold.isLocked())
            continue;
        g.setColour (curveColours[m]);
        // The software path is already a stroke outline and only needs filling; stroking it again
        // would outline the outline.
        if (isHardwareRenderer)
            g.strokePath (recentCurvePaths[m], stroke);
        else
            g.fillPath (recentCurvePaths[m]);
    }
}

juce::Path SumPanel::getShownCurve (size_t mode) const
{
    // The index is not checked, so mode must be below kNumModes.
    const juce::SpinLock::ScopedLockType hold (pathLocks[mode]);
    return recentCurvePaths[mode];
}
} // namespace kwpanel
