/*
 * Checks the settings overlay, which holds the colour, control and display pages in one viewport
 * under three tabs, with save, reset and close buttons below. Showing the overlay loads the state
 * into the pages; edits then stay in the widgets until save writes the current page to the
 * interface state and the parameter tree. Most tests drive it by direct calls and run the message
 * queue after each button press, because clicks arrive later. The last one sends clicks through a
 * window, and it and the colour picker test are skipped when there is no display.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "panel/UISettingPanel.h"
#include "state/PresetTestSupport.h"

namespace
{
using kwpanel::UISettingPanel;
using orvane_test::UIFixture;

// The overlay is sized but not shown, so a test can prepare the state first and then make it
// visible to load the pages.
struct OverlayFixture : UIFixture
{
    OverlayFixture() { overlay.setBounds (0, 0, 1000, 700); }

    // The overlay handles its tabs' mouse events itself, so the event is made at the tab but
    // handed to the overlay.
    void clickTab (UISettingPanel::Page page)
    {
        auto& tab = overlay.getTabLabel (page);
        overlay.mouseDown (orvane_test::mouseEventAt (tab, tab.getLocalBounds().getCentre().toFloat()));
    }

    void press (kwgui::ClickButton& button)
    {
        // triggerClick only posts the click. Without running the messages next, the button's
        // action would not have happened when the test makes its checks.
        button.getButton().triggerClick();
        orvane_test::runMessagesPastPostedWork();
    }

    /** Every state value, the interface state's fields as the tree holds them after a save. */
    std::map<juce::String, float> treeValues() { return orvane_test::snapshot (tree); }

    // Built over the fixture's state before a test changes it, so later changes reach the pages
    // only through a reload.
    UISettingPanel overlay{ui};
};

TEST (SettingsOverlay, LayoutAtTheDesignSize)
{
    OverlayFixture f;
    auto& overlay = f.overlay;

    // Three tabs of 250 fill the middle 750, leaving a margin of 125 at each side. Their height is
    // 3 font units, about 42.86, rounded to 43.
    EXPECT_EQ (overlay.getTabLabel (UISettingPanel::colourPage).getBounds(), juce::Rectangle<int> (125, 0, 250, 43));
    EXPECT_EQ (overlay.getTabLabel (UISettingPanel::controlPage).getBounds(), juce::Rectangle<int> (375, 0, 250, 43));
    EXPECT_EQ (overlay.getTabLabel (UISettingPanel::otherPage).getBounds(), juce::Rectangle<int> (625, 0, 250, 43));
    EXPECT_EQ (overlay.getViewport().getBounds(), juce::Rectangle<int> (125, 43, 750, 600));

    // The buttons are 2 font units square, centred in three cells of the strip under the page:
    // 250 wide, then half of the remaining 500 each.
    const auto f2 = 2.0f * orvane_test::kDesignFontSize;
    // The page area takes 0.9125 of the height below the tabs: about 42.86 + 599.64 = 642.5. That
    // puts the centre of the strip near 671.25.
    const float stripTop = 3.0f * orvane_test::kDesignFontSize + 0.9125f * (700.0f - 3.0f * orvane_test::kDesignFontSize);
    const float stripCentre = (stripTop + 700.0f) / 2.0f;
    // The cells begin at 125, 375 and 625, so their centres are 250, 500 and 750. A button about
    // 28.57 wide then starts near 235.7 in the first cell, which rounds to 236.
    const std::pair<kwgui::ClickButton*, float> buttons[] = {
        {&overlay.getSaveButton(), 250.0f}, {&overlay.getResetButton(), 500.0f}, {&overlay.getCloseButton(), 750.0f}};
    for (const auto& [button, centreX] : buttons)
    {
        EXPECT_EQ (button->getWidth(), 29);
        EXPECT_EQ (button->getHeight(), 29);
        EXPECT_EQ (button->getX(), juce::roundToInt (centreX - f2 / 2.0f));
        EXPECT_EQ (button->getY(), juce::roundToInt (stripCentre - f2 / 2.0f));
    }

    // Only this page is taller than the 600 of the viewport, so it is the one that has to scroll.
    EXPECT_EQ (overlay.getColourPanel().getBounds(), juce::Rectangle<int> (0, 0, 750, 814));
    EXPECT_EQ (overlay.getControlPanel().getBounds(), juce::Rectangle<int> (0, 0, 750, 300));
    EXPECT_EQ (overlay.getOtherPanel().getBounds(), juce::Rectangle<int> (0, 0, 750, 414));
    EXPECT_EQ (overlay.getVersionLabel().getBounds(), juce::Rectangle<int> (4, 671, 121, 28));
    // Each question mark stands for exactly one character, so seven must follow the version and
    // the space.
    EXPECT_TRUE (overlay.getVersionLabel().getText().matchesWildcard (juce::String (ORVANE_VERSION_STRING) + " ???????",
                                                                       false));
    // The pattern above fixes only how many characters there are; this limits them to lower-case
    // hexadecimal digits.
    EXPECT_TRUE (overlay.getVersionLabel().getText().fromLastOccurrenceOf (" ", false, false).containsOnly (
        "0123456789abcdef"));
    EXPECT_TRUE (overlay.isOpaque());
}

// Tests the display page on its own, at the size it has inside the overlay.
TEST (SettingsOverlay, DisplayPageRows)
{
    UIFixture fixture;
    kwpanel::OtherUISettingPanel page (fixture.ui);
    page.setBounds (0, 0, 750, 414);

    // u = 0.3 x (375 - 2 f) = 103.93; controls start at 262.5 and stand 2 font units apart.
    EXPECT_EQ (page.getFftTiltSlider().getBounds(), juce::Rectangle<int> (262, 129, 104, 43));
    // One step is a control plus a gap, about 103.93 + 28.57 = 132.5. The columns therefore start
    // near 262.5, 395 and 527.5, which land on the pixels 262, 395 and 528.
    EXPECT_EQ (page.getFftSpeedSlider().getX(), 395);
    EXPECT_EQ (page.getFftOrderControl().getX(), 528);
    EXPECT_EQ (page.getFftSpeedSlider().getWidth(), 104);
    EXPECT_EQ (page.getFftOrderControl().getWidth(), 104);
    // The tooltip language stands 3 font units right of the switch.
    const auto f = orvane_test::kDesignFontSize;
    const auto u = 0.3f * (375.0f - 2.0f * f);
    // About 262.5 + 103.93 + 42.86 = 409.3, so 409.
    EXPECT_EQ (page.getTooltipLangControl().getX(), juce::roundToInt (262.5f + u + 3.0f * f));
    EXPECT_EQ (page.getTooltipOnControl().getY(), juce::roundToInt (25.0f * f));
}

TEST (SettingsOverlay, PagesOpenShowingTheSettingsInUse)
{
    OverlayFixture f;
    auto& ui = f.ui;
    // The fields are written directly, after the pages were built, so the pages cannot know these
    // values until the overlay is shown.
    ui.colours[7] = juce::Colour (0x40abcdef);
    ui.colours[10] = juce::Colour (0x22fedcba);
    ui.colourMap1Idx = 3;
    ui.colourMap2Idx = 0;
    ui.wheelSensitivity = 0.5f;
    ui.dragFineSensitivity = 0.4f;
    ui.rotaryStyleIdx = 2;
    ui.isWheelShiftReverse = true;
    ui.isSliderDoubleClickOpenEditor = false;
    ui.refreshRateIdx = 4;
    ui.fftExtraTilt = 1.5f;
    ui.sumCurveThickness = 2.5f;
    ui.defaultPassFilterSlopeIdx = 6;
    ui.isGlobalDynLinkOn = false;
    ui.isTooltipOn = false;
    ui.tooltipLangIdx = 5;
    // Brings the tree into line with the fields before the snapshot. Without it the first save
    // would change the tree and the comparison below would fail.
    ui.saveToAPVTS();
    const auto tree = f.treeValues();

    f.overlay.setVisible (true);
    auto& colours = f.overlay.getColourPanel();
    EXPECT_EQ (colours.getRow (7).getColour().getARGB(), 0x40abcdefu);
    EXPECT_EQ (colours.getRow (10).getColour().getARGB(), 0x22fedcbau);
    EXPECT_EQ (colours.getColourMap1Selector().getBox().getText(), "Seaborn Normal Dark");
    auto& controls = f.overlay.getControlPanel();
    EXPECT_DOUBLE_EQ (controls.getWheelSlider().getSlider().getValue(), 0.5);
    EXPECT_EQ (controls.getRotaryStyleBox().getText(), "Vertical");
    EXPECT_EQ (controls.getWheelReverseBox().getText(), "Reverse");
    auto& other = f.overlay.getOtherPanel();
    EXPECT_EQ (other.getRefreshRateBox().getText(), "120 Hz");
    // Box ids are one above the indices, so language 5 is id 6.
    EXPECT_EQ (other.getTooltipLangBox().getSelectedId(), 6);

    // Saving any page unchanged writes exactly what was in use.
    for (const auto page : {UISettingPanel::colourPage, UISettingPanel::controlPage, UISettingPanel::otherPage})
    {
        // The tab has to come first, because save acts on the page that is showing.
        f.clickTab (page);
        f.press (f.overlay.getSaveButton());
        // Compares the whole tree exactly. A slider that wrote back a rounded value, or a page
        // that wrote settings of another page, would show up here.
        EXPECT_EQ (f.treeValues(), tree) << page;
    }
    EXPECT_EQ (ui.colours[7].getARGB(), 0x40abcdefu);
    EXPECT_EQ (ui.rotaryStyleIdx, 2u);
    EXPECT_EQ (ui.refreshRateIdx.load(), 4u);
    EXPECT_EQ (ui.tooltipLangIdx, 5);
    EXPECT_FALSE (ui.isTooltipOn);
}

TEST (SettingsOverlay, TabsSwitchPagesAndSaveWritesTheCurrentPage)
{
    OverlayFixture f;
    auto& overlay = f.overlay;
    overlay.setVisible (true);
    // The colour page is the one shown first.
    EXPECT_EQ (overlay.getViewport().getViewedComponent(), &overlay.getColourPanel());

    // All three pages are edited before the first save, so each save can be checked for what it
    // writes and for what it leaves alone.
    overlay.getColourPanel().getRow (9).setColour (juce::Colour (0xff102030));
    overlay.getControlPanel().getDragSlider().getSlider().setValue (0.3);
    overlay.getOtherPanel().getRefreshRateBox().setSelectedId (1);

    f.clickTab (UISettingPanel::otherPage);
    EXPECT_EQ (overlay.getViewport().getViewedComponent(), &overlay.getOtherPanel());
    f.press (overlay.getSaveButton());
    // The first entry of the box, id 1, is stored as index 0.
    EXPECT_EQ (f.ui.refreshRateIdx.load(), 0u);
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("refresh_rate")->load(), 0.0f);
    EXPECT_FLOAT_EQ (f.ui.dragSensitivity, 1.0f) << "only the current page is saved";
    EXPECT_NE (f.ui.colours[9].getARGB(), 0xff102030u);

    f.clickTab (UISettingPanel::controlPage);
    EXPECT_EQ (overlay.getViewport().getViewedComponent(), &overlay.getControlPanel());
    f.press (overlay.getSaveButton());
    // The edit made before two tab changes and another page's save is still there to be written.
    EXPECT_FLOAT_EQ (f.ui.dragSensitivity, 0.3f);

    f.clickTab (UISettingPanel::colourPage);
    EXPECT_DOUBLE_EQ (overlay.getControlPanel().getDragSlider().getSlider().getValue(), 0.3) << "switching keeps values";
    f.press (overlay.getSaveButton());
    EXPECT_EQ (f.ui.colours[9].getARGB(), 0xff102030u);
    // The blue byte 0x30 is held in the tree as the plain number 48.
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("gain_b")->load(), 0x30);

    // Close hides the overlay; showing it again shows what is in use, edits since the last save gone.
    overlay.getColourPanel().getRow (9).setColour (juce::Colours::red);
    // The row was just turned red and not saved. Hiding alone need not undo that; the check comes
    // after the overlay is shown again, when the pages are reloaded.
    f.press (overlay.getCloseButton());
    EXPECT_FALSE (overlay.isVisible());
    overlay.setVisible (true);
    EXPECT_EQ (overlay.getColourPanel().getRow (9).getColour().getARGB(), 0xff102030u);
}

TEST (SettingsOverlay, ResetRestoresTheFactoryColoursOnTheColourPageOnly)
{
    OverlayFixture f;
    auto& overlay = f.overlay;
    // Gives every colour a value that is not a factory one, so what reset touches and what it
    // leaves can be told apart. The two map indices below serve the same purpose.
    for (auto& colour : f.ui.colours)
        colour = juce::Colour (0x7f010203);
    f.ui.colourMap1Idx = 4;
    f.ui.colourMap2Idx = 0;
    f.ui.saveToAPVTS();
    overlay.setVisible (true);
    const auto before = f.treeValues();

    // On these two pages reset must leave both the saved values and the colours shown on the
    // hidden colour page as they are.
    for (const auto page : {UISettingPanel::controlPage, UISettingPanel::otherPage})
    {
        f.clickTab (page);
        f.press (overlay.getResetButton());
        EXPECT_EQ (f.treeValues(), before) << page;
        EXPECT_EQ (overlay.getColourPanel().getRow (0).getColour().getARGB(), 0x7f010203u);
    }

    f.clickTab (UISettingPanel::colourPage);
    f.press (overlay.getResetButton());
    // The last three entries are the test's own colour: reset restores the first eight and leaves
    // the other three alone.
    const juce::uint32 expected[] = {0xFFF7F6F4, 0xFF141009, 0xFF000000, 0xFF46423E, 0x1AF7F6F4,
                                     0x1AF7F6F4, 0x1AFC12C5, 0x40F7F6F4, 0x7f010203, 0x7f010203, 0x7f010203};
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        // Reset takes effect at once, in the state as well as on the page, with no save in
        // between.
        EXPECT_EQ (f.ui.colours[i].getARGB(), expected[i]) << i;
        EXPECT_EQ (overlay.getColourPanel().getRow (i).getColour().getARGB(), expected[i]) << i;
    }
    // Red of the first colour, 0xF7, is 247; the glow check below reads the last byte of the
    // fourth colour, 0x3E.
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("text_r")->load(), 247.0f);
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("glow_b")->load(), 0x3e);
    EXPECT_EQ (overlay.getColourPanel().getColourMap1Selector().getBox().getText(), "Default Dark");
    EXPECT_EQ (overlay.getColourPanel().getColourMap2Selector().getBox().getText(), "Seaborn Bright Dark");
    EXPECT_EQ (f.ui.colourMap1Idx, 1u);
    EXPECT_EQ (f.ui.colourMap2Idx, 5u);
    // The opacity sliders show the alphas 26 and 64.
    EXPECT_NEAR (overlay.getColourPanel().getRow (4).getOpacitySlider().getSlider().getValue(), 0.10, 1e-9);
    // 64/255 is 0.25098 and 26/255 is 0.10196, so the sliders show two decimals. The rows still
    // return the exact alpha bytes above, which shows that a colour is not worked out again from
    // its rounded slider.
    EXPECT_NEAR (overlay.getColourPanel().getRow (7).getOpacitySlider().getSlider().getValue(), 0.25, 1e-9);
}

TEST (SettingsOverlay, RendererListKeepsThePositionWhereItCan)
{
    OverlayFixture f;
    auto& box = f.overlay.getOtherPanel().getRendererBox();
    // Six entries stand in the box before any list is supplied.
    EXPECT_EQ (box.getNumItems(), 6);

    f.overlay.setRendererList ({"Auto", "Software", "OpenGL", "Vulkan"});
    EXPECT_EQ (box.getNumItems(), 4);
    // Selects the last of four, a position that the next list of two does not have.
    box.setSelectedId (4);
    f.overlay.setRendererList ({"Auto", "Software"});
    EXPECT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getText(), "Software") << "a shorter list keeps the selection on its last item";

    // Id 0 means nothing is selected. A new list must leave it so and not choose an entry by
    // itself.
    box.setSelectedId (0);
    f.overlay.setRendererList ({"Auto", "Software", "OpenGL"});
    EXPECT_EQ (box.getSelectedId(), 0);

    // Saving with nothing selected keeps the renderer in use.
    f.ui.rendererIdx = 1;
    f.clickTab (UISettingPanel::otherPage);
    f.press (f.overlay.getSaveButton());
    // With no selection, taking one from the id would give index -1, so the save has to leave the
    // renderer untouched.
    EXPECT_EQ (f.ui.rendererIdx.load(), 1);
}

TEST (SettingsOverlay, Pictures)
{
    OverlayFixture f;
    f.overlay.setVisible (true);
    for (const auto page : {UISettingPanel::colourPage, UISettingPanel::controlPage, UISettingPanel::otherPage})
    {
        f.clickTab (page);
        // Paints into an image without a window. The PNG is there to be looked at; the checks
        // below decide the result, and the pixel at (2, 350) lies in the left margin, away from
        // the page.
        const auto image = orvane_test::paintComponent (f.overlay);
        orvane_test::savePng (image, "settings-overlay-" + juce::String ((int)page));
        // Opaque and drawn on the background colour, with the lit panel's glow and shadow around the page.
        EXPECT_EQ (image.getPixelAt (2, 350).getARGB(), f.ui.colours[1].getARGB());
        EXPECT_EQ (orvane_test::countPixels (image, [] (juce::Colour c) { return c.getAlpha() != 255; }), 0);
    }
}

TEST (SettingsOverlay, PageScrollBarTakesTheInterfaceColours)
{
    // The colour page is taller than the viewport, so its scroll bar shows at the viewport's right edge.
    OverlayFixture f;
    f.ui.colours[0] = juce::Colour (0xFFE0D0B0);
    f.ui.colours[1] = juce::Colour (0xFF102030);
    f.overlay.setVisible (true);
    // The colours were changed after the overlay was built, so the scroll bar has to be restyled
    // before it is painted.
    f.overlay.sendLookAndFeelChange();
    auto& viewport = f.overlay.getViewport();
    // Stops here if there is no bar, since the pixel counts below would then be made on something
    // else.
    ASSERT_TRUE (viewport.isVerticalScrollBarShown());
    const auto picture = orvane_test::paintComponent (f.overlay);
    orvane_test::savePng (picture, "settings-overlay-scroll-bar");

    const auto& bar = viewport.getVerticalScrollBar();
    // The picture is in the overlay's coordinates, so the bar's bounds have to be converted before
    // cutting it out.
    const auto barArea = f.overlay.getLocalArea (&bar, bar.getLocalBounds());
    const auto strip = picture.getClippedImage (barArea);
    const auto frameworkThumb = juce::LookAndFeel_V4().findColour (juce::ScrollBar::thumbColourId);
    EXPECT_EQ (orvane_test::countPixelsNear (strip, frameworkThumb, 30), 0) << "no framework blue";
    // The thumb: the text colour at half strength over the background.
    const auto thumb = f.ui.colours[1].interpolatedWith (f.ui.colours[0], 0.5f);
    // Halfway between the two colours is about 0xFF787870. The count asks for more than 100 full
    // rows of the bar, so a few blended edge pixels cannot pass for the thumb.
    EXPECT_GT (orvane_test::countPixelsNear (strip, thumb, 6), barArea.getWidth() * 100);

    // A new text colour reaches the thumb with the next restyle.
    f.ui.colours[0] = juce::Colour (0xFF40C040);
    // Changing the colour in the state does not repaint or restyle anything by itself. The size is
    // unchanged, so the same bar area is used again.
    f.overlay.sendLookAndFeelChange();
    const auto restyled = orvane_test::paintComponent (f.overlay).getClippedImage (barArea);
    EXPECT_GT (orvane_test::countPixelsNear (restyled, f.ui.colours[1].interpolatedWith (f.ui.colours[0], 0.5f), 6),
               barArea.getWidth() * 100);
}

TEST (SettingsOverlay, ColourPickerKeepsClearOfTheCaptions)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    OverlayFixture f;
    f.overlay.setVisible (true);
    auto& page = f.overlay.getColourPanel();
    auto& viewport = f.overlay.getViewport();
    // Captions are collected by type, so a caption added to the page later is checked too.
    std::vector<juce::Label*> captions;
    for (auto* child : page.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            captions.push_back (label);
    ASSERT_GE (captions.size(), 13u) << "eleven colour rows and two colour-map rows";

    // Each row as a user reaches it: scrolled just far enough to show the row, then its swatch pressed.
    for (size_t row = 0; row < 11; ++row)
    {
        auto& swatch = f.overlay.getColourPanel().getRow (row).getSelector();
        // Everything here is measured in the page's coordinates, as are the picker's bounds and
        // the viewport's view area, so they can be compared directly.
        const auto swatchArea = page.getLocalArea (&swatch, swatch.getLocalBounds());
        // Puts the swatch's lower edge at the bottom of the view. With a view 600 high, a swatch
        // ending at 700 scrolls the page to 100, and one ending above 600 leaves it at 0.
        viewport.setViewPosition (0, std::max (0, swatchArea.getBottom() - viewport.getViewHeight()));

        // The box deletes itself once dismissed; a safe pointer turns null at that moment, where a
        // plain one would be left dangling.
        juce::Component::SafePointer<juce::CallOutBox> callOut (&swatch.openPicker());
        const auto pickerArea = callOut->getBounds();
        EXPECT_TRUE (viewport.getViewArea().contains (pickerArea))
            << "row " << row << ": " << pickerArea.toString() << " outside " << viewport.getViewArea().toString();
        EXPECT_FALSE (pickerArea.intersects (swatchArea)) << "row " << row;
        for (auto* caption : captions)
            EXPECT_FALSE (pickerArea.intersects (caption->getBounds()))
                << "row " << row << ": picker " << pickerArea.toString() << " over \"" << caption->getText() << "\"";
        if (row == 8)
            orvane_test::savePng (orvane_test::paintComponent (f.overlay), "settings-overlay-picker-tag-row");
        callOut->dismiss();
        // Waits until the box is really gone, so that one picker does not stay open over the next
        // row.
        orvane_test::runMessagesUntil ([&] { return callOut == nullptr; });
    }
}

TEST (SettingsOverlayOnScreen, RealClicksSwitchTabsPickAColourSaveAndClose)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    // Declared before the window so that it is destroyed after it: the window goes first, while
    // the overlay it shows still exists.
    OverlayFixture f;
    orvane_test::OnScreenWindow screen;
    screen.content.addAndMakeVisible (f.overlay);
    screen.show();
    auto& overlay = f.overlay;
    auto& colourPage = overlay.getColourPanel();

    ASSERT_TRUE (screen.click (overlay.getTabLabel (UISettingPanel::controlPage)));
    EXPECT_EQ (overlay.getViewport().getViewedComponent(), &overlay.getControlPanel());
    ASSERT_TRUE (screen.click (overlay.getTabLabel (UISettingPanel::colourPage)));
    EXPECT_EQ (overlay.getViewport().getViewedComponent(), &colourPage);

    // The tag colour's swatch opens the picker inside the page; a click in its colour space picks a colour
    // and keeps the swatch's opacity.
    auto& tagRow = colourPage.getRow (8);
    const auto tagBefore = tagRow.getColour();
    ASSERT_TRUE (screen.click (tagRow.getSelector()));
    juce::CallOutBox* callOut = nullptr;
    // The call-out is a direct child of the page and not a window of its own, so it is found among
    // the page's children.
    for (auto* child : colourPage.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            callOut = box;
    ASSERT_NE (callOut, nullptr);
    orvane_test::savePng (screen.snapshot(), "settings-overlay-picker");
    // A quarter of the way across and halfway down lies within the colour space.
    ASSERT_TRUE (screen.click (*callOut, {callOut->getWidth() / 4, callOut->getHeight() / 2}));
    EXPECT_NE (tagRow.getColour().getARGB(), tagBefore.getARGB());
    EXPECT_EQ (tagRow.getColour().getAlpha(), tagBefore.getAlpha());

    // A click beside the call-out closes it; save stores the picked colour.
    ASSERT_TRUE (screen.click (overlay, {20, 300}));
    // Looks through the children afresh each time, because the pointer found above is no longer
    // valid once the box has closed.
    const auto callOutOpen = [&]
    {
        for (auto* child : colourPage.getChildren())
            if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
                return true;
        return false;
    };
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return !callOutOpen(); }, 20000)) << "the call-out closed";
    // Comes after the wait, so the click reaches the button and not an open call-out.
    ASSERT_TRUE (screen.click (overlay.getSaveButton()));
    EXPECT_EQ (f.ui.colours[8].getARGB(), tagRow.getColour().getARGB());
    // The picked colour depends on where the click landed, so the expected value is read from the
    // row and not written as a constant.
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("tag_r")->load(), tagRow.getColour().getRed());

    ASSERT_TRUE (screen.click (overlay.getCloseButton()));
    EXPECT_FALSE (overlay.isVisible());
}
} // namespace
