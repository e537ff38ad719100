#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "gui/UIBase.h"

namespace kwgui
{
/** Look of the compact combo box: only its text, in a highlight colour from the shared colour maps,
    and a pop-up menu of fixed-size items over an embedded background image. Message thread. */
class CompactComboboxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit CompactComboboxLookAndFeel (UIBase& base);
    ~CompactComboboxLookAndFeel() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getMenuWindowFlags() override;
    void preparePopupMenuWindow (juce::Component& window) override;
    int getPopupMenuBorderSize() override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** Source of the highlight colour: 0 the box's entry of the first colour map, 1 the first entry of
        the second colour map, 2 light grey. Read at the next drawing. */
    void setColourMode (int mode) { colourMode = mode; }
    /** Ideal menu item width in pixels, read when the menu next opens. */
    void setItemWidth (float width) { itemWidth = width; }
    /** Ideal menu item height in pixels, read when the menu next opens. */
    void setItemHeight (int height) { itemHeight = height; }
    /** Position in the first colour map (taken modulo its length) used by colour mode 0. */
    void setColourIdx (size_t idx) { colourIdx.store (idx); }

    /** The colour of the box's text and of highlighted or ticked items, looked up now. */
    juce::Colour getHighlightColour() const;

protected:
    /** Draws one item's text and icon; inactive items of `hideInactive` looks are skipped. */
    void drawItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isActive, bool isHighlighted,
                   bool isTicked, const juce::String& text, const juce::Drawable* icon, bool hideInactive);
    /** Fills the top `heightProportion` of the menu with the background image. */
    void drawBackground (juce::Graphics& g, int width, int height, float heightProportion);
    /** Pop-up background colour, typeface and background image, applied at construction. */
    void applyMenuLook();

    // Message thread, apart from colourIdx, which any thread may store.
    juce::PopupMenu::Options popupOptions;
    UIBase& uiBase;
    std::atomic<size_t> colourIdx{0};
    juce::Image popupBackground;
    int colourMode{0};
    float fontHeight{18.0f};
    float itemWidth{50.0f};
    int itemHeight{20};
    int itemFontHeight{20};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactComboboxLookAndFeel)
};
} // namespace kwgui
