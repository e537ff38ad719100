#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Draws the compact linear slider's track from a 129-frame film strip (frames stacked top to bottom,
    frame 0 the minimum, frame 128 the maximum) and gives the track its inset layout. Message thread. */
class CompactLinearSliderLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    /** Horizontal is also the inner slider's style `LinearHorizontal`, vertical `LinearVertical`. */
    enum Type : int
    {
        horizontal = 0,
        vertical = 1
    };

    static constexpr int kNumFrames = 129;

    /** Loads the film strip of the type; any other type loads none and draws nothing. */
    explicit CompactLinearSliderLookAndFeel (int type);

    /** Frame shown at proportion p (clamped to 0..1): trunc(p · 128), taken in single precision. */
    static int frameForProportion (double proportion);

    /** The strip rectangle drawn for a frame of an image `imageHeight` pixels high. */
    static juce::Rectangle<int> sourceRectForFrame (int frame, int imageWidth, int imageHeight);

    /** Replaces the film strip (tests, reskins). */
    void setFilmStrip (const juce::Image& image) { filmStrip = image; }
    const juce::Image& getFilmStrip() const { return filmStrip; }

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

private:
    // Message thread.
    juce::Image filmStrip;
    int sliderType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactLinearSliderLookAndFeel)
};
} // namespace kwgui
