#include "gui/GuiTestSupport.h"
#include "gui/NameLookAndFeel.h"
#include "parameters/SharedTables.h"

#include <cmath>

using namespace orvane_test;

namespace
{
/** A label drawn by a name look-and-feel into a transparent image, large enough for solid glyph interiors. */
juce::Image drawn (kwgui::NameLookAndFeel& look, const juce::String& name)
{
    look.setFontHeight (40.0f);
    juce::Label label ({}, "MWM");
    label.setLookAndFeel (&look);
    label.setBounds (0, 0, 160, 60);
    auto image = paintComponent (label);
    label.setLookAndFeel (nullptr);
    savePng (image, "name-label-" + name);
    return image;
}

/** The most opaque pixel of an image (a glyph's fully covered interior shows the text colour itself). */
juce::Colour mostOpaque (const juce::Image& image)
{
    juce::Colour best = juce::Colours::transparentBlack;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                best = c;
    return best;
}

void expectSameRGB (juce::Colour a, juce::Colour b, int tolerance = 0)
{
    EXPECT_NEAR (a.getRed(), b.getRed(), tolerance);
    EXPECT_NEAR (a.getGreen(), b.getGreen(), tolerance);
    EXPECT_NEAR (a.getBlue(), b.getBlue(), tolerance);
}
} // namespace

// Without the colour map the text is the interface text colour at alpha 128 times the factor, rounded halves to
// even and capped at 255, whatever alpha the text colour has of its own.
TEST (NameLookAndFeel, WithoutTheColourMapTheTextColourTakesAlpha128TimesTheFactor)
{
    UIFixture f;
    f.ui.colours[0] = juce::Colour (0x30d0a070); // its own alpha (0x30) plays no part
    kwgui::NameLookAndFeel look (f.ui);
    look.setUseColourMap (false);

    const struct
    {
        float factor;
        int alpha;
    } cases[] = {{1.0f, 128}, {0.5f, 64}, {1.5f, 192}, {2.0f, 255}, {3.0f, 255}, {0.0f, 0}, {-1.0f, 0},
                 // 128 x 0.66015625 = 84.5 and 128 x 0.67578125 = 86.5: halves go to the even neighbour.
                 {0.66015625f, 84}, {0.67578125f, 86}};
    for (const auto& c : cases)
    {
        look.setAlphaFactor (c.factor);
        const auto colour = look.getTextColour();
        EXPECT_EQ (colour.getAlpha(), c.alpha) << "factor " << c.factor;
        expectSameRGB (colour, f.ui.colours[0]);
    }

    // What drawLabel draws: the glyphs' solid parts in that colour; nothing at all at factor 0.
    look.setAlphaFactor (1.0f);
    const auto shown = mostOpaque (drawn (look, "text-colour"));
    EXPECT_EQ (shown.getAlpha(), 128);
    expectSameRGB (shown, f.ui.colours[0], 2);
    look.setAlphaFactor (0.0f);
    EXPECT_EQ (mostOpaque (drawn (look, "invisible")).getAlpha(), 0);
}

// With the colour map the text takes entry colourIdx modulo the map's size of the chosen map, its alpha times the
// factor; a change of the chosen map recolours the label.
TEST (NameLookAndFeel, WithTheColourMapTheIndexWrapsAroundTheChosenMap)
{
    UIFixture f;
    kwgui::NameLookAndFeel look (f.ui);
    for (const size_t map : {0u, 1u, 2u})
    {
        f.ui.colourMap1Idx = map;
        const auto& colours = kwgui::kColourMaps[map];
        for (const size_t index : {size_t (0), size_t (3), colours.size() - 1, colours.size(), colours.size() + 3,
                                   3 * colours.size() + 1})
        {
            look.setColourIdx (index);
            EXPECT_EQ (look.getTextColour(), colours[index % colours.size()]) << "map " << map << " index " << index;
        }
    }

    // The map's colours are opaque: a factor of 1 keeps alpha 255, 0.5 gives 127.5, which rounds to the even 128.
    f.ui.colourMap1Idx = 2;
    look.setColourIdx (kwgui::kColourMaps[2].size() + 1);
    look.setAlphaFactor (0.5f);
    EXPECT_EQ (look.getTextColour().getAlpha(), 128);
    look.setAlphaFactor (1.0f);
    const auto shown = mostOpaque (drawn (look, "colour-map"));
    EXPECT_EQ (shown.getAlpha(), 255);
    expectSameRGB (shown, kwgui::kColourMaps[2][1], 2);
}
