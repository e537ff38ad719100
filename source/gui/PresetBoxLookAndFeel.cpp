/*
 * Draws the preset bar's box and its drop-down menu. Entries carry full paths or factory names as
 * their text, and getDisplayName shortens them only at drawing time, so the combo box keeps the
 * text that PresetBox passes on when it loads a preset. Rows and box choose their font for the
 * shortened name, with withCJKFallback applied to it. The options for a menu are put together from
 * the public fields when they are requested, so a changed popupWidth counts from the next request.
 */
#include "gui/PresetBoxLookAndFeel.h"

#include "gui/CJKFallbackFont.h"
#include "gui/EmbeddedFonts.h"
#include "gui/PopupMenuParent.h"

namespace kwgui
{
namespace
{
// Both entry heights must fit the 25-pixel rows that getIdealPopupMenuItemSize asks for.
constexpr float kPlainItemFontHeight = 18.0f;
constexpr float kStrongItemFontHeight = 20.0f;
constexpr float kHeaderFontHeight = 20.0f;
// Outline width of the emphasised entry, per unit of font height: the embedded typeface has no bold face.
constexpr float kBoldStrokePerHeight = 0.035f;

/** Draws one line of text centred in area, cut with an ellipsis when too long; `bold` thickens the glyphs. */
void drawItemText (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                   const juce::Rectangle<int>& area, juce::Justification justification, bool bold)
{
    if (!bold)
    {
        g.setFont (font);
        g.drawText (text, area, justification, true);
        return;
    }

    // Stroking needs the glyphs as a path, so the line is laid out at the origin, cut to the
    // width, and only then moved into the area.
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, static_cast<float> (area.getWidth()), true);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), static_cast<float> (area.getX()), static_cast<float> (area.getY()),
                          static_cast<float> (area.getWidth()), static_cast<float> (area.getHeight()), justification);
    juce::Path outline;
    glyphs.createPath (outline);
    g.fillPath (outline);
    // The stroke is centred on the outline, so half of it widens the glyph: at font height 20 it
    // is 0.7 wide and adds 0.35 on each side.
    g.strokePath (outline, juce::PathStrokeType (kBoldStrokePerHeight * font.getHeight()));
}
} // namespace

PresetBoxLookAndFeel::PresetBoxLookAndFeel() = default;
PresetBoxLookAndFeel::~PresetBoxLookAndFeel() = default;

juce::String PresetBoxLookAndFeel::getDisplayName (const juce::String& text)
{
    // An empty text would name the working directory itself.
    if (text.isEmpty())
        return {};
    // getChildFile takes an absolute path as it stands, so full preset paths and bare factory
    // names can share this call. The file need not exist.
    return juce::File::getCurrentWorkingDirectory().getChildFile (text).getFileNameWithoutExtension();
}

void PresetBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<int> area (0, 0, width, height);
    g.setColour (juce::Colour (kMenuBackground));
    g.fillRect (area);
    g.setColour (juce::Colours::black);
    g.drawRect (area, 1);
}

void PresetBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String&, const juce::Drawable*,
                                              const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (juce::Colours::lightgrey);
        // Separators get the same height as entries, so in a 25-pixel row the line lies 12 pixels
        // below the top.
        g.drawRect (area.getX(), area.getY() + area.getHeight() / 2, area.getWidth(), 1, 1);
        return;
    }

    // An inactive entry stays plain even under the mouse.
    const bool isStrong = (isTicked || isHighlighted) && isActive;
    auto colour = isStrong ? juce::Colours::white : juce::Colours::lightgrey;
    // The raw text is compared, so a user file listed by its full path does not turn orange even
    // if it is shown as "Default". A ticked "Default" stays orange but bold, and turns white only
    // while highlighted.
    if (isActive && text.equalsIgnoreCase ("Default"))
        colour = isHighlighted ? juce::Colours::white : juce::Colours::orange;
    g.setColour (colour);

    const auto name = getDisplayName (text);
    const auto font = withCJKFallback (getNunitoFont (isStrong ? kStrongItemFontHeight : kPlainItemFontHeight), name);
    drawItemText (g, name, font, area, juce::Justification::centred, isStrong);

    if (hasSubMenu)
    {
        // The arrow gets a square at the right end: in a row 280 wide and 25 high it starts 255
        // from the left edge.
        const auto side = juce::jmin (area.getWidth(), area.getHeight());
        drawItemText (g, ">", font, {area.getRight() - side, area.getY(), side, area.getHeight()},
                      juce::Justification::centredLeft, isStrong);
    }
}

void PresetBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       const juce::String& sectionName)
{
    g.setColour (juce::Colours::white);
    g.setFont (getNunitoFont (kHeaderFontHeight));
    g.drawText (sectionName, area, juce::Justification::centred, true);
}

// The text is ignored, so a long name never widens the menu; drawing cuts it with an ellipsis
// instead. The minimum width from the menu options can still make rows wider than kItemWidth.
void PresetBoxLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int, int& idealWidth,
                                                      int& idealHeight)
{
    idealWidth = kItemWidth;
    idealHeight = kItemHeight;
}

int PresetBoxLookAndFeel::getPopupMenuBorderSize()
{
    return kBorderSize;
}

// Left empty so that the base class's background, outline and arrow are not painted.
void PresetBoxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

void PresetBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // With no arrow drawn, the label can take the whole box, which also centres the text on it.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setJustificationType (juce::Justification::centred);
}

juce::PopupMenu::Options PresetBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Each call returns a changed copy, so popupOptions itself stays as the owner set it. A single
    // column makes a long list scroll instead of spreading sideways. The standard height has no
    // effect on entry size, because getIdealPopupMenuItemSize ignores it.
    return popupOptions.withParentComponent (findPopupMenuParent (box))
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (popupWidth)
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

// Uses labelFontSize rather than the label's own font, and paints no label background or outline.
void PresetBoxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto name = getDisplayName (label.getText());
    g.setColour (juce::Colours::white);
    g.setFont (withCJKFallback (getNunitoFont (labelFontSize), name));
    g.drawText (name, label.getLocalBounds(), label.getJustificationType(), true);
}
} // namespace kwgui
