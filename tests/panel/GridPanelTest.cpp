#include "panel/BackgroundPanel.h"
#include "panel/PanelTestSupport.h"

#include <cmath>

using namespace orvane_test;

namespace
{
struct Grid : UIFixture
{
    Grid() { background.setBounds (0, 0, 860, 440); }

    kwpanel::BackgroundPanel background{ui};
};

float fractionOfHz (double hz)
{
    return static_cast<float> (std::log (hz / 10.0) / std::log (2200.0));
}
} // namespace

TEST (GridPanel, LinesSitOnTheAxesAndStopAboveTheLabels)
{
    Grid grid;
    const auto image = paintComponent (grid.background);
    savePng (image, "grid-860x440");
    savePng (paintComponent (grid.background, juce::Colours::black, 1.4f), "grid-860x440-x1.4-on-black");

    // 300 Hz: an unlabelled line a tenth of a font size wide, from the top down to 13 pixels above the bottom.
    const auto x300 = 860.0f * fractionOfHz (300.0);
    EXPECT_NEAR (x300, 380.06f, 0.01f);
    bool found = false;
    for (const auto& r : grid.background.getGridPanel().getMinorLines())
        if (std::abs (r.getCentreX() - x300) < 0.01f)
        {
            found = true;
            EXPECT_NEAR (r.getWidth(), 1.43f, 0.01f);
            EXPECT_EQ (r.getY(), 0.0f);
            EXPECT_EQ (r.getBottom(), 427.0f);
        }
    EXPECT_TRUE (found);
    const int column = (int)x300; // pixel 380 is three quarters covered by the line
    for (int y = 0; y <= 426; ++y)
        ASSERT_GT (image.getPixelAt (column, y).getAlpha(), 0) << "row " << y;
    for (int y = 427; y < 440; ++y)
        EXPECT_EQ (image.getPixelAt (column, y).getAlpha(), 0) << "row " << y;

    // Level lines: +12 dB one font size below the top, 0 dB on the centre, none at the bottom of the level area.
    const auto levelRows = [&] (float y) { return image.getPixelAt (600, (int)y).getAlpha(); };
    EXPECT_GT (levelRows (220.0f), 0);
    EXPECT_GT (levelRows (kDesignFontSize), 0);
    EXPECT_EQ (levelRows (200.0f), 0);
    EXPECT_EQ (levelRows (440.0f - kDesignFontSize), 0);
}

TEST (GridPanel, LabelsEndTheSameDistanceFromTheirLines)
{
    Grid grid;
    const auto& labels = grid.background.getGridPanel().getLabelBounds();
    const auto& fractions = kwpanel::GridPanel::kMajorFractions;
    for (size_t i = 0; i < labels.size(); ++i)
    {
        const bool movedRight = i == 2 || i == 3 || i == 4 || i == 8; // "100", "200", "500", "10k"
        EXPECT_NEAR (labels[i].getX() - fractions[i] * 860.0f, movedRight ? -30.0f : -35.0f, 1e-3f) << i;
        EXPECT_EQ (labels[i].getY(), 437.0f);
        EXPECT_EQ (labels[i].getHeight(), 5.0f);
    }
    EXPECT_NEAR (fractions[5], fractionOfHz (1000.0), 1e-6f);
}

TEST (GridPanel, AGridColourAtOnePercentOpacityOrLessShowsNothing)
{
    for (const float opacity : {0.0f, 0.01f, 0.02f})
    {
        Grid grid;
        grid.ui.colours[7] = grid.ui.colours[7].withAlpha (opacity); // as the opacity setting arrives
        grid.background.setBounds (0, 0, 860, 441);                  // a new size renders anew
        const auto image = paintComponent (grid.background);
        const auto visible = countPixels (image, [] (juce::Colour c) { return c.getAlpha() > 0; });
        EXPECT_EQ (visible > 0, opacity > 0.01f) << opacity;
    }
}
