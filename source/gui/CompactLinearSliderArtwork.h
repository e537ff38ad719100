#pragma once

namespace kwgui
{
/** Where things sit in one frame of a compact linear slider's film strip, in the frame's own pixels. "Along"
    runs in the direction of travel, measured from the minimum end (left edge of a horizontal frame, bottom
    edge of a vertical one); "across" is the other direction, with the track on its centre line.

    The asset generator draws the frames from this, and the look-and-feel cuts the thumb and the track out
    of them with it: the track is stretched to the control's length while the thumb keeps its proportions,
    so one strip serves controls of any length. Sizes are shares of the frame's across size, so both strips
    show the same slider at their own resolution. Every edge falls on a whole pixel and the thumb moves by
    whole pixels, so all frames share a handful of colours and the strip keeps them exactly in a palette. */
struct CompactLinearSliderArtwork
{
    int along;
    int across;

    constexpr float trackThickness() const { return evenShare (0.08f); }
    /** The track's rounded end reaches this far beyond the thumb's centre at either end of travel. */
    constexpr float trackCap() const { return 0.5f * trackThickness(); }
    constexpr float thumbAlong() const { return evenShare (0.22f); }
    constexpr float thumbAcross() const { return evenShare (0.5f); }
    constexpr float thumbCorner() const { return 0.06f * static_cast<float> (across); }
    constexpr float thumbOutline() const { return wholeShare (0.04f); }
    /** Half the thumb's extent along, with a pixel for its anti-aliased edge. */
    constexpr float thumbReach() const { return 0.5f * thumbAlong() + 1.0f; }

    /** Thumb centre at the minimum and at the maximum. */
    constexpr float travelStart() const { return 0.5f * thumbAlong() + wholeShare (0.04f); }
    constexpr float travelEnd() const { return static_cast<float> (along) - travelStart(); }
    /** Thumb centre in frame `frame` of `numFrames`, on a whole pixel. */
    constexpr float thumbCentre (int frame, int numFrames) const
    {
        const float travel = travelEnd() - travelStart();
        return travelStart() + whole (travel * static_cast<float> (frame) / static_cast<float> (numFrames - 1));
    }

private:
    static constexpr float whole (float x) { return static_cast<float> (static_cast<int> (x + 0.5f)); }
    constexpr float wholeShare (float share) const { return whole (share * static_cast<float> (across)); }
    // An even size centred on the frame's (even) across size has its edges on whole pixels.
    constexpr float evenShare (float share) const { return 2.0f * whole (0.5f * share * static_cast<float> (across)); }
};

/** The horizontal strip's frame is 482 wide and 98 high, the vertical one's 86 wide and 556 high. */
inline constexpr CompactLinearSliderArtwork kHorizontalSliderArtwork{482, 98};
inline constexpr CompactLinearSliderArtwork kVerticalSliderArtwork{556, 86};
} // namespace kwgui
