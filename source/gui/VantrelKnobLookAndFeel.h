#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Draws a rotary slider as one frame of a pre-rendered film strip (frames stacked top to bottom,
    frame 0 the minimum). A dimmed slider (alpha below 1) keeps the frame it showed last. Each knob owns
    its own instance; the decoded strips are shared through the image cache. Message thread. */
class VantrelKnobLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    enum Type : int
    {
        big = 0,    // 257 frames of 140 × 152, drawn at the slider's height
        middle = 1, // 129 frames of 214 × 246, drawn at 1.1 × the height
        small = 2   // 129 frames of 150 × 186, drawn at 1.05 × the height
    };

    /** Loads the film strip of the type; any other type loads none and draws nothing. */
    explicit VantrelKnobLookAndFeel (Type type);
    ~VantrelKnobLookAndFeel() override;

    /** Frames in the strip of a type: 257 for big, 129 otherwise. */
    static int numFrames (int type) { return type == big ? 257 : 129; }
    /** Frame for a slider position 0..1: trunc(256 · p) for big, trunc(128 · p) otherwise. */
    static int frameForPosition (int type, double position);
    /** Drawn height for a given slider area height (single precision, truncated). */
    static int drawnHeight (int type, int height);
    /** The strip rectangle of a frame. */
    static juce::Rectangle<int> sourceRectForFrame (int type, int frame, int imageWidth, int imageHeight);

    /** Replaces the film strip (tests, reskins). */
    void setFilmStrip (const juce::Image& image) { filmStrip = image; }
    const juce::Image& getFilmStrip() const { return filmStrip; }
    int getLastFrame() const { return lastFrame; }

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    // Message thread.
    Type knobType;
    juce::Image filmStrip;
    int lastFrame{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelKnobLookAndFeel)
};
} // namespace kwgui
