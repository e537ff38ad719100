#include "assetgen/PngWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstring>
#include <functional>

namespace
{
// PNG colour types (the byte after the bit depth in the header chunk).
constexpr int kTrueColour = 2, kPalette = 3, kTrueColourWithAlpha = 6;

juce::Image filled (juce::Image::PixelFormat format, const std::function<juce::Colour (int x, int y)>& colourAt)
{
    juce::Image image (format, 256, 256, true);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            bitmap.setPixelColour (x, y, colourAt (x, y));
    return image;
}

juce::Image drawn (juce::Image::PixelFormat format, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (format, 120, 90, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

juce::PixelARGB& pixelAt (juce::Image::BitmapData& bitmap, int x, int y)
{
    return *reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
}

/** An ARGB image holding the given premultiplied pixels, stored as they are. */
juce::Image premultipliedPixels (const std::vector<std::array<juce::uint8, 4>>& argb)
{
    juce::Image image (juce::Image::ARGB, (int) argb.size(), 1, true);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    for (size_t i = 0; i < argb.size(); ++i)
        pixelAt (bitmap, (int) i, 0).setARGB (argb[i][0], argb[i][1], argb[i][2], argb[i][3]);
    return image;
}

/** For each alpha, the premultiplied channel values the framework's PNG loader can produce from a stored
    straight value, found by running its own premultiplication over every stored value. */
const std::array<std::bitset<256>, 256>& loaderValues()
{
    static const auto table = []
    {
        std::array<std::bitset<256>, 256> values;
        for (int a = 0; a < 256; ++a)
        {
            for (int s = 0; s < 256; ++s)
            {
                juce::PixelARGB pixel;
                pixel.setARGB ((juce::uint8) a, (juce::uint8) s, 0, 0);
                pixel.premultiply();
                values[(size_t) a].set (pixel.getRed());
            }
        }
        return values;
    }();
    return table;
}

/** What the best possible PNG of `image` reads back as: each premultiplied channel as drawn, or the nearest
    value the loader can produce when it cannot produce that one. */
juce::Image bestLoadable (const juce::Image& image)
{
    auto result = image.convertedToFormat (juce::Image::ARGB);
    result.duplicateIfShared();
    juce::Image::BitmapData bitmap (result, juce::Image::BitmapData::readWrite);
    const auto nearest = [] (int alpha, int value)
    {
        const auto& possible = loaderValues()[(size_t) alpha];
        for (int distance = 0;; ++distance)
        {
            if (value - distance >= 0 && possible[(size_t) (value - distance)])
                return (juce::uint8) (value - distance);
            if (value + distance < 256 && possible[(size_t) (value + distance)])
                return (juce::uint8) (value + distance);
        }
    };
    for (int y = 0; y < result.getHeight(); ++y)
    {
        for (int x = 0; x < result.getWidth(); ++x)
        {
            auto& p = pixelAt (bitmap, x, y);
            const int a = p.getAlpha();
            p.setARGB (p.getAlpha(), nearest (a, p.getRed()), nearest (a, p.getGreen()), nearest (a, p.getBlue()));
        }
    }
    return result;
}

/** Pixels that differ in any premultiplied channel; -1 if the sizes differ. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return -1;
    const auto argbA = a.convertedToFormat (juce::Image::ARGB), argbB = b.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData da (argbA, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (argbB, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += std::memcmp (da.getPixelPointer (x, y), db.getPixelPointer (x, y), 4) != 0 ? 1 : 0;
    return count;
}

juce::Image decode (const juce::MemoryBlock& png)
{
    juce::MemoryInputStream in (png, false);
    return juce::PNGImageFormat().decodeImage (in);
}

void saveForLooking (const juce::MemoryBlock& png, const juce::String& name)
{
    const auto folder = juce::File (ORVANE_TEST_OUTPUT_DIR).getChildFile ("assetgen");
    folder.createDirectory();
    folder.getChildFile (name + ".png").replaceWithData (png.getData(), png.getSize());
}
} // namespace

/** Whatever the image, the framework's loader reads the PNG back as the pixels drawn (bar the channels it cannot
    produce at all, which come back as near as it can), and the PNG takes the smallest form that holds them. */
TEST (AssetPngWriter, DecodesToTheImageInItsSmallestExactForm)
{
    struct Case
    {
        const char* name;
        juce::Image image;
        int colourType;
    };
    const Case cases[] = {
        // every alpha level with a different colour in each column: far more colours than a palette holds
        {"all alpha levels",
         filled (juce::Image::ARGB, [] (int x, int y)
                 { return juce::Colour ((juce::uint8) x, (juce::uint8) (255 - x), (juce::uint8) (x ^ y), (juce::uint8) y); }),
         kTrueColourWithAlpha},
        {"opaque gradient",
         filled (juce::Image::RGB, [] (int x, int y) { return juce::Colour ((juce::uint8) x, (juce::uint8) y, 90); }),
         kTrueColour},
        // a knob-like drawing: two colours over each other and over transparency, anti-aliased at fractions of a pixel
        {"overlapping anti-aliased shapes",
         drawn (juce::Image::ARGB,
                [] (juce::Graphics& g)
                {
                    g.setColour (juce::Colour (70, 66, 62).withAlpha (0.6f));
                    g.drawEllipse (12.3f, 7.6f, 70.2f, 70.2f, 5.3f);
                    g.setColour (juce::Colour (40, 35, 28));
                    g.fillEllipse (22.7f, 18.1f, 49.4f, 49.4f);
                    g.setColour (juce::Colour (247, 246, 244));
                    g.drawLine (47.4f, 42.8f, 97.1f, 11.9f, 3.7f);
                }),
         kTrueColourWithAlpha},
        // flat artwork: one colour whose edges only vary its alpha
        {"one anti-aliased colour",
         drawn (juce::Image::ARGB,
                [] (juce::Graphics& g)
                {
                    g.setColour (juce::Colour (40, 35, 28));
                    g.fillRoundedRectangle (3.3f, 2.6f, 110.2f, 80.5f, 13.7f);
                }),
         kPalette},
        // a full-strength channel: under most partial alphas the loader cannot give it back exactly
        {"one anti-aliased full-strength colour",
         drawn (juce::Image::ARGB,
                [] (juce::Graphics& g)
                {
                    g.setColour (juce::Colour (255, 192, 0));
                    g.fillEllipse (4.4f, 3.1f, 81.3f, 80.7f);
                }),
         kPalette},
        {"opaque flat panels",
         drawn (juce::Image::RGB,
                [] (juce::Graphics& g)
                {
                    g.fillAll (juce::Colour (20, 16, 9));
                    g.setColour (juce::Colour (30, 26, 20));
                    g.fillRect (10, 10, 60, 40);
                }),
         kPalette},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MemoryBlock png;
        ASSERT_TRUE (assetgen::encodeLosslessPng (c.image, png));
        ASSERT_GT (png.getSize(), 26u);
        EXPECT_EQ ((int) static_cast<const juce::uint8*> (png.getData())[25], c.colourType);
        saveForLooking (png, juce::String (c.name).replaceCharacter (' ', '-'));

        const auto decoded = decode (png);
        EXPECT_EQ (differingPixels (decoded, bestLoadable (c.image)), 0);
        EXPECT_TRUE (assetgen::showsAsDrawn (c.image, decoded));
    }
}

/** Every premultiplied value under every alpha, so no rounding of any channel can hide between drawn colours. */
TEST (AssetPngWriter, EveryPremultipliedValueComesBackAsNearAsTheLoaderAllows)
{
    // Row a holds alpha a; column v up to a holds red v, green a - v and blue v / 2 (a premultiplied channel never
    // exceeds its alpha); the rest of the row stays transparent.
    juce::Image image (juce::Image::ARGB, 256, 256, true);
    {
        juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        for (int a = 0; a < 256; ++a)
            for (int v = 0; v <= a; ++v)
                pixelAt (bitmap, v, a).setARGB ((juce::uint8) a, (juce::uint8) v, (juce::uint8) (a - v), (juce::uint8) (v / 2));
    }

    juce::MemoryBlock png;
    ASSERT_TRUE (assetgen::encodeLosslessPng (image, png));
    const auto decoded = decode (png);
    EXPECT_EQ (differingPixels (decoded, bestLoadable (image)), 0);
    EXPECT_TRUE (assetgen::showsAsDrawn (image, decoded));

    // Only a full-strength channel under alpha 128 to 254 is out of the loader's reach: in each such row, red at
    // v = a and green at v = 0, a pixel each.
    EXPECT_EQ (differingPixels (decoded, image), 2 * (254 - 128 + 1));
}

/** The generator's check accepts exactly what the loader can show of a drawing. */
TEST (AssetPngWriter, ShowsAsDrawnAllowsOnlyWhatTheLoaderCannotProduce)
{
    using Pixel = std::array<juce::uint8, 4>; // alpha, red, green, blue; premultiplied
    struct Case
    {
        const char* name;
        Pixel drawn, decoded;
        bool shows;
    };
    const Case cases[] = {
        {"the same", {200, 120, 60, 0}, {200, 120, 60, 0}, true},
        {"a reachable channel one lower", {200, 120, 60, 0}, {200, 119, 60, 0}, false},
        {"a reachable channel one higher", {200, 120, 60, 0}, {200, 120, 60, 1}, false},
        {"full strength under alpha 200, one lower", {200, 200, 60, 0}, {200, 199, 60, 0}, true},
        {"full strength under alpha 200, two lower", {200, 200, 60, 0}, {200, 198, 60, 0}, false},
        {"full strength under alpha 128, one lower", {128, 10, 128, 0}, {128, 10, 127, 0}, true},
        {"full strength under alpha 127, one lower", {127, 10, 127, 0}, {127, 10, 126, 0}, false},
        {"full strength when opaque, one lower", {255, 255, 0, 0}, {255, 254, 0, 0}, false},
        {"another alpha", {200, 120, 60, 0}, {199, 120, 60, 0}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // a plain opaque pixel beside each, so a check of only the first pixel would not pass
        EXPECT_EQ (assetgen::showsAsDrawn (premultipliedPixels ({{255, 1, 2, 3}, c.drawn}),
                                           premultipliedPixels ({{255, 1, 2, 3}, c.decoded})),
                   c.shows);
    }
    EXPECT_FALSE (assetgen::showsAsDrawn (premultipliedPixels ({{255, 1, 2, 3}}),
                                          premultipliedPixels ({{255, 1, 2, 3}, {255, 1, 2, 3}})));
}
