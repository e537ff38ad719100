#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "PluginProcessor.h"
#include "gui/UIBase.h"
#include "panel/ButtonPopUpBackground.h"

namespace kwpanel
{
/**
    One band's pop-up frame (296 x 106): placed above or below the band's handle with hysteresis, kept inside its
    parent's width, and faded in over 100 ms when shown. Holds the content. Message thread.
*/
class ButtonPopUp final : public juce::Component
{
public:
    static constexpr int kWidth = 296, kHeight = 106;

    ButtonPopUp (PluginProcessor& processor, size_t bandIdx, juce::AudioProcessorValueTreeState& parameters,
                 juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& uiBase);
    ~ButtonPopUp() override;

    /** Places the pop-up next to `handle` (a handle button of the band, whose parent is the band's dragger):
        above or below it by the band's type and the handle's height, centred on it but inside the parent's width,
        and brings its note name up to date. Does nothing without parents; moves nothing when the place is
        unchanged. */
    void updateBounds (const juce::Component& handle);

    /** Shows the note name of the band's current frequency, unless it shows that frequency's name already: at the
        display's edges the place stops changing while the frequency still does. Message thread. */
    void refreshNoteName();

    void visibilityChanged() override;
    void resized() override;

    ButtonPopUpBackground& getContent() { return background; }
    juce::Rectangle<int> getLastBounds() const { return lastBounds; }
    float getVerticalSide() const { return verticalSide; }

private:
    // Message thread.
    const size_t bandIdx;
    juce::AudioProcessorValueTreeState& parametersRef;
    kwgui::UIBase& uiBase;
    std::atomic<float>* fTypeValue;
    std::atomic<float>* freqValue;
    float verticalSide{-1.0f};
    juce::Rectangle<int> lastBounds;
    float shownFreq{-1.0f}; // the frequency whose note name is shown (none yet)
    ButtonPopUpBackground background;
    // The fade-in belongs to the pop-up, so it ends with it.
    juce::ComponentAnimator fadeAnimator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonPopUp)
};
} // namespace kwpanel
