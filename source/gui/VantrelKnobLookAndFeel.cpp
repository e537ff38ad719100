/*
 * Picks one film strip by knob type at construction, then turns each paint into a frame number, a
 * source rectangle in the strip and one scaled image draw. The frame drawn is remembered between
 * paints, so a dimmed slider can repeat it.
 */
#include "gui/VantrelKnobLookAndFeel.h"

#include "gui/EmbeddedImage.h"

namespace kwgui
{
VantrelKnobLookAndFeel::VantrelKnobLookAndFeel (Type type) : knobType (type)
{
    switch (type)
    {
    case big:
        filmStrip = loadEmbeddedImage ("knob_big_scaled_png");
        break;
    case middle:
        filmStrip = loadEmbeddedImage ("knob_middle_png");
        break;
    case small:
        filmStrip = loadEmbeddedImage ("knob_small_png");
        break;
    default:
        break;
    }
}

VantrelKnobLookAndFeel::~VantrelKnobLookAndFeel() = default;

int VantrelKnobLookAndFeel::frameForPosition (int type, double position)
{
    // Out-of-range or non-finite positions would address rows outside the strip.
    const double p = std::isfinite (position) ? juce::jlimit (0.0, 1.0, position) : 0.0;
    // Truncation holds a frame until the next is fully reached: for big, 0.5 gives 128 and 0.999
    // gives 255, so the last frame, 256, needs exactly 1.
    return static_cast<int> (static_cast<double> (numFrames (type) - 1) * p);
}

int VantrelKnobLookAndFeel::drawnHeight (int type, int height)
{
    switch (type)
    {
    case middle:
        return static_cast<int> (static_cast<float> (height) * 1.1f);
    case small:
        return static_cast<int> (static_cast<float> (height) * 1.05f);
    default:
        return height;
    }
}

juce::Rectangle<int> VantrelKnobLookAndFeel::sourceRectForFrame (int type, int frame, int imageWidth, int imageHeight)
{
    // Integer division: 39064 rows over 257 frames give 152 per frame, and any remainder at the
    // bottom is left undrawn.
    const int frameHeight = imageHeight / numFrames (type);
    return {0, frame * frameHeight, imageWidth, frameHeight};
}

void VantrelKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPosProportional, float, float, juce::Slider& slider)
{
    if (!filmStrip.isValid() || knobType < big || knobType > small)
        return;

    const float alpha = static_cast<float> (slider.getAlpha());
    // Before the first undimmed paint lastFrame is 0, so a slider dimmed from the start shows its
    // minimum.
    const int frame = alpha < 1.0f ? lastFrame : frameForPosition (knobType, sliderPosProportional);

    const auto src = sourceRectForFrame (knobType, frame, filmStrip.getWidth(), filmStrip.getHeight());
    g.drawImage (filmStrip, x, y, width, drawnHeight (knobType, height), src.getX(), src.getY(), src.getWidth(),
                 src.getHeight());
    lastFrame = frame;
}
} // namespace kwgui
