/*
 * Draws the compact box as text alone and its menu as centred text rows over a stretched image.
 * Typeface, image and menu colour are set once at construction, while getHighlightColour is asked
 * at each drawing, so a new mode or index shows at the next repaint. drawItem and drawBackground
 * do the work behind the framework's callbacks; their last argument lets a derived look hide
 * inactive items or cover only part of the menu.
 */
#include "gui/CompactComboboxLookAndFeel.h"

#include <BinaryData.h>

#include "gui/CJKFallbackFont.h"
#include "gui/EmbeddedFonts.h"
#include "gui/PopupMenuParent.h"

namespace kwgui
{
namespace
{
constexpr float kPopupBackgroundAlpha = 0.8f;
constexpr float kPopupOpacity = 0.97f;
// Alphas are bytes out of 255: idle items are about half opaque, disabled ones about an eighth.
constexpr juce::uint8 kIdleItemAlpha = 128;
constexpr juce::uint8 kDisabledItemAlpha = 32;
constexpr float kItemFontPerHeight = 0.35f;
constexpr float kBorderPerFontSize = 0.125f;
constexpr int kTextShiftLeft = 4;
} // namespace

CompactComboboxLookAndFeel::CompactComboboxLookAndFeel (UIBase& base) : uiBase (base)
{
    applyMenuLook();
}

CompactComboboxLookAndFeel::~CompactComboboxLookAndFeel() = default;

void CompactComboboxLookAndFeel::applyMenuLook()
{
    // Taken once: a later colour change restyles the box's text, not an already built menu colour.
    setColour (juce::PopupMenu::backgroundColourId, uiBase.colours[1].withAlpha (kPopupBackgroundAlpha));
    setDefaultSansSerifTypeface (getNunitoTypeface());
    // The image cache shares one decoded copy among the looks that ask for the same data while it
    // stays cached.
    popupBackground =
        juce::ImageCache::getFromMemory (BinaryData::popup_background_png, BinaryData::popup_background_pngSize);
}

juce::Colour CompactComboboxLookAndFeel::getHighlightColour() const
{
    switch (colourMode)
    {
    case 1:
        return uiBase.getColourMap2Colour (0);
    case 2:
        return juce::Colours::lightgrey;
    // Mode 0 and any unlisted mode land here; colourIdx matters in this case only.
    default:
        return uiBase.getColourMap1Colour (colourIdx.load());
    }
}

void CompactComboboxLookAndFeel::drawBackground (juce::Graphics& g, int width, int height, float heightProportion)
{
    // Confines the opacity to the image, so that drawing done later with the same context is not
    // affected.
    juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (kPopupOpacity);
    // The image is squeezed rather than cropped: a proportion of 0.5 in a menu 200 pixels high
    // fits the whole picture into the top 100.
    if (popupBackground.isValid())
        g.drawImage (popupBackground,
                     juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width),
                                             static_cast<float> (height) * heightProportion),
                     juce::RectanglePlacement::stretchToFit);
}

void CompactComboboxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawBackground (g, width, height, 1.0f);
}

void CompactComboboxLookAndFeel::drawItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isActive,
                                           bool isHighlighted, bool isTicked, const juce::String& text,
                                           const juce::Drawable* icon, bool hideInactive)
{
    // Only the drawing is skipped; the row keeps the space the menu gave it.
    if (hideInactive && !isActive)
        return;

    const auto textColour = uiBase.colours[0];
    // An inactive item keeps its faint colour even when it is ticked or under the mouse.
    if (isActive && (isHighlighted || isTicked))
        g.setColour (getHighlightColour());
    else
        g.setColour (textColour.withAlpha (isActive ? kIdleItemAlpha : kDisabledItemAlpha));

    // The share of the row height is a fallback for a font size of zero: a row 20 pixels high then
    // gets 7-pixel text.
    const auto height = uiBase.fontSize > 0.0f ? static_cast<float> (itemFontHeight)
                                               : kItemFontPerHeight * static_cast<float> (area.getHeight());
    g.setFont (withCJKFallback (getNunitoFont (height), text));
    g.drawText (text, area, juce::Justification::centred, true);

    if (icon != nullptr)
    {
        const auto w = area.getWidth();
        const auto h = area.getHeight();
        // The side follows the row height, in whole pixels: a row of 50 by 20 gives a 16-pixel
        // square, 5 pixels in and 2 down. A smaller icon is centred there without being enlarged.
        const auto side = 8 * h / 10;
        const juce::Rectangle<float> square (static_cast<float> (area.getX() + w / 10),
                                             static_cast<float> (area.getY() + h / 10), static_cast<float> (side),
                                             static_cast<float> (side));
        icon->drawWithin (g, square, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
}

// Separators, submenu arrows, shortcut texts and item colours are ignored, so every entry is drawn
// as a plain row.
void CompactComboboxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                                    bool isActive, bool isHighlighted, bool isTicked, bool,
                                                    const juce::String& text, const juce::String&,
                                                    const juce::Drawable* icon, const juce::Colour*)
{
    drawItem (g, area, isActive, isHighlighted, isTicked, text, icon, false);
}

void CompactComboboxLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int, int& idealWidth,
                                                            int& idealHeight)
{
    // The text plays no part in the size; one too long for its row is shortened with an ellipsis
    // by drawItem.
    idealWidth = static_cast<int> (itemWidth);
    idealHeight = itemHeight;
}

int CompactComboboxLookAndFeel::getMenuWindowFlags()
{
    // Replaces the flag of the base look, which asks for a drop shadow.
    return juce::ComponentPeer::windowAppearsOnTaskbar;
}

void CompactComboboxLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // The framework makes a menu opaque, filled white under the background, wherever the window system cannot
    // blend windows, and it decides that for menus inside the editor too. There the editor is painted beneath
    // the menu, so the rows the background leaves out stay see-through as on a blending desktop.
    if (window.getParentComponent() != nullptr)
        window.setOpaque (false);
}

int CompactComboboxLookAndFeel::getPopupMenuBorderSize()
{
    // A font size of 16 gives a border of 2 pixels.
    return juce::roundToInt (uiBase.fontSize * kBorderPerFontSize);
}

// Left empty so that no frame or arrow appears; the visible text comes from drawLabel.
void CompactComboboxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

void CompactComboboxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label keeps the box's full width, so centred text sits 4 pixels left of the box's
    // centre.
    label.setBounds (-kTextShiftLeft, 0, box.getWidth(), box.getHeight());
}

juce::PopupMenu::Options CompactComboboxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                                                     juce::Label& label)
{
    // Each call returns an altered copy, so popupOptions itself stays unchanged for the next
    // opening.
    return popupOptions.withParentComponent (findPopupMenuParent (box))
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

void CompactComboboxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto text = label.getText();
    // The box's text takes the highlight colour whether or not the box is enabled.
    g.setColour (getHighlightColour());
    g.setFont (withCJKFallback (getNunitoFont (fontHeight), text));
    g.drawText (text, label.getLocalBounds(), label.getJustificationType(), true);
}
} // namespace kwgui
