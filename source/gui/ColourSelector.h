#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "gui/CallOutBoxLAF.h"
#include "gui/SelectorBox.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** A colour swatch that opens a colour-space picker in a call-out box when pressed. Picking changes red,
    green and blue only: the swatch keeps its own opacity. The owner reads and writes `colour` and repaints
    after writing. Message thread. */
class ColourSelector final : public juce::Component, public juce::ChangeListener
{
public:
    /** `parent` is where the call-out opens (the settings page); it must outlive the swatch's call-outs. */
    ColourSelector (UIBase& base, juce::Component& parent);
    ~ColourSelector() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Opens the picker; returns its call-out box, owned by the framework. */
    juce::CallOutBox& openPicker();

    // Message thread: the chosen colour, opacity included.
    juce::Colour colour{juce::Colours::red};

    // Call-out content size in font units.
    float calloutWidthFactor{12.0f};
    float calloutHeightFactor{10.0f};

private:
    UIBase& uiBase;
    CallOutBoxLAF laf;
    juce::Component& calloutParent;

    // Message thread: the call-outs opened so far, closed with the swatch so none outlives its look or listener.
    struct OpenPicker
    {
        juce::Component::SafePointer<juce::CallOutBox> box;
        juce::Component::SafePointer<SelectorBox> content;
    };
    std::vector<OpenPicker> openPickers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelector)
};
} // namespace kwgui
