#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/SvgToggleButton.h"
#include "gui/UIBase.h"

namespace kwpanel
{
/** A close button that resets a band (or every band of the handle layer's lasso group when the band is in it)
    by switching its NA "active" off; the processor's band rules (kwp::BandRules) do the rest. Message thread. */
class ResetComponent final : public juce::Component
{
public:
    /** `parameters` is the host tree the band belongs to; only the NA tree is written. */
    ResetComponent (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
                    kwgui::UIBase& base);
    ~ResetComponent() override;

    void resized() override;

    /** Switches "active" off, one gesture per band, in ascending band order. */
    void resetBands();

    // Message thread: the band the button acts on.
    size_t bandIdx{0};

private:
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    kwgui::SvgToggleButton resetButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetComponent)
};
} // namespace kwpanel
