#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "state/DeferredUpdate.h"
#include "gui/ImageToggleButton.h"
#include "gui/UIBase.h"

/** One band's button in the band selector row: the band's number picture (its variant follows the band's
    "bypass"), the icon of its filter type on top and, on the selected band, a wheat frame. Any press selects
    the band; a double-click also toggles its bypass. Bound to its band for life. Message thread; the filter
    type callback may run on any thread. */
class BandButton final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    BandButton (size_t band, juce::AudioProcessorValueTreeState& parameters,
                juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base);
    ~BandButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** The number picture, whose toggle state is the band's "bypass". */
    kwgui::ImageToggleButton& getButton() { return button; }

    /** Inset of the type icon on each side: larger for a bypassed band, whose icon is the smaller grey one. */
    static constexpr int kBypassedIconInset = 7;
    static constexpr int kActiveIconInset = 6;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Message thread.
    juce::AudioProcessorValueTreeState& parametersRef;
    kwgui::ImageToggleButton button;
    std::unique_ptr<juce::Drawable> peakIcon, peakWhiteIcon, lowShelfIcon, lowShelfWhiteIcon, highShelfIcon,
        highShelfWhiteIcon, highPassIcon, highPassWhiteIcon, lowPassIcon, lowPassWhiteIcon;
    juce::RangedAudioParameter* fTypeParameter;
    juce::RangedAudioParameter* selectedBandParameter;
    int bandIdx;
    kwstate::DeferredUpdate update{[this] { repaint(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandButton)
};
