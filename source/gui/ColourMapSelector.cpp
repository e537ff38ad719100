/*
 * Shows a combo box on the left and a strip of colour bands on the right. Choosing an item
 * triggers a repaint, and paint looks the selection up in the table of colour maps. Sizes derive
 * from the component width and the shared font size.
 */
#include "gui/ColourMapSelector.h"

#include "parameters/SharedTables.h"

namespace kwgui
{
namespace
{
// With a font size of 16 the box is 2.1875 * 16 = 35 high.
constexpr float kBoxHeightPerFontSize = 1.25f * 1.75f;
constexpr float kStripInsetPerFontSize = 0.375f;
constexpr juce::uint8 kStripBackgroundAlpha = 0xdf;
} // namespace

ColourMapSelector::ColourMapSelector (UIBase& base)
    : uiBase (base), box (kwstate::colourMapIdx::choices, base, multilingual::kNoTooltip)
{
    addAndMakeVisible (box);
    box.getBox().addListener (this);
}

ColourMapSelector::~ColourMapSelector()
{
    box.getBox().removeListener (this);
}

float ColourMapSelector::boxHeight() const
{
    return kBoxHeightPerFontSize * uiBase.fontSize;
}

int ColourMapSelector::getSelectedMapIndex()
{
    const auto index = box.getBox().getSelectedId() - 1;
    // No selection is id 0 and so becomes -1; the upper bound keeps the index inside the table.
    return index >= 0 && index < static_cast<int> (kColourMaps.size()) ? index : -1;
}

juce::Rectangle<float> ColourMapSelector::getStripArea() const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = boxHeight();
    auto area = getLocalBounds().toFloat().withSizeKeepingCentre (width, height);
    // Cuts off the box plus a gap of one font size. At width 400, proportion 0.5 and font size 16
    // that is 216, leaving 184 for the strip; jmin stops the cut at the full width.
    area.removeFromLeft (juce::jmin (width, boxWidthProportion * width + uiBase.fontSize));
    return area;
}

void ColourMapSelector::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = boxHeight();
    // Uses the same height and vertical centring as getStripArea, so box and strip line up.
    box.setBounds (juce::Rectangle<float> (0.0f, (static_cast<float> (getHeight()) - height) * 0.5f,
                                           juce::jmin (width, boxWidthProportion * width), height)
                       .toNearestInt());
}

void ColourMapSelector::paint (juce::Graphics& g)
{
    auto strip = getStripArea();
    g.setColour (uiBase.colours[0].withAlpha (kStripBackgroundAlpha));
    g.fillRect (strip);

    const auto mapIndex = getSelectedMapIndex();
    if (mapIndex < 0)
        return;
    const auto& map = kColourMaps[static_cast<size_t> (mapIndex)];
    if (map.empty())
        return;

    const auto inset = kStripInsetPerFontSize * uiBase.fontSize;
    // The inset is shared by opposite sides: font size 16 gives 6 in total, or 3 at each edge.
    strip = strip.withSizeKeepingCentre (strip.getWidth() - inset, strip.getHeight() - inset);
    const auto step = strip.getWidth() / static_cast<float> (map.size());
    for (const auto& colour : map)
    {
        g.setColour (colour);
        // Each band is cut from what remains, and jmin keeps rounding from pushing the last one
        // past the end.
        g.fillRect (strip.removeFromLeft (juce::jmin (strip.getWidth(), step)));
    }
}

void ColourMapSelector::comboBoxChanged (juce::ComboBox*)
{
    repaint();
}
} // namespace kwgui
