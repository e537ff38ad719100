/*
 * Lays out and runs the settings overlay, in which one viewport shows one of three member pages at
 * a time. Clicks on the tab labels arrive through a mouse listener and end in showPage, which
 * records the current page and swaps the viewed component. The save and reset buttons act on that
 * recorded page, while becoming visible reloads all three pages from the interface state. Sizes
 * derive from the overlay's own size and the interface font size, so both resized and paint read
 * the font size afresh.
 */
#include "panel/UISettingPanel.h"

#include <BinaryData.h>
#include <SourceRevision.h>

namespace kwpanel
{
namespace
{
// The generated data sizes are ints, while the JUCE call takes a size_t. The caller owns the
// drawable, which is null if the data cannot be parsed.
std::unique_ptr<juce::Drawable> svg (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}

constexpr float kWorkX = 0.125f;
// Together with kWorkX this centres the column: 0.125 on the left, 0.75 for the work area and
// 0.125 left over on the right.
constexpr float kWorkWidth = 0.75f;
constexpr float kTabHeightInFontUnits = 3.0f;
constexpr float kViewportShare = 0.9125f;
constexpr float kButtonSideInFontUnits = 2.0f;
constexpr float kVersionHeightInFontUnits = 2.0f;
// The page's scroll bar thumb is drawn like the overlay's resting icons: the text colour at half strength.
constexpr float kScrollThumbAlpha = 0.5f;

// The lit panel behind the page: its box, corner, shadow radius and offset, in font units.
constexpr float kPanelHeightScale = 1.25f;
constexpr float kCornerInFontUnits = 0.5f;
constexpr float kShadowRadiusInFontUnits = 0.375f;
constexpr float kShadowOffsetInFontUnits = 0.25f;
constexpr float kShadowInsetPerCorner = 1.42f;
constexpr float kShadowRingPerCorner = 1.5f;
} // namespace

// The buttons receive raw pointers to the drawables, so the drawables have to stay declared before
// the buttons in the class: they are then built first and destroyed last.
UISettingPanel::UISettingPanel (kwgui::UIBase& base)
    : uiBase (base), colourPanel (base), controlPanel (base), otherPanel (base),
      saveDrawable (svg (BinaryData::saveline_svg, BinaryData::saveline_svgSize)),
      closeDrawable (svg (BinaryData::xmark_svg, BinaryData::xmark_svgSize)),
      resetDrawable (svg (BinaryData::loopleftline_svg, BinaryData::loopleftline_svgSize)),
      saveButton (base, saveDrawable.get()), closeButton (base, closeDrawable.get()),
      resetButton (base, resetDrawable.get()), tabLAF (base), versionLAF (base)
{
    // Promises JUCE that paint covers the whole component, so nothing behind it gets drawn. The
    // full fill in paint has to stay.
    setOpaque (true);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (resetButton);

    // Shows a vertical bar only, and permits vertical scrolling even while that bar is hidden.
    viewport.setScrollBarsShown (true, false, true, false);
    // The false keeps ownership here. The pages are members, so a viewport that owned them would
    // delete them on a page change.
    viewport.setViewedComponent (&colourPanel, false);
    addAndMakeVisible (viewport);
    styleScrollBar();

    saveButton.getButton().onClick = [this] { saveCurrentPage(); };
    resetButton.getButton().onClick = [this] { resetCurrentPage(); };
    closeButton.getButton().onClick = [this] { setVisible (false); };

    for (auto* tab : {&colourLabel, &controlLabel, &otherLabel})
    {
        tab->setText (tab == &colourLabel ? "Colour" : tab == &controlLabel ? "Control" : "Other",
                      juce::dontSendNotification);
        tab->setInterceptsMouseClicks (true, false);
        // Routes a click on a label to this class's mouseDown, where the label is recognised by
        // its address.
        tab->addMouseListener (this, false);
        tab->setJustificationType (juce::Justification::centred);
        tab->setLookAndFeel (&tabLAF);
        tab->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (tab);
    }

    versionLAF.setAlphaFactor (0.5f);
    versionLabel.setText (getVersionText(), juce::dontSendNotification);
    versionLabel.setJustificationType (juce::Justification::bottomLeft);
    versionLabel.setLookAndFeel (&versionLAF);
    addAndMakeVisible (versionLabel);
}

// The look-and-feel pointers must be cleared first: versionLAF is declared after versionLabel and
// so is destroyed before it. The version label never had this mouse listener, and removing it
// there does nothing.
UISettingPanel::~UISettingPanel()
{
    for (auto* label : {&colourLabel, &controlLabel, &otherLabel, &versionLabel})
    {
        label->removeMouseListener (this);
        label->setLookAndFeel (nullptr);
    }
}

juce::String UISettingPanel::getVersionText()
{
    return juce::String (ORVANE_VERSION_STRING) + " " + ORVANE_SOURCE_REVISION;
}

juce::Label& UISettingPanel::getTabLabel (Page page)
{
    // The colour case leaves the switch for the shared return, which also gives a value outside
    // the enum a valid label.
    switch (page)
    {
    case controlPage:
        return controlLabel;
    case otherPage:
        return otherLabel;
    case colourPage:
        break;
    }
    return colourLabel;
}

void UISettingPanel::mouseDown (const juce::MouseEvent& event)
{
    // Clicks on the overlay's own background arrive here too; they match no tab and change
    // nothing.
    for (const auto page : {colourPage, controlPage, otherPage})
        if (event.eventComponent == &getTabLabel (page))
            showPage (page);
}

void UISettingPanel::showPage (Page page)
{
    currentPanelIdx = page;
    // Indexed by the Page value, so the order has to follow the enum.
    juce::Component* pages[] = {&colourPanel, &controlPanel, &otherPanel};
    viewport.setViewedComponent (pages[page], false);
}

void UISettingPanel::visibilityChanged()
{
    // A page opens on the settings in use, so a save writes what the user sees.
    if (isVisible())
    {
        // Edits that were not saved before the overlay was hidden are replaced here when it is
        // shown again.
        loadSettings();
        styleScrollBar();
    }
}

void UISettingPanel::lookAndFeelChanged()
{
    styleScrollBar();
}

void UISettingPanel::styleScrollBar()
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                               uiBase.colours[0].withMultipliedAlpha (kScrollThumbAlpha));
}

void UISettingPanel::loadSettings()
{
    colourPanel.loadSetting();
    controlPanel.loadSetting();
    otherPanel.loadSetting();
}

void UISettingPanel::saveCurrentPage()
{
    // Only the page in view is saved; edits on the other two stay pending in their controls.
    switch (currentPanelIdx)
    {
    case colourPage:
        colourPanel.saveSetting();
        break;
    case controlPage:
        controlPanel.saveSetting();
        break;
    case otherPage:
        otherPanel.saveSetting();
        break;
    }
}

void UISettingPanel::resetCurrentPage()
{
    if (currentPanelIdx == colourPage)
        colourPanel.resetColours();
}

void UISettingPanel::setRendererList (const juce::StringArray& names)
{
    otherPanel.setRendererList (names);
}

void UISettingPanel::paint (juce::Graphics& g)
{
    const auto f = uiBase.fontSize;
    g.fillAll (uiBase.colours[1]);

    const auto corner = kCornerInFontUnits * f;
    auto radius = juce::roundToInt (kShadowRadiusInFontUnits * f);
    // DropShadow needs a radius above zero. At font size 16 the radius is 6; below about 4 it is
    // held at 1.
    if (radius < 2)
        radius = 1;
    const auto offset = static_cast<int> (kShadowOffsetInFontUnits * f);

    const auto bounds = getLocalBounds().toFloat();
    // The extra height pushes the rounded top and bottom out of view. At font size 16 and height
    // 600, the box is 750 high and the panel about 733, so only its sides show.
    const auto box = bounds.withSizeKeepingCentre (kWorkWidth * bounds.getWidth(), kPanelHeightScale * bounds.getHeight());
    const auto inset = static_cast<float> (radius) + kShadowInsetPerCorner * corner;
    const auto panelArea = box.withSizeKeepingCentre (box.getWidth() - inset, box.getHeight() - inset);
    juce::Path panel;
    panel.addRoundedRectangle (panelArea, corner);

    // Only the ring around the panel gets the shadows; the panel itself keeps the background.
    juce::Path ring;
    ring.addRectangle (panelArea.expanded (kShadowRingPerCorner * corner));
    ring.addRoundedRectangle (panelArea, corner);
    // With the even-odd rule, the area covered by both shapes becomes a hole, which leaves just
    // the ring as the clip.
    ring.setUsingNonZeroWinding (false);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (ring);
    // Opposite offsets light the panel from a corner: this shadow shows at the upper left, the
    // next one at the lower right.
    juce::DropShadow (uiBase.colours[3], radius, {-offset, -offset}).drawForPath (g, panel);
    juce::DropShadow (uiBase.colours[2], radius, {offset, offset}).drawForPath (g, panel);
}

void UISettingPanel::resized()
{
    const auto f = uiBase.fontSize;
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto workX = kWorkX * width;
    const auto workWidth = kWorkWidth * width;

    auto tabs = juce::Rectangle<float> (workX, 0.0f, workWidth, juce::jmin (height, kTabHeightInFontUnits * f));
    for (auto* tab : {&colourLabel, &controlLabel, &otherLabel})
        tab->setBounds (tabs.removeFromLeft (juce::jmin (tabs.getWidth(), workWidth / 3.0f)).toNearestInt());

    // Pages get their full height whatever the viewport shows; the excess is what scrolls.
    colourPanel.setBounds (0, 0, juce::roundToInt (workWidth),
                           juce::roundToInt (ColourSettingPanel::kHeightInFontUnits * f));
    controlPanel.setBounds (0, 0, juce::roundToInt (workWidth),
                            juce::roundToInt (ControlSettingPanel::kHeightInFontUnits * f));
    otherPanel.setBounds (0, 0, juce::roundToInt (workWidth),
                          juce::roundToInt (OtherUISettingPanel::kHeightInFontUnits * f));

    // Cutting tabs from the left used up the width but left the height unchanged.
    const auto tabHeight = tabs.getHeight();
    const auto below = height - tabHeight;
    const auto viewportHeight = kViewportShare * below;
    viewport.setBounds (juce::Rectangle<float> (workX, tabHeight, workWidth, viewportHeight).toNearestInt());

    auto buttonRow = juce::Rectangle<float> (workX, tabHeight + viewportHeight, workWidth, below - viewportHeight);
    const auto side = kButtonSideInFontUnits * f;
    const auto firstCell = buttonRow.removeFromLeft (workWidth / 3.0f);
    // Half of the remaining two thirds makes this cell, and the rest of the row, a third each.
    const auto secondCell = buttonRow.removeFromLeft (buttonRow.getWidth() * 0.5f);
    saveButton.setBounds (firstCell.withSizeKeepingCentre (side, side).toNearestInt());
    resetButton.setBounds (secondCell.withSizeKeepingCentre (side, side).toNearestInt());
    closeButton.setBounds (buttonRow.withSizeKeepingCentre (side, side).toNearestInt());

    // The version text sits in the free margin left of the work column, at the bottom.
    auto version = juce::Rectangle<float> (0.0f, 0.0f, workX, juce::jmin (height, kVersionHeightInFontUnits * f))
                       .withBottomY (height);
    version.removeFromLeft (juce::jmin (version.getWidth(), 0.25f * f));
    version.removeFromBottom (juce::jmin (version.getHeight(), f / 16.0f));
    versionLabel.setBounds (version.toNearestInt());
}
} // namespace kwpanel
