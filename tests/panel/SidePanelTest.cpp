/*
 * Checks band 2's side-chain bar: when it shows, how wide it is for a given side Q, and which
 * pixels it paints. SideRig sets the band's parameters and places the handle before it builds the
 * panel, so a test starts with a bar that is due to show. A test then changes parameters through
 * set, calls updateFrame so that the panel takes them over, and reads the visibility, the half
 * width or a painted picture. The reads have to follow updateFrame, since a change alone does not
 * move the bar.
 */
#include "ThreadedTest.h"
#include "panel/PanelTestSupport.h"
#include "panel/SidePanel.h"

#include <cmath>

using namespace orvane_test;
using kwpanel::SidePanel;
using orvane_test::display::halfBandwidth;

namespace
{
constexpr int kSideWidth = 860, kSideHeight = 440;
constexpr float kHandleX = 430.0f;

/** Band 2's side-chain bar over an 860 x 440 curve area, its side handle at x 430 near the bottom. */
struct SideRig : ProcessorUIFixture
{
    SideRig()
    {
        set ("selected_band_idx", 2.0f);
        set ("active02", 1.0f);
        set ("dynamic_on02", 1.0f);
        set ("side_Q02", 0.707f);
        handle.setSize (kSideWidth, kSideHeight);
        handle.updateButton ({kHandleX, 411.4f});
        side = std::make_unique<SidePanel> (2, processor.parameters, processor.parametersNA, ui, handle);
        side->setSize (kSideWidth, kSideHeight);
    }

    /** The side Q whose bar has the given half width, as the parameter stores it. */
    float setHalfWidth (float pixels)
    {
        // Solves h = 860 / ln 2200 * asinh (1 / (2 Q)) for Q. For 73.59 pixels the argument of
        // sinh is 0.6586, its sinh 0.707 and Q again 0.707. The value is read back because the
        // expected width has to come from the Q the panel sees, not from the one asked for.
        set ("side_Q02", (float)(0.5 / std::sinh (pixels * std::log (2200.0) / kSideWidth)));
        return get ("side_Q02");
    }

    // Declared before the panel, which is given this handle, so that the panel is destroyed first.
    kwgui::Dragger handle{ui};
    std::unique_ptr<SidePanel> side;
};

/** Columns of row y where the bar left any colour. */
std::vector<int> barColumns (const juce::Image& image, int y)
{
    // Any alpha above 0 counts, so a partly covered edge column is included. This needs a picture
    // painted on a transparent background.
    std::vector<int> columns;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() > 0)
            columns.push_back (x);
    return columns;
}
} // namespace

TEST (SidePanel, ShownOnlyForTheSelectedActiveDynamicBand)
{
    SideRig rig;
    struct Case
    {
        const char* name;
        float selected, active, dynamic;
        bool shown;
    };
    // The cases share one rig and run in order: the last repeats the first to show that a hidden
    // bar comes back.
    for (const auto& c : {Case{"selected, active, dynamic", 2, 1, 1, true}, Case{"static", 2, 1, 0, false},
                          Case{"inactive", 2, 0, 1, false}, Case{"another band selected", 5, 1, 1, false},
                          Case{"back again", 2, 1, 1, true}})
    {
        rig.set ("selected_band_idx", c.selected);
        rig.set ("active02", c.active);
        rig.set ("dynamic_on02", c.dynamic);
        rig.side->updateFrame();
        EXPECT_EQ (rig.side->isVisible(), c.shown) << c.name;
    }
    // Both start as true, so the check passes only if the panel reports false for the two of them.
    bool self = true, children = true;
    rig.side->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "the handle layer above takes every click";
}

ORVANE_THREADED_TEST (SidePanel, BarWidthFollowsTheSideQOnTheFirstShownFrame)
{
    SideRig rig;
    rig.side->updateFrame();
    EXPECT_NEAR (rig.side->getHalfWidth(), 73.59f, 0.01f) << "Q 0.707 on 860 px";
    EXPECT_NEAR (rig.side->getHalfWidth(), halfBandwidth (0.707), 0.01f);

    // A change heard while hidden waits for the next frame in which the bar shows.
    rig.set ("selected_band_idx", 4.0f);
    rig.set ("side_Q02", 2.0f);
    rig.side->updateFrame();
    // Still the width for Q 0.707, because this frame ran with band 4 selected.
    EXPECT_NEAR (rig.side->getHalfWidth(), 73.59f, 0.01f);
    rig.set ("selected_band_idx", 2.0f);
    rig.side->updateFrame();
    // Q 2 gives asinh (0.25) = 0.2475 and so about 27.65 px.
    EXPECT_NEAR (rig.side->getHalfWidth(), halfBandwidth (2.0), 0.01f);

    // From a host's thread the listener only stores; the frame picks it up.
    onOtherThread ([&] { rig.set ("side_Q02", 0.5f); });
    rig.side->updateFrame();
    EXPECT_NEAR (rig.side->getHalfWidth(), halfBandwidth (0.5), 0.01f);
}

TEST (SidePanel, BarLeavesAGapAroundTheHandle)
{
    SideRig rig;
    struct Case
    {
        const char* name;
        float halfWidth;
        bool left, right;
    };
    // The bar runs from cx - h to cx - 7 and from cx + 9 to cx + h.
    for (const auto& c :
         {Case{"wide", 73.59f, true, true}, Case{"9 px", 8.95f, true, false}, Case{"7 px", 6.95f, false, false}})
    {
        SCOPED_TRACE (c.name);
        // The expected width h is computed from the stored Q, so rounding in the parameter cannot
        // fail the pixel checks below.
        const auto q = rig.setHalfWidth (c.halfWidth);
        rig.side->updateFrame();
        const auto h = halfBandwidth (q);
        ASSERT_NEAR (rig.side->getHalfWidth(), h, 0.01f);

        const auto picture = paintComponent (*rig.side);
        if (c.halfWidth > 70.0f)
        {
            const auto shown = paintComponent (*rig.side, rig.ui.colours[1]);
            savePng (shown, "side_layer");
            savePng (shown.getClippedImage ({330, 0, 200, 30}).rescaled (800, 120), "side_bar_x4");
        }
        // Row 4 lies inside the 10 rows where the bar has colour.
        const auto columns = barColumns (picture, 4);
        const auto leftOf = [&] (float x)
        { return std::count_if (columns.begin(), columns.end(), [x] (int col) { return col < x; }); };
        const auto inside = [&] (float from, float to)
        { return std::count_if (columns.begin(), columns.end(), [=] (int col) { return col >= from && col < to; }); };
        EXPECT_EQ (leftOf (kHandleX - h - 1.0f), 0) << "nothing left of the bar";
        EXPECT_EQ (inside (kHandleX - 7.0f, kHandleX + 9.0f), 0) << "the gap around the handle";
        EXPECT_EQ (inside (kHandleX + h + 1.0f, (float)kSideWidth), 0) << "nothing right of the bar";
        // Rounding down takes in the partly covered first column: h 73.59 starts the bar at
        // 356.41, so column 356 counts. At h 6.95 the range runs from 423 to 423 and is empty.
        EXPECT_EQ (inside (std::floor (kHandleX - h), kHandleX - 7.0f) > 0, c.left);
        EXPECT_EQ (inside (kHandleX + 9.0f, kHandleX + h + 1.0f) > 0, c.right);
        if (c.left)
        {
            // For h 73.59, columns 357 to 422 are 66 whole ones and the bound is 66 - 1 = 65,
            // which leaves room for one edge column.
            EXPECT_GE (inside (kHandleX - h, kHandleX - 7.0f), (int)(h - 7.0f) - 1) << "the left part is solid";
        }

        // The bar fades out over its first 10 rows: the band's colour on top, nothing from row 10 down.
        EXPECT_EQ (countPixels (picture.getClippedImage ({0, 10, kSideWidth, kSideHeight - 10}),
                                [] (juce::Colour p) { return p.getAlpha() > 0; }),
                   0);
        if (c.right)
        {
            // Five columns in from the left edge, clear of its partial coverage, and in row 0,
            // where the fade is strongest.
            const auto top = picture.getPixelAt ((int)(kHandleX - h) + 5, 0);
            const auto band = rig.ui.getColourMap1Colour (2);
            EXPECT_GT (top.getAlpha(), 100);
            EXPECT_NEAR (top.getRed(), band.getRed(), 20);
            EXPECT_NEAR (top.getGreen(), band.getGreen(), 20);
            EXPECT_NEAR (top.getBlue(), band.getBlue(), 20);
        }
    }
}
