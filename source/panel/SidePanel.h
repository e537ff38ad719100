#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "gui/Dragger.h"
#include "gui/UIBase.h"
#include "panel/BandFlags.h"
#include "panel/ListenedParameters.h"

namespace kwpanel
{
/**
    One band's side-chain band-pass as a short bar along the top edge of the curve area, centred on the band's side
    handle and as wide as the band-pass's bandwidth, with a gap around the handle. Shown only while its band is the
    selected one, active and dynamic.

    Threads: parameterChanged on whichever thread changed the parameter (atomics only); updateFrame, paint and
    lookAndFeelChanged on the message thread.
*/
class SidePanel final : public juce::Component, public BandFlags, private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Reads the band's current settings, then listens to them. sideDragger is the band's side handle; it must sit
        at this layer's origin (both cover the curve area) and outlive the layer. Message thread. */
    SidePanel (size_t bandIdx, juce::AudioProcessorValueTreeState& parameters,
               juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& uiBase, kwgui::Dragger& sideDragger);
    ~SidePanel() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;

    /** The display frame's step: shows the bar exactly while the band is selected, active and dynamic, and while
        shown takes the bar width from a "side_Q" heard since the last width update. Message thread. */
    void updateFrame();

    /** Half the bar's width in pixels for a side-chain Q on an area width pixels wide: half the band-pass's
        bandwidth, asinh (0.5 / Q) in natural-log units, on the display's 10 Hz to 22 kHz log axis. */
    static float halfWidthFor (double sideQ, float width) noexcept;

    /** Half the bar's width in pixels as of the last frame. Message thread. */
    float getHalfWidth() const noexcept { return halfWidth; }

    const size_t bandIdx;

    // Any thread: the side-chain Q as last heard (the band's flags are BandFlags'); toUpdate marks a Q not yet
    // turned into a width.
    std::atomic<double> sideQ{0.707};
    std::atomic<bool> toUpdate{false};

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    kwgui::UIBase& uiBase;
    kwgui::Dragger& sideDragger;

    // Message thread.
    juce::Colour regionColour;
    float halfWidth{0.0f};
    ListenedParameters listened{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidePanel)
};
} // namespace kwpanel
