/*
 * Sizes and paints the editor's tooltip. JUCE asks getTooltipBounds for the box and later calls
 * drawTooltip with that box's size. Both build the text through getTipTextLayout, so measuring and
 * painting share one font, spacing and colour; changing only one of them could make text wrap
 * differently from the box made for it.
 */
#include "gui/TooltipLookAndFeel.h"

#include <BinaryData.h>

#include <cmath>

#include "gui/CJKFallbackFont.h"

namespace kwgui
{
namespace
{
constexpr float kMaxParentProportion = 0.4f;
constexpr float kMarginPerFontSize = 0.25f;
constexpr int kTextInset = 8;
} // namespace

// The image comes from JUCE's ImageCache, so instances made close together can share one decoded
// copy.
TooltipLookAndFeel::TooltipLookAndFeel (UIBase& base)
    : uiBase (base), backgroundImage (juce::ImageCache::getFromMemory (BinaryData::contol_panel_background_png,
                                                                       BinaryData::contol_panel_background_pngSize))
{
}

TooltipLookAndFeel::~TooltipLookAndFeel() = default;

juce::TextLayout TooltipLookAndFeel::getTipTextLayout (const juce::String& text, float maxWidth, float maxHeight) const
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.setLineSpacing (0.0f);
    // The embedded Latin fonts have no CJK glyphs; Chinese and Japanese tips need a typeface that has.
    attributed.append (text, withCJKFallback (juce::Font (tipFontHeight (uiBase.fontSize)), text), uiBase.colours[0]);

    juce::TextLayout layout;
    layout.createLayout (attributed, maxWidth, maxHeight);
    return layout;
}

// Rounding up keeps the box from being smaller than its text. At font size 16 the margin is 4, so
// a layout of 100.2 by 20 gives a box of 105 by 24.
juce::Rectangle<int> TooltipLookAndFeel::boxForLayout (float layoutWidth, float layoutHeight, float fontSize)
{
    const auto margin = fontSize * kMarginPerFontSize;
    return {0, 0, static_cast<int> (std::ceil (layoutWidth + margin)),
            static_cast<int> (std::ceil (layoutHeight + margin))};
}

// The mouse position is left unnamed because it plays no part. In a parent of 1000 by 600 the text
// may take up to 400 by 240 before the margin is added.
juce::Rectangle<int> TooltipLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int>,
                                                           juce::Rectangle<int> parentArea)
{
    const auto layout = getTipTextLayout (tipText, static_cast<float> (parentArea.getWidth()) * kMaxParentProportion,
                                          static_cast<float> (parentArea.getHeight()) * kMaxParentProportion);
    return boxForLayout (layout.getWidth(), layout.getHeight(), uiBase.fontSize);
}

void TooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height)),
                     juce::RectanglePlacement::stretchToFit);

    // The text is laid out again for the full box, which is at least as wide as the measured
    // layout.
    const auto layout = getTipTextLayout (text, static_cast<float> (width), static_cast<float> (height));
    // The inset rectangle only places the finished layout and does not wrap it again. The lower
    // limit of 0 matters for tiny boxes: a width of 10 would otherwise give 10 - 16 = -6.
    layout.draw (g, juce::Rectangle<float> (static_cast<float> (kTextInset), static_cast<float> (kTextInset),
                                            static_cast<float> (juce::jmax (width - 2 * kTextInset, 0)),
                                            static_cast<float> (juce::jmax (height - 2 * kTextInset, 0))));
}
} // namespace kwgui
