/*
 * Exercises a colour swatch, an opacity row, a colour map selector and an icon button by setting
 * their state directly, then checking bounds, colours or the pixels they paint. Each test builds
 * its own UIFixture before the widgets, so the `ui` object they are given outlives them. Most
 * state changes are made synchronously or through a direct callback and can be checked on the next
 * line. The call-out test is the exception: it needs a display and has to pump the message loop
 * between steps.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "gui/ClickButton.h"
#include "gui/ColourMapSelector.h"
#include "gui/ColourOpacitySelector.h"
#include "parameters/SharedTables.h"

#include <BinaryData.h>

namespace
{
using orvane_test::UIFixture;

// Opaque, so any blending with it still gives an opaque pixel. A widget pixel of exactly this
// colour would count as unpainted, so the test colours must differ from it.
const juce::Colour kBackdrop (0xff202020);

/** The smallest rectangle holding every pixel that differs from the backdrop. */
juce::Rectangle<int> paintedArea (const juce::Image& image)
{
    juce::Rectangle<int> area;
    // The first differing pixel seeds a 1 x 1 rectangle and later ones stretch it: (7, 2) and (52,
    // 23) together give (7, 2, 46, 22). An image with no differing pixel returns the empty
    // rectangle.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != kBackdrop)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion (juce::Rectangle<int> (x, y, 1, 1));
    return area;
}

TEST (ColourSelector, SwatchFillsItsBoundsLessItsMargins)
{
    UIFixture f;
    juce::Component page;
    kwgui::ColourSelector swatch (f.ui, page);
    EXPECT_EQ (swatch.colour.getARGB(), 0xffff0000u) << "a new swatch is opaque red";

    swatch.colour = juce::Colour (0xff3366cc);
    swatch.setBounds (0, 0, 60, 36);
    const auto image = orvane_test::paintComponent (swatch, kBackdrop);
    orvane_test::savePng (image, "colour-swatch");
    // The margins are 7 px left and right, 2 px above and 12 px below: 60 - 14 = 46 wide and 36 -
    // 14 = 22 high.
    EXPECT_EQ (paintedArea (image), juce::Rectangle<int> (7, 2, 46, 22));
    EXPECT_EQ (image.getPixelAt (30, 12).getARGB(), 0xff3366ccu);

    // Too small for its margins: nothing is painted.
    swatch.setBounds (0, 0, 12, 12);
    // Taking the same margins from 12 px leaves 12 - 14 = -2 px in both directions.
    EXPECT_TRUE (paintedArea (orvane_test::paintComponent (swatch, kBackdrop)).isEmpty());
}

TEST (ColourSelector, PickingKeepsTheSwatchOpacity)
{
    UIFixture f;
    juce::Component page;
    page.setBounds (0, 0, 400, 300);
    kwgui::ColourSelector swatch (f.ui, page);
    page.addAndMakeVisible (swatch);
    swatch.setBounds (10, 10, 60, 36);
    swatch.colour = juce::Colour (0x80112233);

    juce::ColourSelector picker;
    // Set silently, because the test calls the listener callback itself and wants no second
    // notification from the picker.
    picker.setCurrentColour (juce::Colour (0xffaabbcc), juce::dontSendNotification);
    swatch.changeListenerCallback (&picker);
    // Red, green and blue come from the picker and alpha from the old swatch: 0x80112233 and
    // 0xffaabbcc combine to 0x80aabbcc. The picker's own opaque alpha must not leak in.
    EXPECT_EQ (swatch.colour.getARGB(), 0x80aabbccu);

    // Another broadcaster is ignored.
    juce::ChangeBroadcaster other;
    swatch.changeListenerCallback (&other);
    EXPECT_EQ (swatch.colour.getARGB(), 0x80aabbccu);
}

TEST (ColourSelector, ThePickerShowsTheOpaqueColourAndClosesWithTheSwatch)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    UIFixture f;
    juce::Component page;
    page.setBounds (0, 0, 400, 300);
    // Held by pointer so that the test can destroy the swatch while the page and the call-out are
    // still there.
    auto swatch = std::make_unique<kwgui::ColourSelector> (f.ui, page);
    page.addAndMakeVisible (*swatch);
    swatch->setBounds (10, 10, 60, 36);
    swatch->colour = juce::Colour (0x40102030);

    // The SafePointer turns null when the call-out is deleted, which lets the last check detect
    // the closing without touching a dead object.
    juce::Component::SafePointer<juce::CallOutBox> box (&swatch->openPicker());
    orvane_test::runMessages (50);
    ASSERT_NE (box.getComponent(), nullptr);
    EXPECT_EQ (box->getParentComponent(), &page) << "the call-out opens inside the page";
    // The picker is not a direct child of the call-out but sits one level down, inside a content
    // component whose size is checked below.
    juce::ColourSelector* picker = nullptr;
    for (auto* child : box->getChildren())
        for (auto* grandChild : child->getChildren())
            if (auto* found = dynamic_cast<juce::ColourSelector*> (grandChild))
                picker = found;
    ASSERT_NE (picker, nullptr);
    // The swatch's alpha 0x40 is replaced by 0xff for display only; the swatch itself must keep
    // 0x40.
    EXPECT_EQ (picker->getCurrentColour().getARGB(), 0xff102030u);
    const auto fontSize = f.ui.fontSize;
    EXPECT_EQ (picker->getParentComponent()->getWidth(), juce::roundToInt (12.0f * fontSize));
    EXPECT_EQ (picker->getParentComponent()->getHeight(), juce::roundToInt (10.0f * fontSize));
    // Lets delayed notifications from the picker arrive, so that a late callback altering the
    // swatch would be caught here.
    orvane_test::runMessagesPastTimersDueWithin (50);
    EXPECT_EQ (swatch->colour.getARGB(), 0x40102030u) << "opening changes nothing";

    // The swatch goes while its call-out is open: the call-out closes and a later pick reaches nobody.
    swatch.reset();
    // Must come before messages are pumped again: `picker` is a plain pointer into the call-out's
    // content and dangles once the call-out is deleted.
    picker->setCurrentColour (juce::Colours::green);
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return box.getComponent() == nullptr; }, 20000));
}

TEST (ColourOpacitySelector, OpacitySetsTheAlphaByte)
{
    UIFixture f;
    juce::Component page;
    kwgui::ColourOpacitySelector row (f.ui, page, true);
    row.setColour (juce::Colour (0xff123456));

    // Alpha is the opacity times 255, rounded to nearest: 0.1 gives 25.5 and so 26, 0.25 gives
    // 63.75 and so 64, 0.5 gives 127.5 and so 128.
    const std::pair<double, juce::uint8> cases[] = {{0.0, 0}, {0.1, 26}, {0.25, 64}, {0.5, 128}, {1.0, 255}};
    for (const auto& [opacity, alpha] : cases)
    {
        row.getOpacitySlider().getSlider().setValue (opacity, juce::sendNotificationSync);
        EXPECT_EQ (row.getColour().getAlpha(), alpha) << opacity;
        EXPECT_EQ (row.getColour().withAlpha (juce::uint8 (255)).getARGB(), 0xff123456u) << "the colour itself stays";
    }

    // Showing a colour keeps its exact alpha, although the slider moves in steps of 0.01.
    row.setColour (juce::Colour (0x1b123456));
    EXPECT_EQ (row.getColour().getAlpha(), 0x1b);
    // 0x1b is 27, and 27 / 255 = 0.106 snaps to 0.11 on the slider. Reading alpha back from the
    // slider would give 0.11 x 255 = 28, so the row has to keep the colour's own alpha until the
    // slider is moved.
    EXPECT_NEAR (row.getOpacitySlider().getSlider().getValue(), 0.11, 1e-9);
}

TEST (ColourOpacitySelector, RowLayoutWithAndWithoutOpacity)
{
    UIFixture f;
    juce::Component page;
    kwgui::ColourOpacitySelector withSlider (f.ui, page, true);
    kwgui::ColourOpacitySelector withoutSlider (f.ui, page, false);
    for (auto* row : {&withSlider, &withoutSlider})
    {
        row->setBounds (0, 0, 375, 43);
        // The swatch is a square as wide as the row is high, and the slider takes the other 375 -
        // 43 = 332 px.
        EXPECT_EQ (row->getSelector().getBounds(), juce::Rectangle<int> (0, 0, 43, 43));
        EXPECT_EQ (row->getOpacitySlider().getBounds(), juce::Rectangle<int> (43, 0, 332, 43));
    }
    EXPECT_EQ (withSlider.getOpacitySlider().getParentComponent(), &withSlider);
    // Without opacity the slider still exists and is laid out, but it has no parent and so is
    // never shown with the row.
    EXPECT_EQ (withoutSlider.getOpacitySlider().getParentComponent(), nullptr);
}

TEST (ColourMapSelector, StripShowsTheChosenMapInEqualSlices)
{
    UIFixture f;
    kwgui::ColourMapSelector selector (f.ui);
    selector.setBounds (0, 0, 375, 43);
    EXPECT_EQ (selector.getSelectedMapIndex(), -1);

    // With nothing chosen only the strip's backing shows.
    auto image = orvane_test::paintComponent (selector, kBackdrop);
    for (const auto& map : kwgui::kColourMaps)
        for (const auto& colour : map)
            EXPECT_EQ (orvane_test::countPixelsNear (image, colour, 2), 0);

    const auto strip = selector.getStripArea();
    const auto y = juce::roundToInt (strip.getCentreY());
    // Box ids start at 1 while the map table starts at 0, hence the `mapId - 1` below.
    for (const int mapId : {1, 4})
    {
        selector.getBox().setSelectedId (mapId, juce::sendNotificationSync);
        image = orvane_test::paintComponent (selector, kBackdrop);
        orvane_test::savePng (image, "colour-map-" + juce::String (mapId));
        const auto& map = kwgui::kColourMaps[static_cast<size_t> (mapId - 1)];

        // Walk the strip's middle row: the map's colours in order, in slices of equal width.
        const auto inset = 0.375f * f.ui.fontSize;
        // Half of the inset lies on each side of the slices, so the slices share the strip's width
        // less one whole inset.
        const auto left = strip.getX() + inset / 2.0f;
        const auto slice = (strip.getWidth() - inset) / static_cast<float> (map.size());
        for (size_t i = 0; i < map.size(); ++i)
        {
            // Samples the middle of each slice, well away from edges where two colours may blend.
            const auto x = juce::roundToInt (left + (static_cast<float> (i) + 0.5f) * slice);
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), map[i].getARGB()) << mapId << " slice " << i;
        }
        std::vector<juce::uint32> runs;
        // Collects the colour changes along the row, leaving out the outermost pixels because they
        // may mix with the backing.
        for (int x = juce::roundToInt (left) + 1; x < juce::roundToInt (left + map.size() * slice) - 1; ++x)
            if (const auto c = image.getPixelAt (x, y).getARGB(); runs.empty() || runs.back() != c)
                runs.push_back (c);
        // With n colours there are at least n runs, and at most one blended pixel run at each of
        // the n - 1 inner edges. For 10 colours that allows 10 to 19 runs.
        EXPECT_GE (runs.size(), map.size());
        EXPECT_LE (runs.size(), 2 * map.size() - 1) << "slice edges may blend, nothing else";
    }
    EXPECT_EQ (selector.getBox().getNumItems(), 6);
}

TEST (ClickButton, IconTakesTheTextColourHalfAtRestFullUnderThePointer)
{
    UIFixture f;
    f.ui.colours[0] = juce::Colour (0xff40c0ff);
    auto icon = juce::Drawable::createFromImageData (BinaryData::xmark_svg, BinaryData::xmark_svgSize);
    ASSERT_NE (icon, nullptr);
    // The button gets a plain pointer and `icon` stays the owner; being declared first, it is
    // destroyed after the button.
    kwgui::ClickButton button (f.ui, icon.get());
    button.setBounds (0, 0, 29, 29);
    EXPECT_EQ (button.getButton().getBounds(), button.getLocalBounds());

    const auto atRest = orvane_test::paintComponent (button);
    orvane_test::savePng (atRest, "click-button");
    // The peak alpha stands for the icon's opacity, since antialiased edge pixels are always
    // fainter than its solid parts.
    const auto maxAlpha = [] (const juce::Image& image)
    {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = std::max (alpha, (int)image.getPixelAt (x, y).getAlpha());
        return alpha;
    };
    EXPECT_NEAR (maxAlpha (atRest), 0x80, 2);
    // The alpha limit of 100 lies below the resting 128, so solid icon pixels count and faint
    // edges do not. The blue and red limits fit 0xff40c0ff, whose red is 64 and blue 255.
    EXPECT_GT (orvane_test::countPixels (atRest, [] (juce::Colour c)
                                         { return c.getAlpha() > 100 && c.getBlue() > 200 && c.getRed() < 100; }),
               10);

    button.getButton().setState (juce::Button::buttonOver);
    EXPECT_EQ (maxAlpha (orvane_test::paintComponent (button)), 255);

    // A new text colour shows after the next look-and-feel change.
    f.ui.colours[0] = juce::Colour (0xffff4000);
    // Changing the colour array notifies nobody, so the button has to be told before it is painted
    // again.
    button.sendLookAndFeelChange();
    button.getButton().setState (juce::Button::buttonNormal);
    EXPECT_GT (orvane_test::countPixels (orvane_test::paintComponent (button), [] (juce::Colour c)
                                         { return c.getAlpha() > 100 && c.getRed() > 200 && c.getBlue() < 60; }),
               10);
}
} // namespace
