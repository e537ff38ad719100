/*
 * Checks a combo box wrapper together with its three look-and-feel objects: the general one, the
 * filter type one and the filter structure one. The tests build a box from a choice list and a
 * UIFixture, change the box, the wrapper or the shared `ui` settings, and then read back menu
 * items, geometry or painted pixels. Highlight colour and item font depend on `ui` values looked
 * up at the time of use, so tests change those between checks. Menu drawing is tested by calling
 * the look-and-feel directly on an image, without opening a menu.
 */
#include "GuiTestSupport.h"

#include "gui/CompactCombobox.h"
#include "parameters/SharedTables.h"

namespace kwgui
{
namespace
{
using multilingual::Labels;
using orvane_test::UIFixture;

// Returns one entry per item of the top-level menu, in menu order. An item with no custom
// component, or with one that offers no tooltip, gives an empty string, so positions still match
// the choices.
std::vector<juce::String> itemTooltips (juce::ComboBox& box)
{
    std::vector<juce::String> tips;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        auto* client = dynamic_cast<juce::TooltipClient*> (it.getItem().customComponent.get());
        tips.push_back (client != nullptr ? client->getTooltip() : juce::String());
    }
    return tips;
}

TEST (CompactCombobox, ItemsHaveChoiceIdsAndOptionalTooltips)
{
    UIFixture f;
    const juce::StringArray choices{"Serial", "Parallel"};
    // Labels are matched to choices by position, not by number: the second choice takes 60, not
    // 59. The four entries beyond the two choices go unused.
    const std::vector<Labels> six{Labels{58}, Labels{60}, Labels{59}, Labels{61}, Labels{62}, Labels{63}};

    CompactCombobox withTips (choices, f.ui, Labels{45}, six);
    ASSERT_EQ (withTips.getBox().getNumItems(), 2);
    EXPECT_EQ (withTips.getBox().getItemId (0), 1);
    EXPECT_EQ (withTips.getBox().getItemId (1), 2);
    EXPECT_EQ (withTips.getBox().getItemText (1), "Parallel");
    EXPECT_EQ (itemTooltips (withTips.getBox()),
               (std::vector<juce::String>{f.ui.getToolTipText (Labels{58}), f.ui.getToolTipText (Labels{60})}));
    EXPECT_EQ (withTips.getTooltip(), "Select filter structure.");

    CompactCombobox plain (choices, f.ui, multilingual::kNoTooltip);
    EXPECT_EQ (plain.getBox().getNumItems(), 2);
    EXPECT_EQ (itemTooltips (plain.getBox()), (std::vector<juce::String>{"", ""}));
    EXPECT_TRUE (plain.getTooltip().isEmpty());

    // A label list shorter than the choices is ignored, not an error.
    CompactCombobox shortList (juce::StringArray{"a", "b", "c"}, f.ui, Labels{2}, {Labels{0}});
    // One label for three choices gives no tooltips at all, not even for the first item.
    EXPECT_EQ (itemTooltips (shortList.getBox()), (std::vector<juce::String>{"", "", ""}));

    // A fresh box selects nothing and shows no text.
    EXPECT_EQ (plain.getBox().getSelectedId(), 0);
    EXPECT_TRUE (plain.getBox().getText().isEmpty());
}

TEST (CompactCombobox, ChoiceIndexOfABoundParameterSelectsItemIndexPlusOne)
{
    UIFixture f;
    CompactCombobox box (kwstate::refreshRate::choices, f.ui, multilingual::kNoTooltip);
    // Declared after the box so that it is destroyed first and can detach from a box that still
    // exists.
    juce::AudioProcessorValueTreeState::ComboBoxAttachment attachment (f.tree, "refresh_rate", box.getBox());
    // The parameter starts at choice index 2, so attaching selects id 3.
    EXPECT_EQ (box.getBox().getSelectedId(), 2 + 1);
    EXPECT_EQ (box.getBox().getText(), "60 Hz");

    // The synchronous notification makes the attachment write the parameter before the next line
    // reads it: id 5 becomes index 4.
    box.getBox().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (f.tree.getRawParameterValue ("refresh_rate")->load(), 4.0f);
}

TEST (CompactCombobox, OnlyTheWrapperTakesTheMouseAndAPressOpensTheMenu)
{
    UIFixture f;
    CompactCombobox box (juce::StringArray{"A", "B"}, f.ui, multilingual::kNoTooltip);
    box.setBounds (0, 0, 80, 24);
    // A hidden component is skipped by getComponentAt, so the hit test below needs this.
    box.setVisible (true);
    EXPECT_EQ (box.getBox().getBounds(), juce::Rectangle<int> (0, 0, 80, 24));
    // The inner box covers the whole wrapper, yet the hit test must return the wrapper, whose
    // mouse handlers decide whether the menu opens.
    EXPECT_EQ (box.getComponentAt (40, 12), &box) << "clicks must land on the wrapper";

    box.getBox().setEnabled (false);
    // Press and release are both sent, so a menu opening on either one would be noticed.
    box.mouseDown (orvane_test::mouseEventAt (box, {40.0f, 12.0f}));
    box.mouseUp (orvane_test::mouseEventAt (box, {40.0f, 12.0f}));
    EXPECT_FALSE (box.getBox().isPopupActive()) << "a disabled box keeps its menu closed";

    box.getBox().setEnabled (true);
    box.mouseDown (orvane_test::mouseEventAt (box, {40.0f, 12.0f}));
    EXPECT_TRUE (box.getBox().isPopupActive());
    // Closes the menu before the box it belongs to goes out of scope.
    box.getBox().hidePopup();
}

TEST (CompactCombobox, HighlightColourFollowsModeMapsAndIndex)
{
    UIFixture f;
    CompactCombobox box (juce::StringArray{"A"}, f.ui, multilingual::kNoTooltip);
    auto& laf = box.getLAF();

    f.ui.colourMap1Idx = 0; // 10 colours
    // The index wraps around the map's size: 12 modulo 10 is 2. One call on the wrapper reaches
    // all three look-and-feels.
    box.setColourIdx (12);
    EXPECT_EQ (laf.getHighlightColour(), kColourMaps[0][2]);
    EXPECT_EQ (box.getFilterLAF().getHighlightColour(), kColourMaps[0][2]);
    EXPECT_EQ (box.getFilterStructureLAF().getHighlightColour(), kColourMaps[0][2]);

    // Mode 1 takes the colour from the second map setting, and mode 2 is a fixed light grey. An
    // unknown mode such as 7 falls back to the first map, as mode 0 does. The map is changed after
    // the mode here, so the colour must be looked up on each request.
    laf.setColourMode (1);
    f.ui.colourMap2Idx = 4;
    EXPECT_EQ (laf.getHighlightColour(), juce::Colour (0xFF003FFF));
    laf.setColourMode (2);
    EXPECT_EQ (laf.getHighlightColour(), juce::Colour (0xFFD3D3D3));
    laf.setColourMode (7);
    EXPECT_EQ (laf.getHighlightColour(), kColourMaps[0][2]);

    // The text is drawn in that colour, at the next repaint.
    laf.setColourMode (0);
    f.ui.colourMap1Idx = 5;
    box.setColourIdx (1);
    // The constructor already gave "A" id 1, so the added item needs id 2.
    box.getBox().addItem ("Peak", 2);
    box.getBox().setSelectedId (2, juce::dontSendNotification);
    box.setBounds (0, 0, 90, 30);
    const auto image = orvane_test::paintComponent (box);
    EXPECT_GT (orvane_test::countPixelsNear (image, kColourMaps[5][1], 10), 10);
    // Finding none of the map's first colour shows that index 1 was really used, not merely the
    // right map.
    EXPECT_EQ (orvane_test::countPixelsNear (image, kColourMaps[5][0], 10), 0);
}

TEST (CompactCombobox, MenuItemsDrawDisabledFaintOrNotAtAll)
{
    UIFixture f;
    CompactCombobox box (juce::StringArray{"A"}, f.ui, multilingual::kNoTooltip);
    const juce::Rectangle<int> area (0, 0, 60, 20);
    // Draws one item that is neither highlighted nor ticked on a transparent image, so the pixel
    // alpha shows the text's opacity alone.
    const auto draw = [&] (juce::LookAndFeel& laf, bool active)
    {
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        laf.drawPopupMenuItem (g, area, false, active, false, false, false, "Low Pass", {}, nullptr, nullptr);
        return image;
    };

    const auto maxAlpha = [] (const juce::Image& image)
    {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, static_cast<int> (image.getPixelAt (x, y).getAlpha()));
        return alpha;
    };

    // An eighth of full opacity is about 32 and a half is about 128. The filter look draws
    // disabled items with nothing at all, so they leave empty rows.
    EXPECT_NEAR (maxAlpha (draw (box.getLAF(), false)), 32, 1);
    EXPECT_NEAR (maxAlpha (draw (box.getLAF(), true)), 128, 1);
    EXPECT_EQ (maxAlpha (draw (box.getFilterLAF(), false)), 0);
    EXPECT_NEAR (maxAlpha (draw (box.getFilterLAF(), true)), 128, 1);
}

TEST (CompactCombobox, MenuGeometry)
{
    UIFixture f;
    CompactCombobox box (juce::StringArray{"A", "B"}, f.ui, multilingual::kNoTooltip);
    auto& laf = box.getLAF();

    int w = 0, h = 0;
    laf.setItemWidth (64.9f);
    laf.setItemHeight (27);
    // The set size wins over the text's length and the standard height of 40; the width 64.9 is
    // cut to 64, not rounded up.
    laf.getIdealPopupMenuItemSize ("a much longer text than fits", false, 40, w, h);
    EXPECT_EQ (w, 64);
    EXPECT_EQ (h, 27);

    EXPECT_EQ (laf.getPopupMenuBorderSize(), 2); // 14.29 × 0.125 = 1.79
    EXPECT_EQ (box.getFilterLAF().getPopupMenuBorderSize(), 0);
    EXPECT_EQ (box.getFilterStructureLAF().getPopupMenuBorderSize(), 0);
    EXPECT_EQ (laf.getMenuWindowFlags(), juce::ComponentPeer::windowAppearsOnTaskbar);

    // The text sits 4 px left of centre.
    juce::Label label;
    box.setBounds (0, 0, 100, 30);
    laf.positionComboBoxText (box.getBox(), label);
    // The label keeps the full 100 px width and is only moved, so its right end is also 4 px short
    // of the box's.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (-4, 0, 100, 30));

    juce::Component editor;
    juce::Component content;
    editor.setBounds (0, 0, 400, 300);
    content.setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (content);
    content.addAndMakeVisible (box);
    box.setBounds (10, 40, 100, 30);
    box.getBox().setSelectedId (2, juce::dontSendNotification);
    // The standard item height in the options comes from this label's height, not from the box's
    // 30 px.
    label.setSize (100, 22);

    const auto options = laf.getOptionsForComboBoxPopupMenu (box.getBox(), label);
    EXPECT_EQ (options.getTargetComponent(), &box.getBox());
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (options.getInitiallySelectedItemId(), 2);
    EXPECT_EQ (options.getMinimumWidth(), 100);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    EXPECT_EQ (options.getStandardItemHeight(), 22);

    const auto filterOptions = box.getFilterLAF().getOptionsForComboBoxPopupMenu (box.getBox(), label);
    // The filter menu's target area keeps the box's size but lies 60 px lower, here twice the
    // box's height.
    EXPECT_EQ (filterOptions.getTargetScreenArea(), box.getBox().getScreenBounds().translated (0, 60));
    editor.removeAllChildren();
}

TEST (CompactCombobox, FilterTypeMenuOffersThreeTypesWithIcons)
{
    UIFixture f;
    CompactCombobox box (juce::StringArray{"Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass"}, f.ui,
                         Labels{2});
    // The selection, the disabled state and the tooltip are all set beforehand to show which of
    // them the next two calls keep or replace.
    box.getBox().setSelectedId (4, juce::dontSendNotification);
    box.getBox().setEnabled (false);
    box.setTooltip ("set by the band panel");

    box.setFilterChoiceBox();
    // Id 4 stays selected although its item is disabled in the rebuilt menu: disabling stops it
    // being picked but does not clear it.
    EXPECT_EQ (box.getBox().getSelectedId(), 4) << "the selection survives";
    EXPECT_EQ (box.getBox().getText(), "Low Pass");

    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it (*box.getBox().getRootMenu()); it.next(); ++index)
    {
        const auto& item = it.getItem();
        EXPECT_EQ (item.itemID, index + 1);
        EXPECT_EQ (item.isEnabled, index < 3) << index;
        EXPECT_NE (item.image, nullptr) << index;
        // The rebuilt items carry images in place of custom components, so they have no tooltips
        // of their own.
        EXPECT_EQ (item.customComponent, nullptr);
    }
    EXPECT_EQ (index, 5);
    // Building the filter menu does not switch the look-and-feel; only enableFilterType below does
    // that.
    EXPECT_EQ (&box.getBox().getLookAndFeel(), static_cast<juce::LookAndFeel*> (&box.getLAF()));

    box.enableFilterType();
    EXPECT_TRUE (box.getBox().isEnabled());
    EXPECT_EQ (&box.getBox().getLookAndFeel(), static_cast<juce::LookAndFeel*> (&box.getFilterLAF()));
    // The text comes from the label given to the constructor and replaces the one set by hand
    // above.
    EXPECT_EQ (box.getTooltip(), "Select the filter type for this band.");

    CompactCombobox noTip (juce::StringArray{"A"}, f.ui, multilingual::kNoTooltip);
    noTip.getBox().setEnabled (false);
    // With no constructor label there is no tooltip to restore, so the box is enabled and the
    // tooltip stays empty.
    noTip.enableFilterType();
    EXPECT_TRUE (noTip.getBox().isEnabled());
    EXPECT_TRUE (noTip.getTooltip().isEmpty());
}
} // namespace
} // namespace kwgui

namespace kwgui
{
namespace
{
/** Height in pixels of the inked rows of an image. */
int inkHeight (const juce::Image& image)
{
    // -1 means no inked row yet. Both ends are inclusive, so rows 5 to 18 give 18 - 5 + 1 = 14,
    // and a blank image gives 0.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 100)
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST (CompactCombobox, ItemFontIsFixedWhileAFontSizeIsSetAndFollowsTheRowOtherwise)
{
    orvane_test::UIFixture f;
    CompactCombobox box (juce::StringArray{"A"}, f.ui, multilingual::kNoTooltip);
    // Measures "HHH" because capitals H have flat tops and nothing below the baseline, so the
    // inked height grows in step with the font.
    const auto capitalHeight = [&] (int rowHeight)
    {
        juce::Image image (juce::Image::ARGB, 200, rowHeight, true);
        juce::Graphics g (image);
        box.getLAF().drawPopupMenuItem (g, {0, 0, 200, rowHeight}, false, true, true, false, false, "HHH", {}, nullptr,
                                        nullptr);
        return inkHeight (image);
    };

    // With a font size, 20 px in any row.
    const auto fixedSmallRow = capitalHeight (40);
    // A font following the row would double between these two calls, from 14 px at 40 to 28 px at
    // 80.
    EXPECT_EQ (capitalHeight (80), fixedSmallRow);

    // Without one, 0.35 of the row: 28 px in an 80 px row, 1.4 times the 20 px font.
    f.ui.fontSize = 0.0f;
    const auto relative = static_cast<float> (capitalHeight (80)) / static_cast<float> (fixedSmallRow);
    // Inked heights are whole pixels, so the ratio can miss 1.4 slightly; the tolerance allows for
    // that and still rules out an unchanged font at 1.0.
    EXPECT_NEAR (relative, 28.0f / 20.0f, 0.12f);
}
} // namespace
} // namespace kwgui
