#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ParameterAttachment.h"

namespace kwgui
{
/** Binds a slider to a parameter, as JUCE's slider attachment does (the parameter's range, snapping, text
    conversion and default on the slider; drags write inside one gesture), with two differences: parameter
    changes made on the audio thread are picked up on the message thread without a posted message (see
    ParameterAttachment), and a value set outside a drag (typed entry, code) is written as one complete
    gesture, so hosts record it like an edit. An identifier the tree does not hold leaves the slider unbound
    (asserted in debug builds). Message thread. */
class SliderAttachment final : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::Slider& slider);
    ~SliderAttachment() override;

    bool isBound() const { return attachment != nullptr; }

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void setValue (float plainValue);

    // Message thread.
    juce::Slider& slider;
    std::unique_ptr<ParameterAttachment> attachment;
    bool ignoreCallbacks{false};
    bool isDragging{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderAttachment)
};
} // namespace kwgui
