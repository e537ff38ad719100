/*
 * Draws a band's side-chain width as a bar with a hole around the handle. Parameter callbacks
 * leave the Q and the band's flags in atomics, the frame step turns them into visibility and a
 * half width, and painting reads that half width together with the handle's current position. The
 * bar therefore follows a dragged handle at the next repaint without a new width being computed.
 */
#include "panel/SidePanel.h"

#include "panel/ResponseCurve.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

#include <cmath>

namespace kwpanel
{
namespace
{
// The bar: 8 px high with rounded corners, fading out over 10 px; it leaves 7 px left and 9 px right of the
// handle's centre free, so the handle stays readable.
constexpr float kBarHeight = 8.0f, kFadeHeight = 10.0f, kCornerSize = 2.5f;
constexpr int kGapLeft = 7, kGapRight = 9;
} // namespace

SidePanel::SidePanel (size_t band, juce::AudioProcessorValueTreeState& parameters,
                      juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base, kwgui::Dragger& dragger)
    : bandIdx (band), uiBase (base), sideDragger (dragger)
{
    setInterceptsMouseClicks (false, false);
    listened.add (parameters, kwp::appendSuffix (kwp::dynamicON::ID, bandIdx));
    listened.add (parameters, kwp::appendSuffix (kwp::sideQ::ID, bandIdx));
    listened.add (parametersNA, kwstate::selectedBandIdx::ID);
    listened.add (parametersNA, kwstate::appendSuffix (kwstate::active::ID, bandIdx));
    regionColour = uiBase.getColourMap1Colour (bandIdx);
}

SidePanel::~SidePanel() = default;

void SidePanel::parameterChanged (const juce::String& id, float value)
{
    // The band's shared flags are offered the change first; what they do not take can still be the
    // side-chain Q.
    if (!hearFlag (id, value, bandIdx) && id.startsWith (kwp::sideQ::ID))
    {
        // The Q is stored before the flag is raised, so a frame that sees the flag finds this Q or
        // a newer one.
        sideQ.store (value);
        toUpdate.store (true);
    }
}

void SidePanel::lookAndFeelChanged()
{
    regionColour = uiBase.getColourMap1Colour (bandIdx);
}

float SidePanel::halfWidthFor (double q, float width) noexcept
{
    // For Q = 0.707, asinh (0.5 / 0.707) is about 0.658; over an axis of ln (2200), about 7.70,
    // that is 0.086 of the width, or 86 px of 1000.
    return width * static_cast<float> (std::asinh (0.5 / q) * ResponseCurve::kInverseAxisSpan);
}

void SidePanel::updateFrame()
{
    const bool show = isSelected.load() && isActive.load() && isDynamicOn.load();
    setVisible (show);
    // The flag is tested last, so a Q heard while the bar is hidden stays pending until it shows.
    // It is cleared before the Q is read: a change arriving in between raises it again for the
    // next frame.
    if (show && toUpdate.exchange (false))
        halfWidth = halfWidthFor (sideQ.load(), static_cast<float> (getWidth()));
}

void SidePanel::paint (juce::Graphics& g)
{
    const auto h = halfWidth;
    if (!isVisible() || h <= 0.0f)
        return;

    const auto cx = sideDragger.getShownButtonPos().x;
    g.setGradientFill (
        juce::ColourGradient (regionColour, cx, 0.0f, juce::Colours::transparentBlack, cx, kFadeHeight, false));
    const juce::Rectangle<float> bar (cx - h, 0.0f, 2.0f * h, kBarHeight);
    const auto fillClipped = [&] (juce::Rectangle<int> clip)
    {
        // The saved state undoes the clip after each fill; otherwise the second clip would be
        // intersected with the first and nothing would be left to draw.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (clip);
        g.fillRoundedRectangle (bar, kCornerSize);
    };
    const auto fadeHeight = static_cast<int> (kFadeHeight);
    // With cx = 100 and h = 20 the left part covers 80 to 93 and the right one 109 to 120, where
    // the bar itself ends. A half width of 7 or less leaves the left part empty.
    fillClipped ({static_cast<int> (cx - h), 0, static_cast<int> (std::max (0.0f, h - kGapLeft)), fadeHeight});
    fillClipped ({static_cast<int> (cx + kGapRight), 0, static_cast<int> (h), fadeHeight});
}
} // namespace kwpanel
