#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/CompactLinearSliderArtwork.h"

namespace kwgui
{
/** Draws the compact linear slider from a 129-frame film strip (frames stacked top to bottom, frame 0 the
    minimum, frame 128 the maximum) and gives the track its inset layout. The thumb is cut from the frame of
    the value and the track from the end frames, each scaled to the control's cross size: the track is
    stretched to the control's length while the thumb keeps its proportions and sits exactly where the
    slider maps the pointer. Message thread. */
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

    /** The strip rectangle of a frame of an image `imageHeight` pixels high. */
    static juce::Rectangle<int> sourceRectForFrame (int frame, int imageWidth, int imageHeight);

    /** Pixels kept free at each end of a horizontal track, so the thumb at either end stays inside a slider
        `height` pixels high. */
    static int horizontalTrackInset (int height);

    /** Replaces the film strip (tests, reskins); it must have the frame layout of the type's artwork. */
    void setFilmStrip (const juce::Image& image) { filmStrip = image; }
    const juce::Image& getFilmStrip() const { return filmStrip; }

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

private:
    /** Draws the part [u0, u1] (along, in frame pixels) of a frame so that u0 lands at `from` and u1 at `to`
        (pixels along the slider), scaled by `crossScale` across. */
    void drawFramePart (juce::Graphics& g, int frame, float u0, float u1, float from, float to, float crossScale) const;

    // Message thread.
    juce::Image filmStrip;
    int sliderType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactLinearSliderLookAndFeel)
};
} // namespace kwgui
