#include "panel/BackgroundPanel.h"
#include "panel/PanelTestSupport.h"

using namespace orvane_test;

namespace
{
/** A stand-in for the editor: paints a picture over its whole area and holds the display's bottom layer at an
    offset, the way the editor holds the display. */
struct Editor : UIFixture, juce::Component
{
    explicit Editor (bool carried)
    {
        picture = juce::Image (juce::Image::RGB, 900, 500, true);
        juce::Graphics g (picture);
        g.setGradientFill (
            juce::ColourGradient (juce::Colour (0xff102030), 0.0f, 0.0f, juce::Colour (0xffc0a080), 900.0f, 500.0f, false));
        g.fillAll();

        setBounds (0, 0, 900, 500);
        addAndMakeVisible (background);
        background.setBounds (kDisplay);
        if (carried)
            background.setBackdrop ([this] (juce::Graphics& bg) { paintPicture (bg, -background.getPosition()); });
    }

    void paintPicture (juce::Graphics& g, juce::Point<int> origin)
    {
        g.drawImageAt (picture, origin.x, origin.y);
    }

    void paint (juce::Graphics& g) override
    {
        ++paintCount;
        paintPicture (g, {});
    }

    static inline const juce::Rectangle<int> kDisplay{20, 30, 860, 440};
    juce::Image picture;
    int paintCount = 0;
    kwpanel::BackgroundPanel background{ui};
};

int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                 std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha())});
        }
    return largest;
}
} // namespace

TEST (BackgroundPanel, CarriedBackdropLooksLikeTheGridOverTheEditorAndHidesTheEditorBeneath)
{
    for (const float scale : {1.0f, 1.5f})
    {
        Editor beneath (false), carried (false);
        // The backdrop arrives after the layer has cached a transparent picture.
        paintComponent (carried, juce::Colours::transparentBlack, scale);
        carried.background.setBackdrop ([&carried] (juce::Graphics& bg)
                                        { carried.paintPicture (bg, -carried.background.getPosition()); });
        EXPECT_FALSE (beneath.background.isOpaque());
        EXPECT_TRUE (carried.background.isOpaque());

        const auto expected = paintComponent (beneath, juce::Colours::transparentBlack, scale);
        const auto shown = paintComponent (carried, juce::Colours::transparentBlack, scale);
        if (scale == 1.0f)
            savePng (shown, "background-panel-carried");
        // The grid is blended once over the same picture either way. At a fractional scale the picture is resampled
        // from the layer's origin instead of the editor's, which may round a channel by a step or two.
        EXPECT_LE (largestChannelDifference (expected, shown), scale == 1.0f ? 0 : 2) << scale;

        // A frame that repaints only the display no longer paints the editor beneath it.
        const auto before = carried.paintCount;
        juce::Image frame (juce::Image::RGB, 900, 500, true);
        juce::Graphics g (frame);
        g.reduceClipRegion (Editor::kDisplay);
        carried.paintEntireComponent (g, false);
        EXPECT_EQ (carried.paintCount, before) << scale;
    }
}

TEST (BackgroundPanel, RemovedBackdropLeavesTheLayerTransparentAgain)
{
    Editor editor (true);
    paintComponent (editor);
    editor.background.setBackdrop ({});
    EXPECT_FALSE (editor.background.isOpaque());
    // Top left of the display: no grid line or label there, so the layer alone shows nothing.
    const auto alone = paintComponent (editor.background);
    EXPECT_EQ (alone.getPixelAt (2, 2).getAlpha(), 0);
}
