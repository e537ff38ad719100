/*
 * Turns the analyzer's spectra into closed areas that can be filled, and draws them with an
 * outline around the output one. The display worker runs updateSpectra, which builds into
 * curvePaths and then copies to recentCurvePaths under pathLock; paint reads only those copies.
 * resized passes the size to the worker through shared values, so a new size shows in the areas
 * when the next spectra are built, not at once. Showing or hiding the component switches the
 * analyzer on or off.
 */
#include "panel/FFTPanel.h"

#include "panel/SpectrumPath.h"

namespace kwpanel
{
namespace
{
// The areas close below the visible bottom edge and beyond the right edge, so no closing line shows.
constexpr float kClosingOvershoot = 1.1f;
constexpr float kOutlineThicknessPerFontSize = 0.1f;
constexpr juce::uint8 kOutlineAlpha = 0x80;
} // namespace

FFTPanel::FFTPanel (kwdsp::analyzer::PrePostFFTAnalyzer<double>& a, kwgui::UIBase& base) : analyzer (a), uiBase (base)
{
    setInterceptsMouseClicks (false, false);
}

FFTPanel::~FFTPanel()
{
    analyzer.setON (false);
    analyzer.triggerAsyncUpdate();
}

void FFTPanel::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // For a height of 400 the closing edge lies at 440, where the component's clipping hides it.
    bottom.store (kClosingOvershoot * h);
    right.store (kClosingOvershoot * w);
    area.set ({0.0f, 0.0f, w, h});
    curveThickness.store (uiBase.fontSize * kOutlineThicknessPerFontSize);
}

void FFTPanel::visibilityChanged()
{
    analyzer.setON (isVisible());
    if (!isVisible())
        analyzer.triggerAsyncUpdate();
}

void FFTPanel::updateSpectra (float pixelScale)
{
    if (!(analyzer.isPreON.load() || analyzer.isPostON.load() || analyzer.isSideON.load()))
        return;
    const bool isHardware = uiBase.isHardwareRenderer.load();

    if (analyzer.isPathReady.load())
    {
        SpectrumPath::create (analyzer, curvePaths[pre], curvePaths[post], curvePaths[side], area.get(),
                              minimumDB.load());
        const juce::Point<float> bottomLeft (0.0f, bottom.load()), bottomRight (right.load(), bottom.load());
        for (const auto i : {pre, post, side})
        {
            auto& path = curvePaths[i];
            if (path.isEmpty())
                continue;
            // From the curve's last point the area runs out to the lower right corner, back along
            // the bottom and up to its start, all beyond the visible edges except the left one.
            path.lineTo (bottomRight);
            path.lineTo (bottomLeft);
            path.closeSubPath();
        }
        isOutlineStale = true;
    }
    // Every frame: starts the analyzer's thread when it is not running, otherwise wakes it for the next pass.
    analyzer.triggerAsyncUpdate();

    const auto thickness = curveThickness.load();
    // Stroking happens here on the worker, so paint only has to fill the result. Without new
    // spectra, a new scale or a new thickness, the last outline is reused. The stale mark stays
    // raised under the hardware renderer, so a switch back to software strokes afresh.
    if (!isHardware && (isOutlineStale || pixelScale != outlineScale || thickness != outlineThickness))
    {
        ResponseCurve::strokeOutline (curvePaths[post], curvePaths[postOutline], thickness, pixelScale);
        outlineScale = pixelScale;
        outlineThickness = thickness;
        isOutlineStale = false;
    }

    // Held for the copies only. Building and stroking stay outside, which keeps short the time in
    // which paint finds the lock taken.
    const juce::SpinLock::ScopedLockType hold (pathLock);
    recentCurvePaths[pre] = curvePaths[pre];
    recentCurvePaths[post] = curvePaths[post];
    if (!isHardware)
        recentCurvePaths[postOutline] = curvePaths[postOutline];
    if (analyzer.isSideON.load())
        recentCurvePaths[side] = curvePaths[side];
}

void FFTPanel::paint (juce::Graphics& g)
{
    // While the worker is copying, this call draws nothing instead of waiting.
    const juce::SpinLock::ScopedTryLockType tryHold (pathLock);
    if (!tryHold.isLocked())
        return;

    const auto& colours = uiBase.colours;
    if (analyzer.isPreON.load() && !recentCurvePaths[pre].isEmpty())
    {
        g.setColour (colours[4]);
        g.fillPath (recentCurvePaths[pre]);
    }
    if (analyzer.isPostON.load() && !recentCurvePaths[post].isEmpty())
    {
        g.setColour (colours[0].withAlpha (kOutlineAlpha));
        if (uiBase.isHardwareRenderer.load())
            g.strokePath (recentCurvePaths[post],
                          juce::PathStrokeType (curveThickness.load(), juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
        else
            g.fillPath (recentCurvePaths[postOutline]);
        g.setColour (colours[5]);
        g.fillPath (recentCurvePaths[post]);
    }
    if (analyzer.isSideON.load() && !recentCurvePaths[side].isEmpty())
    {
        g.setColour (juce::Colour (kSideColour));
        g.fillPath (recentCurvePaths[side]);
    }
}
} // namespace kwpanel
