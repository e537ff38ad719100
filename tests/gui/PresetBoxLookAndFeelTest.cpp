/*
 * Checks how the preset menu and the preset box are drawn, and when the trigger buttons click. The
 * drawing tests call the look-and-feel on an image, or paint a box that uses it, and judge the
 * result by single pixels or by counting pixels near a colour, so they do not depend on exact
 * glyph shapes. Menu items are painted over the menu's own background colour, and whatever differs
 * from it counts as drawn. No test here opens a menu.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/PresetBoxLookAndFeel.h"
#include "gui/TriggerButton.h"

namespace
{
using kwgui::PresetBoxLookAndFeel;

const juce::Colour kMenuGrey (PresetBoxLookAndFeel::kMenuBackground);

// The test cases fill this by position: {true, false, true} is an active, unhighlighted, ticked
// entry.
struct ItemLook
{
    bool isActive, isHighlighted, isTicked;
};

// Passes no separator, sub-menu, shortcut, icon or text colour, so the entry's colour is the
// look-and-feel's own choice from the text and the three flags.
juce::Image paintItem (PresetBoxLookAndFeel& laf, const juce::String& text, ItemLook look)
{
    juce::Image image (juce::Image::ARGB, PresetBoxLookAndFeel::kItemWidth, PresetBoxLookAndFeel::kItemHeight, true);
    juce::Graphics g (image);
    g.fillAll (kMenuGrey);
    laf.drawPopupMenuItem (g, image.getBounds(), false, look.isActive, look.isHighlighted, look.isTicked, false, text,
                           {}, nullptr, nullptr);
    return image;
}

// The comparison is exact, so the soft edges of glyphs count as well as their solid parts.
int inkPixels (const juce::Image& image)
{
    return orvane_test::countPixels (image, [] (juce::Colour c) { return c != kMenuGrey; });
}

TEST (PresetBoxLookAndFeel, SizesAreFixed)
{
    PresetBoxLookAndFeel laf;
    for (const auto* text : {"", "Default", "a very long preset name that would need far more than 150 pixels"})
    {
        int w = 0, h = 0;
        // The requested standard height of 40 must be ignored, and both sizes start at 0, so the
        // call has to write them itself.
        laf.getIdealPopupMenuItemSize (text, false, 40, w, h);
        EXPECT_EQ (w, 150) << text;
        EXPECT_EQ (h, 25) << text;
    }
    EXPECT_EQ (laf.getPopupMenuBorderSize(), 5);
}

TEST (PresetBoxLookAndFeel, EntryColoursFollowTheirState)
{
    PresetBoxLookAndFeel laf;
    const auto orange = juce::Colours::orange;
    const auto white = juce::Colours::white;
    const auto grey = juce::Colours::lightgrey;

    struct Case
    {
        const char* text;
        ItemLook look;
        juce::Colour present, absent;
    };
    const Case cases[] = {
        {"Default", {true, false, true}, orange, white},        // the current preset, when it is "Default"
        {"Default", {true, true, false}, white, orange},        // highlighted
        {"Default", {true, false, false}, orange, white},       // neither
        {"Vocal Cleaner", {true, false, true}, white, orange},  // the current preset
        {"Vocal Cleaner", {false, true, false}, grey, white},   // inactive, even when highlighted
        {"Vocal Cleaner", {true, false, false}, grey, white},   // an ordinary entry
    };
    // The absent colour of each case is one that the edges of the present colour's glyphs cannot come near.
    int n = 0;
    for (const auto& c : cases)
    {
        const auto image = paintItem (laf, c.text, c.look);
        // The picture takes the number before the increment and the messages below show the one
        // after it: a failure ending in 3 belongs to picture 2.
        orvane_test::savePng (image, "preset-menu-item-" + juce::String (n++));
        EXPECT_GT (orvane_test::countPixelsNear (image, c.present, 16), 20) << c.text << " " << n;
        EXPECT_EQ (orvane_test::countPixelsNear (image, c.absent, 16), 0) << c.text << " " << n;
    }

    // The current preset is drawn larger and heavier than the same entry unmarked.
    const auto strong = inkPixels (paintItem (laf, "Vocal Cleaner", {true, false, true}));
    const auto plain = inkPixels (paintItem (laf, "Vocal Cleaner", {true, false, false}));
    // Asks for over a quarter more ink: if the plain entry has 200 pixels, the marked one needs
    // more than 250.
    EXPECT_GT (strong, plain * 5 / 4);
}

TEST (PresetBoxLookAndFeel, MenuBackgroundAndSeparator)
{
    PresetBoxLookAndFeel laf;
    juce::Image image (juce::Image::ARGB, 100, 60, true);
    {
        // The block ends the Graphics before any pixel is read.
        juce::Graphics g (image);
        laf.drawPopupMenuBackground (g, 100, 60);
        // The item covers rows 20 to 29, so its middle is row 20 + 10 / 2 = 25.
        laf.drawPopupMenuItem (g, {0, 20, 100, 10}, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    EXPECT_EQ (image.getPixelAt (50, 40).getARGB(), PresetBoxLookAndFeel::kMenuBackground);
    // Two opposite corners stand for the black border around the whole menu.
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (99, 59).getARGB(), 0xff000000u);
    // The separator is a one-pixel line across the middle of its item.
    EXPECT_EQ (image.getPixelAt (50, 25).getARGB(), juce::Colours::lightgrey.getARGB());
    EXPECT_EQ (image.getPixelAt (50, 24).getARGB(), PresetBoxLookAndFeel::kMenuBackground);
    EXPECT_EQ (image.getPixelAt (50, 26).getARGB(), PresetBoxLookAndFeel::kMenuBackground);
}

TEST (PresetBoxLookAndFeel, DisplayNamesDropFoldersAndTheLastExtension)
{
    // Only the last extension goes, so "Mix.old.preset" keeps ".old", while "Live.2024" loses
    // ".2024" because whatever follows the last dot counts as one.
    const std::pair<juce::String, juce::String> cases[] = {
        {"Default", "Default"},
        {"Vocal Cleaner", "Vocal Cleaner"},
        {"/home/u/Presets/Mix/Mix.old.preset", "Mix.old"},
        {"/home/u/Presets/Live.2024", "Live"},
        {"/home/u/Presets/Lead.preset", "Lead"},
        {"", ""},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ (PresetBoxLookAndFeel::getDisplayName (text), name) << text;
}

TEST (PresetBoxLookAndFeel, TheBoxShowsOnlyItsTextInWhite)
{
    PresetBoxLookAndFeel laf;
    laf.labelFontSize = 30.0f;
    juce::ComboBox box;
    box.setLookAndFeel (&laf);
    box.addItem ("/somewhere/My Mix.preset", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (0, 0, 300, 40);

    const auto image = orvane_test::paintComponent (box, kMenuGrey);
    orvane_test::savePng (image, "preset-box-label");
    EXPECT_GT (orvane_test::countPixelsNear (image, juce::Colours::white, 16), 50);
    // White, greys and their blends have equal red and blue, so a pixel where the two differ comes
    // from something coloured.
    EXPECT_EQ (orvane_test::countPixels (image, [] (juce::Colour c) { return c.getRed() != c.getBlue(); }), 0)
        << "no coloured box decoration";
    // Detaches the box while the look-and-feel still exists, as JUCE asks.
    box.setLookAndFeel (nullptr);
}

TEST (TriggerButton, ClicksOnMouseDown)
{
    for (const auto type : {kwgui::TriggerButton::save, kwgui::TriggerButton::prev, kwgui::TriggerButton::next,
                            kwgui::TriggerButton::del})
    {
        kwgui::TriggerButton button (type);
        button.setBounds (0, 0, 50, 50);
        button.setVisible (true);
        int clicks = 0;
        button.onClick = [&clicks] { ++clicks; };

        // Through the component interface, as the desktop delivers it.
        auto& component = static_cast<juce::Component&> (button);
        // The click has to be counted before the button is released, and the release must not add
        // a second one.
        component.mouseDown (orvane_test::mouseEventAt (button, {25.0f, 25.0f}));
        EXPECT_EQ (clicks, 1) << type;
        component.mouseUp (orvane_test::mouseEventAt (button, {25.0f, 25.0f}));
        EXPECT_EQ (clicks, 1) << type;

        // Its picture changes while it is held down.
        const auto atRest = orvane_test::paintComponent (button);
        // Sets the held state directly, so the second picture needs no further mouse event.
        button.setState (juce::Button::buttonDown);
        const auto pressed = orvane_test::paintComponent (button);
        EXPECT_GT (inkPixels (atRest), 0);
        EXPECT_GT (orvane_test::countPixels (atRest, [] (juce::Colour c) { return c.getAlpha() > 0; }), 100);
        int differing = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                differing += atRest.getPixelAt (x, y) != pressed.getPixelAt (x, y) ? 1 : 0;
        // Out of 50 x 50 = 2500 pixels, more than 50 must change, so a few stray edge pixels do
        // not pass as a pressed look.
        EXPECT_GT (differing, 50) << type;
    }
}
} // namespace
