#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ButtonCusAttachment.h"
#include "state/DeferredUpdate.h"
#include "gui/UIBase.h"
#include "panel/BandButton.h"

/** The row of eight band buttons under the display (370 × 25 at the design size): a press selects a band, a
    double-click toggles its bypass, and the selected band is framed. The row repaints itself when the
    selection changes. Message thread; the selection callback may run on any thread. */
class BandButtonPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    BandButtonPanel (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
                     kwgui::UIBase& base);
    ~BandButtonPanel() override;

    void resized() override;

    BandButton& getBandButton (size_t band) { return *bandButtons[(int)band]; }

    /** Width of one band button and the step from one to the next. */
    static constexpr int kButtonWidth = 40;
    static constexpr int kButtonStep = 47;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Message thread.
    juce::AudioProcessorValueTreeState& parametersNARef;
    juce::OwnedArray<BandButton> bandButtons;
    juce::OwnedArray<kwgui::ButtonAttachment> bypassAttachments;
    kwstate::DeferredUpdate update{[this] { repaint(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandButtonPanel)
};
