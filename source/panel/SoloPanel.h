#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

#include "engine/Controller.h"
#include "state/DeferredUpdate.h"
#include "gui/Dragger.h"
#include "gui/UIBase.h"

namespace kwpanel
{
/**
    While a solo is on, dims the part of the spectrum the solo does not let through, around the soloed band's
    handle (its side handle for a side-chain solo). It also keeps solos tied to the selection: when the selection
    leaves a band, that band's "solo" and "side_solo" are switched off, and when the layer goes (the editor
    closes) every band's are.

    Threads: parameterChanged on whichever thread changed the selection (atomics and a deferred request only);
    everything else on the message thread.
*/
class SoloPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** The band handles, one per band; null where a band has none. They must sit at this layer's origin (both
        cover the curve area) and outlive the layer. */
    using Handles = std::array<const kwgui::Dragger*, 8>;

    /** Follows the selection from its current value on. Message thread. */
    SoloPanel (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
               kwgui::UIBase& uiBase, kwp::Controller<double>& controller, const Handles& mainHandles,
               const Handles& sideHandles);
    /** Switches every band's solo and side solo off, each in its own gesture. Message thread. */
    ~SoloPanel() override;

    void paint (juce::Graphics& g) override;

    /** The display frame's step: the layer shows exactly while the engine's solo is on. Message thread. */
    void updateFrame();

    /** The band the layer follows. Any thread. */
    size_t getSelectedBandIdx() const noexcept { return selectedBandIdx.load(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Writes 0 to "solo" and "side_solo" of every band the selection left since the last call. Message thread. */
    void switchOffLeftBands();
    /** Writes 0 to one parameter in a gesture of its own, whatever its value. Message thread. */
    void switchOff (const std::string& parameterID);

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    kwp::Controller<double>& controllerRef;
    const Handles mainHandles, sideHandles;

    // Message thread: the dimmed region as last computed, kept while the handle and the Q stay put.
    float regionCentre{0.0f}, bandwidthRatio{0.0f};
    double regionQ{0.0};

    // Any thread: the band followed, and one bit per band that the selection left and whose solos wait for
    // switching off.
    std::atomic<size_t> selectedBandIdx{0};
    std::atomic<unsigned> bandsLeft{0};
    kwstate::DeferredUpdate switchOffUpdate{[this] { switchOffLeftBands(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloPanel)
};
} // namespace kwpanel
