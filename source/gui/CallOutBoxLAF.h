#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"

namespace kwgui
{
/** Look of the colour picker's call-out box: a plain rounded panel in the background colour, without arrow,
    border or outline. Message thread. */
class CallOutBoxLAF final : public juce::LookAndFeel_V4
{
public:
    explicit CallOutBoxLAF (UIBase& base);
    ~CallOutBoxLAF() override;

    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox& box) override;
    float getCallOutBoxCornerSize (const juce::CallOutBox& box) override;

private:
    UIBase& uiBase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallOutBoxLAF)
};
} // namespace kwgui
