#include "gui/CompactLinearSliderLookAndFeel.h"

#include "gui/EmbeddedImage.h"

namespace kwgui
{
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

void CompactLinearSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float,
                                                       float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (!filmStrip.isValid() || (sliderType != horizontal && sliderType != vertical))
        return;

    const auto p = slider.valueToProportionOfLength (slider.getValue());

    // The artwork's frames carry margins around the track; these transforms line the track up with
    // the area in which the slider maps pointer positions.
    int destHeight = height;
    if (sliderType == horizontal)
    {
        g.addTransform (juce::AffineTransform (1.25f, 0.0f, -16.0f, 0.0f, 1.25f, 3.75f));
        destHeight = height - 4;
    }
    else
    {
        g.addTransform (juce::AffineTransform (1.5f, 0.0f, -33.0f, 0.0f, 1.5f, -32.0f));
    }

    const auto src = sourceRectForFrame (frameForProportion (p), filmStrip.getWidth(), filmStrip.getHeight());
    g.drawImage (filmStrip, x, y, width, destHeight, src.getX(), src.getY(), src.getWidth(), src.getHeight());
}

juce::Slider::SliderLayout CompactLinearSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    auto bounds = slider.getLocalBounds();

    if (sliderType == horizontal)
    {
        bounds.removeFromLeft (16);
        bounds.removeFromRight (15);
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
