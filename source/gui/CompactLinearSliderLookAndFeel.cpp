#include "gui/CompactLinearSliderLookAndFeel.h"

#include <cmath>

#include "gui/EmbeddedImage.h"

namespace kwgui
{
namespace
{
// The body of the track is the same in every column, so a few columns from its middle stretch to any length.
constexpr float kBodyHalfWidth = 2.0f;
} // namespace

CompactLinearSliderLookAndFeel::CompactLinearSliderLookAndFeel (int type) : sliderType (type)
{
    if (type == vertical)
        filmStrip = loadEmbeddedImage ("slider_ver_png");
    else if (type == horizontal)
        filmStrip = loadEmbeddedImage ("slider_hor_png");
}

int CompactLinearSliderLookAndFeel::frameForProportion (double proportion)
{
    const auto p = static_cast<float> (std::isfinite (proportion) ? juce::jlimit (0.0, 1.0, proportion) : 0.0);
    return static_cast<int> (p * static_cast<float> (kNumFrames - 1));
}

juce::Rectangle<int> CompactLinearSliderLookAndFeel::sourceRectForFrame (int frame, int imageWidth, int imageHeight)
{
    const float frameHeight = static_cast<float> (imageHeight) * (1.0f / static_cast<float> (kNumFrames));
    return {0, static_cast<int> (static_cast<float> (frame) * frameHeight), imageWidth, static_cast<int> (frameHeight)};
}

int CompactLinearSliderLookAndFeel::horizontalTrackInset (int height)
{
    // Half a pixel clear of the edge, so the thumb's anti-aliased rim is never cut.
    const auto scale = static_cast<float> (height) / static_cast<float> (kHorizontalSliderArtwork.across);
    return static_cast<int> (std::ceil (kHorizontalSliderArtwork.thumbReach() * scale + 0.5f));
}

void CompactLinearSliderLookAndFeel::drawFramePart (juce::Graphics& g, int frame, float u0, float u1, float from,
                                                    float to, float crossScale) const
{
    const auto frameRect = sourceRectForFrame (frame, filmStrip.getWidth(), filmStrip.getHeight());
    const bool isHorizontal = sliderType == horizontal;
    const float along = static_cast<float> (isHorizontal ? frameRect.getWidth() : frameRect.getHeight());
    const float alongScale = (to - from) / (u1 - u0);

    // Whole source pixels around [u0, u1]; the transform keeps u0 on `from`, so any extra column lands where
    // it belongs at this scale.
    const int first = juce::jmax (0, static_cast<int> (std::floor (u0)));
    const int last = juce::jmin (static_cast<int> (along), static_cast<int> (std::ceil (u1)));
    if (last <= first)
        return;

    if (isHorizontal)
    {
        const auto part = filmStrip.getClippedImage ({first, frameRect.getY(), last - first, frameRect.getHeight()});
        g.drawImageTransformed (part, juce::AffineTransform (alongScale, 0.0f,
                                                             from + (static_cast<float> (first) - u0) * alongScale,
                                                             0.0f, crossScale, 0.0f));
    }
    else
    {
        // Rows run from the top of the frame, "along" from its bottom.
        const int topRow = static_cast<int> (along) - last;
        const auto part =
            filmStrip.getClippedImage ({0, frameRect.getY() + topRow, frameRect.getWidth(), last - first});
        g.drawImageTransformed (part, juce::AffineTransform (crossScale, 0.0f, 0.0f, 0.0f, -alongScale,
                                                             from + (static_cast<float> (last) - u0) * alongScale));
    }
}

void CompactLinearSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                       float sliderPos, float, float, juce::Slider::SliderStyle,
                                                       juce::Slider& slider)
{
    if (!filmStrip.isValid() || (sliderType != horizontal && sliderType != vertical))
        return;

    const bool isHorizontal = sliderType == horizontal;
    const auto frameRect = sourceRectForFrame (0, filmStrip.getWidth(), filmStrip.getHeight());
    const CompactLinearSliderArtwork art{isHorizontal ? frameRect.getWidth() : frameRect.getHeight(),
                                         isHorizontal ? frameRect.getHeight() : frameRect.getWidth()};

    // Along the slider: the minimum end, the maximum end and the thumb, where the slider maps the pointer
    // (a vertical slider's minimum is at the bottom). Across: the whole slider.
    const auto minEnd = static_cast<float> (isHorizontal ? x : y + height);
    const auto maxEnd = static_cast<float> (isHorizontal ? x + width : y);
    const auto across = static_cast<float> (isHorizontal ? slider.getHeight() : slider.getWidth());
    const float scale = across / static_cast<float> (art.across);
    if (!(scale > 0.0f) || art.along <= 0)
        return;

    // Unstretched parts are drawn at the cross scale along too, so they keep their shape; frame position
    // `anchorU` lands on `anchorPos`.
    const float direction = maxEnd >= minEnd ? 1.0f : -1.0f;
    const auto drawUnstretched = [&] (int frame, float u0, float u1, float anchorU, float anchorPos)
    {
        drawFramePart (g, frame, u0, u1, anchorPos + (u0 - anchorU) * scale * direction,
                       anchorPos + (u1 - anchorU) * scale * direction, scale);
    };
    const auto drawBody = [&] (int frame, float from, float to)
    {
        const float middle = std::round (0.5f * (art.travelStart() + art.travelEnd()));
        if (std::abs (to - from) > 0.01f)
            drawFramePart (g, frame, middle - kBodyHalfWidth, middle + kBodyHalfWidth, from, to, scale);
    };

    const int lastFrame = kNumFrames - 1;
    const float start = art.travelStart(), end = art.travelEnd(), cap = art.trackCap();
    const float pixel = 1.0f; // one source pixel more, for the anti-aliased edge

    // The filled track from the last frame, the empty track from the first, each with its own rounded end;
    // the end pieces reach a little into the body, so the seams are covered.
    drawUnstretched (lastFrame, start - cap - pixel, start + cap, start, minEnd);
    drawBody (lastFrame, minEnd, sliderPos);
    drawBody (0, sliderPos, maxEnd);
    drawUnstretched (0, end - cap, end + cap + pixel, end, maxEnd);

    // The thumb of the value's frame, centred where the slider maps the pointer.
    const auto frame = frameForProportion (slider.valueToProportionOfLength (slider.getValue()));
    const float thumbCentre = art.thumbCentre (frame, kNumFrames);
    drawUnstretched (frame, thumbCentre - art.thumbReach(), thumbCentre + art.thumbReach(), thumbCentre, sliderPos);
}

juce::Slider::SliderLayout CompactLinearSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    auto bounds = slider.getLocalBounds();

    if (sliderType == horizontal)
    {
        // Room for half the thumb at either end and no more, so a short control keeps a usable track.
        const auto inset = horizontalTrackInset (bounds.getHeight());
        bounds.removeFromLeft (inset);
        bounds.removeFromRight (inset);
    }
    else
    {
        bounds.removeFromLeft (30);
        bounds.removeFromTop (20);
        bounds.removeFromBottom (21);
    }

    layout.sliderBounds = bounds;
    return layout;
}
} // namespace kwgui
