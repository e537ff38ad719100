/*
 * Hosts a colour picker whose inner gaps are fixed from the font size at construction, while its
 * inset is worked out again at each layout.
 */
#include "gui/SelectorBox.h"

namespace kwgui
{
namespace
{
constexpr float kEdgeGapPerFontSize = 0.5f;
constexpr float kSpaceGapPerFontSize = 0.33f;
constexpr float kInsetPerFontSize = 0.25f;
} // namespace

SelectorBox::SelectorBox (UIBase& base)
    : selector (juce::ColourSelector::showColourspace, juce::roundToInt (kEdgeGapPerFontSize * base.fontSize),
                juce::roundToInt (kSpaceGapPerFontSize * base.fontSize)),
      uiBase (base)
{
    selector.setColour (juce::ColourSelector::backgroundColourId, uiBase.colours[1]);
    addAndMakeVisible (selector);
}

SelectorBox::~SelectorBox()
{
    setLookAndFeel (nullptr);
}

void SelectorBox::resized()
{
    // A font size of 20 gives an inset of 5 on each side.
    const auto inset = kInsetPerFontSize * uiBase.fontSize;
    selector.setBounds (getLocalBounds().toFloat().reduced (inset).toNearestInt());
}
} // namespace kwgui
