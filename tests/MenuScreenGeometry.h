#pragma once

// Where the editor's drop-down boxes and their menus sit at the editor's default size (1000 x 700, the design's
// units), for tests that drive a real window with the real pointer from outside the editor: the built Standalone
// program and a hosted plug-in's editor.

#include "gui/GuiTestSupport.h"

namespace orvane_test::menus
{
// A double-click on band 1's button in the band selector switches the band on; the button then fills in.
inline const juce::Point<int> kBandOneButton{56, 526};
inline const juce::Rectangle<int> kBandOneButtonArea{36, 514, 42, 26};
// The band strip's filter-type box.
inline const juce::Point<int> kStripTypeBox{352, 571};
// Its menu opens upwards: five rows of 25 over 175, the first three holding the types, the last two over the box.
inline const juce::Rectangle<int> kTypeMenu{312, 476, 175, 125};
inline const juce::Rectangle<int> kTypeMenuEmptyRows{312, 551, 175, 50};
inline const juce::Point<int> kLowShelfRow{399, 513};
// The preset bar's name and the top of its menu: the "Presets" header, "Default", then the first group, whose
// sub-menu opens beside the menu, its first preset level with the group.
inline const juce::Point<int> kPresetName{500, 30};
inline const juce::Rectangle<int> kPresetMenuTop{305, 43, 280, 100};
inline const juce::Point<int> kFirstGroupRow{445, 122};
inline const juce::Rectangle<int> kFirstGroupMenu{600, 140, 140, 120};
inline const juce::Point<int> kFirstGroupFirstPreset{668, 122};

/** Pixels of an area that are near white. */
inline int nearWhitePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    return countPixels (image.getClippedImage (area),
                        [] (juce::Colour c) { return c.getRed() > 235 && c.getGreen() > 235 && c.getBlue() > 235; });
}

/** Whether the open type menu shows only its items: its empty rows add no near-white pixel to what the editor
    showed there with the menu closed (the strip's own light strokes), and its items add only their icons' light
    strokes (a white block under them would add thousands). */
inline bool typeMenuShowsOnlyItsItems (const juce::Image& open, const juce::Image& closed)
{
    return nearWhitePixels (open, kTypeMenuEmptyRows) <= nearWhitePixels (closed, kTypeMenuEmptyRows) &&
           nearWhitePixels (open, kTypeMenu) - nearWhitePixels (closed, kTypeMenu) <
               kTypeMenu.getWidth() * kTypeMenu.getHeight() / 50;
}

/** A change of an area large enough to be a menu appearing or going, or band 1's button filling in. */
inline constexpr double kMenuChange = 6.0;

/** A menu ignores button releases in its first 250 ms on screen, so that the release of the click that opened it
    chooses nothing; a user's click on an item always comes later. A test waits this long after a grab first shows a
    menu before clicking in it: the menu appeared before that grab, so the click always lands after the guard. */
inline constexpr int kMenuIgnoresClicksForMs = 300;
} // namespace orvane_test::menus
