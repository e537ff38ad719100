#pragma once

#include <juce_graphics/juce_graphics.h>

namespace assetgen
{
/** Encodes `image` as a PNG that keeps every pixel: indexed when it has at most 256 distinct colours (flat
    artwork, a fraction of the size), otherwise 8-bit true colour, with alpha unless every pixel is opaque.
    Colours are stored unpremultiplied, each chosen so that the framework's loader gives back the premultiplied
    pixel drawn (see showsAsDrawn for the one case it cannot). Returns false if the encoder fails. */
bool encodeLosslessPng (const juce::Image& image, juce::MemoryBlock& result);

/** Whether `decoded`, read back by the framework's PNG loader, shows every pixel of `drawn`: the same when both are
    compared premultiplied, except a full-strength channel (equal to alpha) under alpha 128 to 254, which that
    loader can only give back one lower. */
bool showsAsDrawn (const juce::Image& drawn, const juce::Image& decoded);
} // namespace assetgen
