#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Look of the preset bar's combo box and its menu: a dark menu of fixed-size entries shown by their display
    names, the current preset in bold white, "Default" in orange, and the box showing only its text. Fixed
    colours and sizes apart from the two public settings. Message thread. */
class PresetBoxLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    PresetBoxLookAndFeel();
    ~PresetBoxLookAndFeel() override;

    /** The name an entry shows: the file name without its last extension of the text taken as a path relative
        to the working directory ("/a/Mix.old.preset" gives "Mix.old", "Live.2024" gives "Live"). */
    static juce::String getDisplayName (const juce::String& text);

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    static constexpr int kItemWidth = 150;
    static constexpr int kItemHeight = 25;
    static constexpr int kBorderSize = 5;
    static constexpr juce::uint32 kMenuBackground = 0xff2d2d2d;

    // Message thread: set by the owner before the menu or the box is drawn.
    juce::PopupMenu::Options popupOptions;
    float labelFontSize{22.0f};
    int popupWidth{100};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBoxLookAndFeel)
};
} // namespace kwgui
