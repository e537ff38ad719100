/*
 * Paints the call-out as one filled rounded panel, taking colour and font size from the shared
 * UIBase at each draw, so changes there show at the next repaint.
 */
#include "gui/CallOutBoxLAF.h"

namespace kwgui
{
namespace
{
// Corner radius as a share of the font size: 16 gives 8.
constexpr float kCornerPerFontSize = 0.5f;
}

CallOutBoxLAF::CallOutBoxLAF (UIBase& base) : uiBase (base) {}

CallOutBoxLAF::~CallOutBoxLAF() = default;

void CallOutBoxLAF::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path&,
                                              juce::Image&)
{
    g.setColour (uiBase.colours[1]);
    g.fillRoundedRectangle (box.getLocalBounds().toFloat(), kCornerPerFontSize * uiBase.fontSize);
}

int CallOutBoxLAF::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}

float CallOutBoxLAF::getCallOutBoxCornerSize (const juce::CallOutBox&)
{
    return 0.0f;
}
} // namespace kwgui
