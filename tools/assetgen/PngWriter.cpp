#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace assetgen
{
namespace
{
constexpr size_t kPaletteSize = 256;

/** The straight value to store for premultiplied channel `p` under alpha `a` (0 < a < 255). The framework's
    loader premultiplies a stored value s as (s * a + 127) >> 8, which is not the inverse of dividing by a / 255,
    so the nearest straight value can come back one off. Of the values that come back as exactly `p`, this takes
    the one nearest the true straight colour. Only a full-strength channel (p == a) under alpha 128 to 254 has
    no such value; 255 then gives the nearest the loader can show, a - 1. */
juce::uint32 storedChannel (juce::uint32 p, juce::uint32 a)
{
    const auto nearest = std::min (255u, (p * 255u + a / 2) / a);
    // s * a must lie in [256p - 127, 256p + 128] for the loader to give back p.
    const auto lowest = p == 0 ? 0u : (256u * p - 127u + a - 1u) / a;
    const auto highest = std::min (255u, (256u * p + 128u) / a);
    if (lowest > highest)
        return 255u;
    return std::clamp (nearest, lowest, highest);
}

/** Straight 0xAARRGGBB of every pixel, row by row, chosen so the framework's loader gives back the premultiplied
    pixel drawn (see storedChannel). Every fully transparent pixel gives 0, so it costs one palette entry and
    compresses as a run. */
std::vector<juce::uint32> straightPixels (const juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<juce::uint32> argb;
    argb.reserve ((size_t) w * (size_t) h);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const auto* pixel = bitmap.getPixelPointer (x, y);
            if (bitmap.pixelFormat == juce::Image::RGB)
            {
                argb.push_back (reinterpret_cast<const juce::PixelRGB*> (pixel)->getInARGBMaskOrder());
                continue;
            }
            if (bitmap.pixelFormat == juce::Image::SingleChannel)
            {
                argb.push_back (*pixel == 0 ? 0u : ((juce::uint32) *pixel << 24 | 0xffffffu));
                continue;
            }
            const auto& premultiplied = *reinterpret_cast<const juce::PixelARGB*> (pixel);
            const juce::uint32 a = premultiplied.getAlpha();
            if (a == 0 || a == 255)
            {
                argb.push_back (a == 0 ? 0u : premultiplied.getInARGBMaskOrder());
                continue;
            }
            argb.push_back (a << 24 | storedChannel (premultiplied.getRed(), a) << 16
                            | storedChannel (premultiplied.getGreen(), a) << 8 | storedChannel (premultiplied.getBlue(), a));
        }
    }
    return argb;
}

/** The image's colours in order of first use and each pixel's index into them; empty when a palette cannot
    hold them all. */
std::vector<juce::uint32> paletteOf (const std::vector<juce::uint32>& argb, std::vector<png_byte>& indices)
{
    std::vector<juce::uint32> colours;
    std::unordered_map<juce::uint32, png_byte> lookup;
    indices.resize (argb.size());
    for (size_t i = 0; i < argb.size(); ++i)
    {
        const auto [it, inserted] = lookup.try_emplace (argb[i], (png_byte) colours.size());
        if (inserted)
        {
            if (colours.size() == kPaletteSize)
                return {};
            colours.push_back (argb[i]);
        }
        indices[i] = it->second;
    }
    return colours;
}

void writeToBlock (png_structp png, png_bytep data, png_size_t length)
{
    static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (png))->write (data, length);
}

void flush (png_structp) {}

bool writePng (int w, int h, const std::vector<juce::uint32>& argb, const std::vector<juce::uint32>& palette,
               const std::vector<png_byte>& indices, bool opaque, juce::MemoryBlock& result)
{
    juce::MemoryOutputStream stream (result, false);
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        return false;
    }
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    const bool indexed = ! palette.empty();
    png_set_write_fn (png, &stream, writeToBlock, flush);
    png_set_compression_level (png, 9);
    // Flat artwork repeats whole runs of pixels, which deflate finds in the raw rows; the difference filters
    // break those runs up at every anti-aliased edge (the knob strips grow by half with them).
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR (png, info, (png_uint_32) w, (png_uint_32) h, 8,
                  indexed ? PNG_COLOR_TYPE_PALETTE : (opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA),
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    std::vector<png_color> paletteEntries;
    std::vector<png_byte> alphas;
    for (const auto c : palette)
    {
        paletteEntries.push_back ({(png_byte) (c >> 16), (png_byte) (c >> 8), (png_byte) c});
        alphas.push_back ((png_byte) (c >> 24));
    }
    if (indexed)
        png_set_PLTE (png, info, paletteEntries.data(), (int) paletteEntries.size());
    if (indexed && ! opaque)
        png_set_tRNS (png, info, alphas.data(), (int) alphas.size(), nullptr);
    png_write_info (png, info);

    const size_t channels = indexed ? 1 : (opaque ? 3 : 4);
    std::vector<png_byte> row ((size_t) w * channels);
    for (size_t y = 0; y < (size_t) h; ++y)
    {
        const size_t first = y * (size_t) w;
        if (indexed)
        {
            std::copy_n (indices.begin() + (std::ptrdiff_t) first, w, row.begin());
        }
        else
        {
            auto out = row.begin();
            for (size_t i = first; i < first + (size_t) w; ++i)
            {
                const auto c = argb[i];
                *out++ = (png_byte) (c >> 16);
                *out++ = (png_byte) (c >> 8);
                *out++ = (png_byte) c;
                if (! opaque)
                    *out++ = (png_byte) (c >> 24);
            }
        }
        png_write_row (png, row.data());
    }
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    stream.flush();
    return true;
}
} // namespace

bool encodeLosslessPng (const juce::Image& image, juce::MemoryBlock& result)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0)
        return false;

    const auto argb = straightPixels (image);
    std::vector<png_byte> indices;
    const auto palette = paletteOf (argb, indices);
    const bool opaque = std::all_of (argb.begin(), argb.end(), [] (juce::uint32 c) { return (c >> 24) == 0xffu; });
    return writePng (w, h, argb, palette, indices, opaque, result);
}

bool showsAsDrawn (const juce::Image& drawn, const juce::Image& decoded)
{
    if (drawn.getBounds() != decoded.getBounds())
        return false;
    const auto argbDrawn = drawn.convertedToFormat (juce::Image::ARGB);
    const auto argbDecoded = decoded.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData want (argbDrawn, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData got (argbDecoded, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < drawn.getHeight(); ++y)
    {
        for (int x = 0; x < drawn.getWidth(); ++x)
        {
            const auto& p = *reinterpret_cast<const juce::PixelARGB*> (want.getPixelPointer (x, y));
            const auto& d = *reinterpret_cast<const juce::PixelARGB*> (got.getPixelPointer (x, y));
            const int a = p.getAlpha();
            if (d.getAlpha() != a)
                return false;
            const auto shows = [a] (int drawnValue, int decodedValue)
            { return decodedValue == drawnValue || (drawnValue == a && a >= 128 && a < 255 && decodedValue == a - 1); };
            if (! shows (p.getRed(), d.getRed()) || ! shows (p.getGreen(), d.getGreen()) || ! shows (p.getBlue(), d.getBlue()))
                return false;
        }
    }
    return true;
}
} // namespace assetgen
