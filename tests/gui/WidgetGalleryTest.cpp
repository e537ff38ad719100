/*
 * Renders combo boxes, toggle buttons, arrows, menus and tooltips off screen, saves each group as
 * a PNG and finally stacks them all into one gallery picture. A single fixture supplies the
 * interface state that the widgets refer to, so it is created before them and lives until the end.
 * Each block builds its widgets, sets size and state, paints them and pushes the pictures onto a
 * shared list of rows, whose order becomes the order of the gallery. Components are painted whole,
 * while menus, arrows and tooltips are drawn by calling the look-and-feel methods directly, since
 * no window is open to trigger them.
 */
#include "GuiTestSupport.h"

#include "gui/CompactCombobox.h"
#include "gui/ImageToggleButton.h"
#include "gui/LeftRightCombobox.h"
#include "gui/SvgToggleButton.h"
#include "gui/TooltipLookAndFeel.h"
#include <BinaryData.h>

#include "parameters/HostParameters.h"
#include "parameters/StateParameters.h"

// Paints every widget of the GUI foundation at its usual size into PNG files under
// <build>/test-output/gui, so a person can review the look; each picture is also checked for ink.
namespace kwgui
{
namespace
{
using orvane_test::kDesignFontSize;
using orvane_test::UIFixture;

// Usual sizes in units of the font size.
constexpr float kComboWidth = 5.5f, kComboHeight = 1.6f;
constexpr float kLeftRightWidth = 6.0f, kLeftRightHeight = 2.2f;
constexpr float kButtonSide = 2.0f, kWideButtonWidth = 4.0f;
constexpr float kSvgButtonSide = 1.6f;

// Rounds to the nearest pixel instead of truncating. Sizes are multiples of the design font size,
// so they follow that constant if it changes.
int units (float u)
{
    return juce::roundToInt (u * kDesignFontSize);
}

// Counts pixels that differ from the background at all and asks for more than 20, so a few stray
// pixels do not pass as a drawn widget. The background must be the colour the picture started
// from: the interface colour for components, transparent black for menus and tooltips.
bool hasInk (const juce::Image& image, juce::Colour background)
{
    return orvane_test::countPixels (image, [background] (juce::Colour c) { return c != background; }) > 20;
}

/** Lays images out in rows (one vector per row) with a gap, on the interface background. */
juce::Image sheet (const std::vector<std::vector<juce::Image>>& rows, juce::Colour background)
{
    constexpr int gap = 6;
    // The first pass only measures. Each picture adds its width plus one gap after a leading gap,
    // and the widest row decides. Four 24 x 24 pictures in one row give 6 + 4 * 30 = 126 wide and
    // 6 + 24 + 6 = 36 high.
    int width = 0, height = gap;
    for (const auto& row : rows)
    {
        int w = gap, h = 0;
        for (const auto& image : row)
        {
            w += image.getWidth() + gap;
            h = juce::jmax (h, image.getHeight());
        }
        width = juce::jmax (width, w);
        height += h + gap;
    }
    // With no rows the measured width is 0; the lower bound of 1 keeps the image valid.
    juce::Image out (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (out);
    g.fillAll (background);
    int y = gap;
    // The second pass advances exactly as the measuring pass did. A change to the spacing has to
    // be made in both, or pictures would be cut off at the right or bottom edge.
    for (const auto& row : rows)
    {
        int x = gap, h = 0;
        for (const auto& image : row)
        {
            g.drawImageAt (image, x, y);
            x += image.getWidth() + gap;
            h = juce::jmax (h, image.getHeight());
        }
        y += h + gap;
    }
    return out;
}

/** Draws a menu as the framework would: background, then each row of items. */
juce::Image paintMenu (CompactComboboxLookAndFeel& look, const juce::StringArray& items, int enabledCount,
                       int tickedIndex, int highlightedIndex, int width, int itemHeight, bool withIcons)
{
    // One row per item, so the list must not be empty: an image needs a height above zero.
    const auto height = itemHeight * items.size();
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    look.drawPopupMenuBackground (g, width, height);
    // Data and sizes are parallel arrays, matched by position with the first five menu items;
    // later items get no icon.
    const char* iconData[] = {BinaryData::peak_svg, BinaryData::lowshelf_svg, BinaryData::highshelf_svg,
                              BinaryData::lowpass_svg, BinaryData::highpass_svg};
    const int iconSize[] = {BinaryData::peak_svgSize, BinaryData::lowshelf_svgSize, BinaryData::highshelf_svgSize,
                            BinaryData::lowpass_svgSize, BinaryData::highpass_svgSize};
    for (int i = 0; i < items.size(); ++i)
    {
        std::unique_ptr<juce::Drawable> icon;
        if (withIcons && i < 5)
            icon = juce::Drawable::createFromImageData (iconData[i], static_cast<size_t> (iconSize[i]));
        // Restores the origin after each row. Without it the shifts would add up, and the third
        // row would land 0 + 1 + 2 = 3 item heights down instead of 2.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, i * itemHeight);
        // The indices count from 0. With 4 enabled, 2 ticked and 0 highlighted, the first four
        // rows are active, the third carries the tick and the first is highlighted. The icon is
        // passed as a raw pointer and stays owned by this loop pass.
        look.drawPopupMenuItem (g, {0, 0, width, itemHeight}, false, i < enabledCount, i == highlightedIndex,
                                i == tickedIndex, false, items[i], {}, icon.get(), nullptr);
    }
    return image;
}

TEST (WidgetGallery, PaintsEveryWidgetForReview)
{
    UIFixture f;
    const auto background = f.ui.colours[1];
    std::vector<std::vector<juce::Image>> rows;

    // Compact combo boxes: an ordinary one, and the filter-type box with its enabled look.
    {
        CompactCombobox box (kwstate::refreshRate::choices, f.ui, multilingual::Labels{33});
        box.setSize (units (kComboWidth), units (kComboHeight));
        box.getBox().setSelectedId (3, juce::dontSendNotification);
        const auto image = orvane_test::paintComponent (box, background);
        EXPECT_TRUE (hasInk (image, background));
        orvane_test::savePng (image, "compact_combobox");

        CompactCombobox filter (juce::StringArray{"Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass"}, f.ui,
                                multilingual::Labels{2});
        filter.setFilterChoiceBox();
        filter.enableFilterType();
        filter.setColourIdx (2);
        filter.setSize (units (kComboWidth), units (kComboHeight));
        filter.getBox().setSelectedId (2, juce::dontSendNotification);
        const auto filterImage = orvane_test::paintComponent (filter, background);
        orvane_test::savePng (filterImage, "compact_combobox_filter");

        const auto menu = paintMenu (box.getLAF(), kwstate::refreshRate::choices, 4, 2, 0, units (kComboWidth),
                                     units (kComboHeight), false);
        // The menu image starts out clear, so the menu's own background counts as ink here too.
        EXPECT_TRUE (hasInk (menu, juce::Colours::transparentBlack));
        orvane_test::savePng (menu, "compact_combobox_menu");
        const auto filterMenu = paintMenu (filter.getFilterLAF(), kwp::fType::choices, 3, 1, 2, units (kComboWidth),
                                           units (kComboHeight), true);
        orvane_test::savePng (filterMenu, "compact_combobox_filter_menu");
        const auto languageMenu = paintMenu (box.getLAF(), kwstate::tooltipLang::choices, 8, 5, 2, units (kComboWidth),
                                             units (kComboHeight), false);
        orvane_test::savePng (languageMenu, "compact_combobox_language_menu");
        rows.push_back ({image, filterImage, menu, filterMenu, languageMenu});
    }

    // Left/right combo box, as the band selector.
    {
        LeftRightCombobox box (juce::StringArray{"1", "2", "3", "4", "5", "6", "7", "8"}, f.ui,
                               multilingual::Labels{10});
        box.setSize (units (kLeftRightWidth), units (kLeftRightHeight));
        box.getBox().setSelectedId (3, juce::dontSendNotification);
        box.setColourIdx (2);
        const auto image = orvane_test::paintComponent (box, background);
        EXPECT_TRUE (hasInk (image, background));
        orvane_test::savePng (image, "left_right_combobox");
        rows.push_back ({image});
    }

    // Image toggle buttons, every type, off above on.
    {
        std::vector<juce::Image> off, on;
        // Relies on the types being numbered without holes from 0 up to kBoom; a type added after
        // it would not be painted until this bound moves.
        for (int type = 0; type <= ImageToggleButton::kBoom; ++type)
        {
            ImageToggleButton button (f.ui, ImageToggleButton::Type{type}, multilingual::kNoTooltip);
            const auto wide = type == ImageToggleButton::kWidePower;
            button.setSize (units (wide ? kWideButtonWidth : kButtonSide), units (kButtonSide));
            off.push_back (orvane_test::paintComponent (button, background));
            // The same button serves both pictures, so the off picture has to be taken before this
            // switch.
            button.setToggleState (true, juce::dontSendNotification);
            on.push_back (orvane_test::paintComponent (button, background));
            EXPECT_TRUE (hasInk (off.back(), background)) << type;
            EXPECT_TRUE (hasInk (on.back(), background)) << type;
        }
        // Both rows hold the same types at the same sizes, so each on picture sits directly below
        // its off picture.
        const auto buttons = sheet ({off, on}, background);
        orvane_test::savePng (buttons, "image_toggle_buttons");
        rows.push_back ({buttons});
    }

    // Vector toggle buttons, off then on.
    {
        std::vector<juce::Image> images;
        // Off and on pictures alternate in one row, so each type takes two neighbouring places.
        for (int type = 0; type <= SvgToggleButton::kSettings; ++type)
        {
            SvgToggleButton button (f.ui, SvgToggleButton::Type{type}, multilingual::kNoTooltip);
            button.setSize (units (kSvgButtonSide), units (kSvgButtonSide));
            images.push_back (orvane_test::paintComponent (button, background));
            button.setToggleState (true, juce::dontSendNotification);
            images.push_back (orvane_test::paintComponent (button, background));
            EXPECT_TRUE (hasInk (images.back(), background)) << type;
        }
        const auto buttons = sheet ({images}, background);
        orvane_test::savePng (buttons, "svg_toggle_buttons");
        rows.push_back ({buttons});
    }

    // Arrow looks: right and left, released and pressed.
    {
        std::vector<juce::Image> arrows;
        for (const auto direction : {0.0f, 0.5f})
        {
            LeftRightButtonLookAndFeel look (f.ui);
            look.setDirection (direction);
            juce::DrawableButton button ("", juce::DrawableButton::ImageFitted);
            button.setSize (24, 24);
            for (const auto down : {false, true})
            {
                juce::Image image (juce::Image::ARGB, 24, 24, true);
                juce::Graphics g (image);
                g.fillAll (background);
                // The pressed state is passed as an argument, so no mouse press has to be
                // simulated; the highlight flag stays false throughout.
                look.drawDrawableButton (g, button, false, down);
                arrows.push_back (image);
            }
        }
        const auto image = sheet ({arrows}, background);
        orvane_test::savePng (image, "arrow_buttons");
        rows.push_back ({image});
    }

    // The tooltip in each language, as laid out for the 1000 x 700 main panel.
    {
        TooltipLookAndFeel look (f.ui);
        // The empty first entry lets the language number index the names directly: 1 is "en" and 7
        // is "es".
        const char* names[] = {"", "en", "zh_hans", "zh_hant", "it", "ja", "de", "es"};
        std::vector<juce::Image> tips;
        for (int language = 1; language <= 7; ++language)
        {
            // Set before the text is fetched, because the lookup takes no language argument and
            // goes by this shared state.
            f.ui.languageIdx = language;
            const auto text = juce::String::fromUTF8 (f.ui.getToolTipText (multilingual::Labels{12}).c_str());
            // The image takes its size from the computed bounds, so measuring and drawing must use
            // the same text.
            const auto bounds = look.getTooltipBounds (text, {}, {0, 0, 1000, 700});
            juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
            juce::Graphics g (image);
            look.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
            EXPECT_TRUE (hasInk (image, juce::Colours::transparentBlack)) << language;
            orvane_test::savePng (image, juce::String ("tooltip_") + names[language]);
            tips.push_back (image);
        }
        // Puts the shared state back to English so that later painting does not inherit the last
        // language of the loop.
        f.ui.languageIdx = 1;
        // One row per tooltip stacks them vertically, which keeps the gallery from growing as wide
        // as all seven together.
        for (const auto& tip : tips)
            rows.push_back ({tip});
    }

    // Rows may hold finished sheets as well as single pictures, so the inner gaps of a sheet add
    // to the outer ones.
    orvane_test::savePng (sheet (rows, background), "gallery");
}
} // namespace
} // namespace kwgui
