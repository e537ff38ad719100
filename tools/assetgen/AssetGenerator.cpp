// Draws every embedded skin image (PNG) and icon (SVG) of the plugin into one folder.
//
//   orvane_assetgen <output folder> <folder holding Nunito-Regular.ttf> [contact sheet .png]
//
// The look is flat and dark, built from the default interface colours; flat fills keep the PNGs
// small, which keeps the generated resource sources (and their compile time) small too.
// Output is deterministic: the same inputs always give the same bytes.

#include <juce_gui_basics/juce_gui_basics.h>

#include "PngWriter.h"
#include "gui/CompactLinearSliderArtwork.h"

#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
//==============================================================================
// Palette: the default interface colours and the default dark band colour map.
namespace palette
{
// The drawing code takes its colours from here, and some of them have a second job. background is
// also the dark choice for text on a bright fill, and text is the light end that readableOn mixes
// towards, so changing either one moves label contrast as well as the look.
const juce::Colour background (20, 16, 9);
const juce::Colour panel (30, 26, 20);
const juce::Colour panelRaised (40, 35, 28);
const juce::Colour well (12, 10, 6);
const juce::Colour glow (70, 66, 62);
const juce::Colour tag (137, 125, 109);
const juce::Colour text (247, 246, 244);
const juce::Colour accent (255, 192, 0); // first colour of the bright dark map, used for "on" states

// Indexed by a zero-based band number with no range check. The loops in writeImages count to a
// literal 8, so the array length and those loops have to change together.
const juce::Colour bands[8] = {
    juce::Colour (0xFF39B726), juce::Colour (0xFF468CE1), juce::Colour (0xFFDE87D7), juce::Colour (0xFFEC5A5A),
    juce::Colour (0xFF774FD4), juce::Colour (0xFF8AB726), juce::Colour (0xFF45AAE5), juce::Colour (0xFF2FB680),
};
} // namespace palette

constexpr float kPi = juce::MathConstants<float>::pi;
// Small labels reach at least this contrast against what they are drawn on (the usual floor for body text).
constexpr double kReadableContrast = 4.5;

// Set once by main, before anything is drawn, and read through font(). main stops with an error if
// it is still null after loading, so the images are not drawn with whatever font the machine
// happens to have.
juce::Typeface::Ptr gTypeface;

juce::Font font (float height)
{
    // The typeface carries no size of its own here, so each caller gets a fresh Font at the height
    // it asks for, in pixels of the image being drawn.
    if (gTypeface != nullptr)
        return juce::Font (gTypeface).withHeight (height);
    return juce::Font (height);
}

//==============================================================================
struct Output
{
    // Output collects the whole run: png() and svg() each write a file into this folder, keep a
    // copy of the result in memory and count it. main sets the folder before the first call, and
    // afterwards reads the counts and the ok flag to choose the exit code.
    juce::File folder;
    // Kept for the contact sheet, in the order drawn. A juce::Image is a reference-counted handle
    // to its pixels, so storing it here is cheap, but drawing into an image after passing it to
    // png() would also change the stored one.
    std::vector<std::pair<juce::String, juce::Image>> written;
    std::vector<std::pair<juce::String, juce::String>> icons;
    // Both counters go up once per call, even when that call reported a failure. They tell main
    // whether the set of files is complete, while ok tells it whether the work succeeded.
    int pngCount = 0;
    int svgCount = 0;
    juce::int64 pngBytes = 0;
    // Only ever goes from true to false, so one failure anywhere is still known at the end of the
    // run.
    bool ok = true;

    void png (const juce::String& name, const juce::Image& image)
    {
        // The image is encoded in memory first, so the same bytes can be decoded for the check,
        // written to disk and measured. A failed step is reported through fail() and the run goes
        // on, which lets one run list several problems.
        juce::MemoryBlock encoded;
        if (! assetgen::encodeLosslessPng (image, encoded))
            fail ("cannot encode " + name);

        // What the editor loads must be what was drawn.
        juce::MemoryInputStream in (encoded, false);
        // The stream reads straight from encoded without copying it (the false above), so encoded
        // has to stay alive and unchanged until the decode is finished.
        if (! assetgen::showsAsDrawn (image, juce::PNGImageFormat().decodeImage (in)))
            fail (name + " does not decode to the image drawn");
        write (name, encoded);
        written.emplace_back (name, image);
        ++pngCount;
        pngBytes += (juce::int64) encoded.getSize();
    }

    // The body is raw SVG markup and is inserted without escaping, so callers must pass
    // well-formed elements.
    void svg (const juce::String& name, const juce::String& body, int size = 24)
    {
        juce::String text;
        // Width, height and view box all use the same size, so one unit in the body is one pixel
        // at the natural size. With the default, body coordinates run from 0 to 24.
        text << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
             << "\" viewBox=\"0 0 " << size << " " << size << "\">" << body << "</svg>\n";
        // The byte count leaves out the terminating null, so the file ends with the newline after
        // the closing tag.
        write (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
        icons.emplace_back (name, text);
        ++svgCount;
    }

    // Always rewritten, so the build sees every output as newer than the generator.
    void write (const juce::String& name, const juce::MemoryBlock& data)
    {
        // The name is used exactly as given, including spaces, and the extension is part of it.
        const auto file = folder.getChildFile (name);
        if (! file.replaceWithData (data.getData(), data.getSize()))
            fail ("cannot write " + file.getFullPathName());
    }

    void fail (const juce::String& message)
    {
        // Reports and carries on instead of stopping; the failure reaches the exit code through
        // ok.
        std::cerr << "assetgen: " << message << std::endl;
        ok = false;
    }
};

juce::Image makeImage (int w, int h, bool opaque = false)
{
    // The software image type keeps rendering in JUCE's own rasteriser instead of a platform one,
    // which the identical-output promise relies on. The true argument clears the pixels, so an
    // ARGB image starts fully transparent and an RGB one starts black.
    return juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float height, juce::Colour c,
           juce::Justification j = juce::Justification::centred)
{
    // The last argument of drawText turns the ellipsis off, so a label too wide for its area is
    // not marked with dots. Choose the area and height so that the text fits.
    g.setColour (c);
    g.setFont (font (height));
    g.drawText (s, area, j, false);
}

// Text whose strokes are thickened by `weight` × its height, so it survives the editor's downscaling.
void boldText (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float height, juce::Colour c,
               float weight, juce::Justification j = juce::Justification::centred)
{
    // The text is turned into a path because a path can be both filled and stroked. addFittedText
    // is limited to one line and may squeeze the letters sideways to fit the area.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font (height), s, area.getX(), area.getY(), area.getWidth(), area.getHeight(), j, 1);
    juce::Path outline;
    glyphs.createPath (outline);
    g.setColour (c);
    g.fillPath (outline);
    // The stroke is centred on the outline, so half of it falls outside each edge. With weight
    // 0.04 and height 80 the stroke is 3.2 pixels wide, and each letter edge moves out by 1.6.
    g.strokePath (outline, juce::PathStrokeType (weight * height, juce::PathStrokeType::curved));
}

// WCAG relative luminance and contrast ratio: the measure used to keep small labels readable.
double luminance (juce::Colour c)
{
    // Undoes the sRGB curve for one channel: a straight line for very dark values and a power
    // curve above them. The three weights below add up to 1, so black gives 0 and white gives 1.
    // Alpha is ignored, so the result only describes opaque colours.
    const auto channel = [] (juce::uint8 v)
    {
        const auto x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    // The lighter colour always goes on top, so the argument order does not matter and the result
    // is at least 1. The 0.05 terms keep black from dividing by zero: white on black gives 1.05 /
    // 0.05 = 21.
    const auto la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

// The colour's own hue, lightened just enough to read on `ground`.
juce::Colour readableOn (juce::Colour c, juce::Colour ground, double minimumContrast = kReadableContrast)
{
    // Tries the colour itself first, then mixes in 2 % more of the light text colour at each step,
    // and returns the first mix that reaches the minimum. The mix only gets lighter, so the ground
    // must be dark. If no step is enough, the plain text colour is returned, whatever its contrast
    // is.
    for (float mix = 0.0f; mix < 1.0f; mix += 0.02f)
        if (const auto tried = c.interpolatedWith (palette::text, mix); contrast (tried, ground) >= minimumContrast)
            return tried;
    return palette::text;
}

juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
{
    // JUCE measures these angles clockwise in radians from twelve o'clock, so -0.5 pi is the left
    // side and 0.5 pi the right. The final true starts a new sub-path, which stops the arc being
    // joined to earlier points by a line.
    juce::Path p;
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

//==============================================================================
// Icon paths in a 24 × 24 box, shared by the SVG icons and the PNG buttons.
namespace glyph
{
juce::Path power()
{
    // Running from 0.22 pi to 1.78 pi leaves a gap of 0.44 pi, about 79 degrees, centred at the
    // top, where the vertical stem passes through.
    juce::Path p = arc ({ 12, 13 }, 7.0f, 0.22f * kPi, 1.78f * kPi);
    p.startNewSubPath (12, 3.5f);
    p.lineTo (12, 11.5f);
    return p;
}

juce::Path headphones() // solo
{
    // The band is the upper half of a circle and ends at y = 13, level with the tops of the two
    // ear cups. strokeGlyph only strokes these paths, so the cups appear as outlines.
    juce::Path p = arc ({ 12, 13 }, 7.5f, -0.5f * kPi, 0.5f * kPi);
    p.addRoundedRectangle (3.5f, 13.0f, 4.0f, 7.0f, 1.5f);
    p.addRoundedRectangle (16.5f, 13.0f, 4.0f, 7.0f, 1.5f);
    return p;
}

juce::Path phase()
{
    juce::Path p;
    p.addEllipse (5, 5, 14, 14);
    // The line runs from corner to corner of the circle's bounding box, so both ends stick out
    // beyond the circle.
    p.startNewSubPath (5, 19);
    p.lineTo (19, 5);
    return p;
}

juce::Path chevron (bool left)
{
    juce::Path p;
    // The two directions mirror each other about x = 12: the open ends are at 15 or 9 and the tip
    // at 8 or 16.
    const float x0 = left ? 15.0f : 9.0f, x1 = left ? 8.0f : 16.0f;
    p.startNewSubPath (x0, 5);
    p.lineTo (x1, 12);
    p.lineTo (x0, 19);
    return p;
}

juce::Path floppy()
{
    juce::Path p;
    p.startNewSubPath (5, 4);
    p.lineTo (16, 4);
    p.lineTo (20, 8);
    p.lineTo (20, 20);
    p.lineTo (4, 20);
    p.lineTo (4, 4);
    // Closing the outline gives its first corner a proper join. The lower rectangle then ends at
    // 13 + 7 = 20, exactly on the outline's bottom edge.
    p.closeSubPath();
    p.addRectangle (8, 4, 7, 5);
    p.addRectangle (7, 13, 10, 7);
    return p;
}

juce::Path trash()
{
    juce::Path p;
    // Each startNewSubPath lifts the pen: lid, handle, tapered body and two ribs are separate
    // strokes, and without the breaks they would be joined by stray lines.
    p.startNewSubPath (4, 7);
    p.lineTo (20, 7);
    p.startNewSubPath (9, 7);
    p.lineTo (9, 4);
    p.lineTo (15, 4);
    p.lineTo (15, 7);
    p.startNewSubPath (6, 7);
    p.lineTo (7, 20);
    p.lineTo (17, 20);
    p.lineTo (18, 7);
    p.startNewSubPath (10, 11);
    p.lineTo (10, 17);
    p.startNewSubPath (14, 11);
    p.lineTo (14, 17);
    return p;
}

juce::Path resetArrow()
{
    // The sweep covers 1.8 pi, or 324 degrees, and starts near (5.8, 8.8). The corner of the arrow
    // head at (5.2, 9.2) sits beside that start, so the two have to move together.
    juce::Path p = arc ({ 12, 12 }, 7.0f, -0.35f * kPi, 1.45f * kPi);
    p.startNewSubPath (4.5f, 4.5f);
    p.lineTo (5.2f, 9.2f);
    p.lineTo (9.8f, 8.2f);
    return p;
}

juce::Path info()
{
    juce::Path p;
    p.addEllipse (3.5f, 3.5f, 17, 17);
    p.startNewSubPath (12, 11);
    p.lineTo (12, 17);
    // The dot is a line only 0.2 units long. It shows as a round dot because strokeGlyph uses
    // rounded end caps; with flat caps it would nearly vanish.
    p.startNewSubPath (12, 7.4f);
    p.lineTo (12, 7.6f);
    return p;
}

juce::Path collision()
{
    juce::Path p;
    // The circles span x = 3 to 14 and 10 to 21, so they overlap by 4 units in the middle.
    p.addEllipse (3, 7, 11, 11);
    p.addEllipse (10, 7, 11, 11);
    return p;
}

juce::Path learn() // a target
{
    juce::Path p;
    p.addEllipse (4, 4, 16, 16);
    p.addEllipse (9, 9, 6, 6);
    // The two ticks start above and below the target and run one unit into the outer circle, which
    // spans y = 4 to 20.
    p.startNewSubPath (12, 1.5f);
    p.lineTo (12, 5);
    p.startNewSubPath (12, 19);
    p.lineTo (12, 22.5f);
    return p;
}
} // namespace glyph

void strokeGlyph (juce::Graphics& g, const juce::Path& glyph24, juce::Rectangle<float> box, juce::Colour c,
                  float width24 = 2.0f)
{
    // The shorter side sets the scale, so the glyph keeps its shape in a wide box. The transform
    // then puts the glyph's centre (12, 12) on the centre of the box.
    const auto scale = juce::jmin (box.getWidth(), box.getHeight()) / 24.0f;
    const auto t = juce::AffineTransform::scale (scale).translated (box.getCentreX() - 12.0f * scale,
                                                                    box.getCentreY() - 12.0f * scale);
    g.setColour (c);
    // The transform moves the path's points but does not widen the stroke, so the width is scaled
    // by hand. For a 120 × 120 glyphButton the box is about 74 pixels, the scale about 3.09, and a
    // width of 2 becomes about 6.2 pixels.
    g.strokePath (glyph24, juce::PathStrokeType (width24 * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), t);
}

//==============================================================================
// Buttons: a rounded plate, lit (accent or band colour) when the state is on.
void plate (juce::Graphics& g, juce::Rectangle<float> r, bool lit, juce::Colour litColour)
{
    // The corner radius follows the height, so buttons of different sizes look related.
    const auto corner = r.getHeight() * 0.22f;
    // The lit fill is only 22 % opaque, so whatever the editor has behind the button shows through
    // it. The unlit plate is solid.
    g.setColour (lit ? litColour.withAlpha (0.22f) : palette::panelRaised);
    g.fillRoundedRectangle (r, corner);
    g.setColour (lit ? litColour : palette::glow);
    // The 3-pixel line is centred on the rectangle it is given, so pulling that in by 1.5 keeps
    // the outer edge of the border on the edge of the plate.
    g.drawRoundedRectangle (r.reduced (1.5f), corner, 3.0f);
}

juce::Image glyphButton (int w, int h, const juce::Path& glyph, bool lit, juce::Colour litColour = palette::accent)
{
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat().reduced (2.0f);
    plate (g, r, lit, litColour);
    // The inset is a share of the height, and so is the glyph on a wide button. At 236 × 92 the
    // plate is 88 high and the glyph box about 56, so the icon stays centred with empty plate on
    // both sides.
    strokeGlyph (g, glyph, r.reduced (r.getHeight() * 0.18f), lit ? litColour : palette::tag);
    return image;
}

juce::Image labelButton (int w, int h, const juce::String& label, bool lit, juce::Colour litColour = palette::accent,
                         std::optional<juce::Colour> labelColour = {})
{
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat().reduced (2.0f);
    // Plate and label can be coloured separately: litColour drives the plate, and labelColour,
    // when given, replaces only the letters' colour. Without it the letters follow the plate when
    // lit and use the tag colour when not.
    plate (g, r, lit, litColour);
    // The editor shows these at about a quarter of their size: large, slightly heavy letters stay readable.
    boldText (g, label, r.reduced (r.getHeight() * 0.2f, 0.0f), r.getHeight() * 0.72f,
              labelColour.value_or (lit ? litColour : palette::tag), 0.03f);
    return image;
}

juce::Image glyphLabelButton (int w, int h, const juce::Path& glyph, const juce::String& label, bool lit,
                              juce::Colour litColour = palette::accent)
{
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    auto r = image.getBounds().toFloat().reduced (2.0f);
    plate (g, r, lit, litColour);
    auto inner = r.reduced (r.getHeight() * 0.16f);
    // removeFromLeft cuts a square off inner for the glyph and leaves the rest for the label, so
    // this has to come before the text call. At 200 × 80 the square is about 52 wide, leaving
    // about 120 for the label.
    strokeGlyph (g, glyph, inner.removeFromLeft (inner.getHeight()), lit ? litColour : palette::tag);
    text (g, label, inner, r.getHeight() * 0.5f, lit ? litColour : palette::tag);
    return image;
}

juce::Image bandNumber (int band, bool on) // band selector: on = the band is in use
{
    // Drawn at four times the 40 × 25 button of the 1000-wide editor. The number keeps to the strip left of the
    // filter-type icon, which the button centres over the picture, and is as tall as that strip allows.
    auto image = makeImage (160, 100);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat().reduced (3.0f);
    const auto c = palette::bands[band];
    // The number's colour is chosen against this fill. On lit band 1 the dark colour reads at
    // about 7.2 against 2.4 for the light one, so the digit is dark; on lit band 5 it is about 3.5
    // against 5.1, so the digit is light. When bypassed, band 1's green already reaches about 5.9
    // and stays as it is, while band 5's purple reaches only about 2.9 and is lightened.
    const auto fill = on ? c : palette::panelRaised;
    g.setColour (fill);
    g.fillRoundedRectangle (r, 12.0f);
    g.setColour (on ? c.brighter (0.3f) : c.withAlpha (0.8f));
    g.drawRoundedRectangle (r.reduced (2.0f), 12.0f, 4.0f);

    // On the band colour the number takes whichever of the dark and light ends reads better; on the dark
    // plate of a bypassed band it keeps the band's hue, lightened until it reads.
    const auto number = on ? (contrast (palette::background, fill) >= contrast (palette::text, fill) ? palette::background
                                                                                                   : palette::text)
                           : readableOn (c, fill);
    // The band index counts from zero and the printed number from one. The box spans x = 8 to 52
    // of 160, which is 2 to 13 on the 40-wide button.
    boldText (g, juce::String (band + 1), { 8.0f, 4.0f, 44.0f, 92.0f }, 80.0f, number, 0.04f);
    return image;
}

juce::Image bandGlyph (const juce::Path& glyph, bool lit, juce::Colour c, int band)
{
    auto image = makeImage (120, 120);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat().reduced (3.0f);
    g.setColour (lit ? c : palette::panelRaised);
    g.fillEllipse (r);
    // Here band only matters by its sign: a negative value means the button belongs to no band,
    // and its unlit ring is neutral instead of tinted.
    g.setColour (lit ? c.brighter (0.3f) : (band >= 0 ? c.withAlpha (0.7f) : palette::glow));
    g.drawEllipse (r.reduced (2.0f), 4.0f);
    // On the lit disc the glyph is dark, since the disc itself carries the band colour. The box is
    // 114 - 2 × 28 = 58 pixels, so the 2.4 stroke becomes 5.8 pixels.
    strokeGlyph (g, glyph, r.reduced (28.0f), lit ? palette::background : palette::tag, 2.4f);
    return image;
}

//==============================================================================
// Film strips. Every frame shows its position: the value arc (knobs) or the filled track (sliders)
// and the pointer or thumb move from frame 0 (minimum) to the last frame (maximum).
juce::Image knobStrip (int frameW, int frameH, int frames)
{
    // Frames are stacked from top to bottom in one tall image, so 257 frames of 152 give a height
    // of 39064. At least two frames are needed, because the position below divides by frames - 1.
    auto image = makeImage (frameW, frameH * frames);
    juce::Graphics g (image);
    const float size = (float) juce::jmin (frameW, frameH);
    const juce::Point<float> centre ((float) frameW * 0.5f, (float) frameH * 0.5f);
    // All parts scale with the shorter side of the frame. For a size of 140 the ring radius is 56
    // and its width 7.7, so its outer edge is at about 60, inside the half size of 70, and the
    // body with radius 42 stays clear of the ring.
    const float ringR = size * 0.40f, ringW = size * 0.055f, bodyR = size * 0.30f;
    const float start = -0.75f * kPi, end = 0.75f * kPi;
    const juce::PathStrokeType ring (ringW, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    for (int i = 0; i < frames; ++i)
    {
        // Restores origin and clip at the end of every pass. Without it the offsets would add up
        // and each new clip would cut into the previous one. The origin moves first, since the
        // clip is given in the frame's own coordinates.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, i * frameH);
        g.reduceClipRegion (0, 0, frameW, frameH); // keeps the rasteriser's work to one frame
        // Reaches exactly 0 on the first frame and 1 on the last. With 257 frames, frame 128 gives
        // 0.5 and an angle of 0, so the pointer stands straight up; each step turns it by about
        // 1.05 degrees.
        const float p = (float) i / (float) (frames - 1);
        const float angle = start + p * (end - start);

        g.setColour (palette::glow.withAlpha (0.6f));
        g.strokePath (arc (centre, ringR, start, end), ring);
        // At frame 0 the value arc has no length, so only the dim ring and the pointer show the
        // minimum.
        if (i > 0)
        {
            g.setColour (palette::text);
            g.strokePath (arc (centre, ringR, start, angle), ring);
        }

        g.setColour (palette::panelRaised);
        g.fillEllipse (juce::Rectangle<float> (bodyR * 2, bodyR * 2).withCentre (centre));
        g.setColour (palette::glow);
        g.drawEllipse (juce::Rectangle<float> (bodyR * 2, bodyR * 2).withCentre (centre), size * 0.015f);

        // Matches the angle convention of arc(): clockwise from the top, with y growing downwards.
        // At the start angle of -0.75 pi this gives about (-0.71, 0.71), the lower left, so the
        // pointer aims at the end of the value arc.
        const auto dir = juce::Point<float> (std::sin (angle), -std::cos (angle));
        g.setColour (palette::text);
        // The pointer covers 35 % to 85 % of the body radius, so it never crosses the body's rim.
        g.drawLine ({ centre + dir * (bodyR * 0.35f), centre + dir * (bodyR * 0.85f) }, size * 0.04f);
    }
    return image;
}

// The look-and-feel stretches the track and cuts the thumb out of these frames by their shared layout, so they
// follow it exactly. Positions run along the travel from the minimum end, at the bottom of a vertical frame.
juce::Image sliderStrip (const kwgui::CompactLinearSliderArtwork& art, bool horizontal, int frames)
{
    // The artwork describes sizes along and across the travel; this is where they become width and
    // height. The code below works in travel units and leaves the orientation to box.
    const int frameW = horizontal ? art.along : art.across;
    const int frameH = horizontal ? art.across : art.along;
    auto image = makeImage (frameW, frameH * frames);
    juce::Graphics g (image);

    // Turns a span along the travel into a rectangle centred across the frame. The vertical case
    // flips the axis: with a length of 100, the span 10 to 30 becomes y = 70 to 90, so small
    // values lie at the bottom. u0 must not be greater than u1.
    const auto box = [&] (float u0, float u1, float acrossSize)
    {
        const float a0 = 0.5f * ((float) art.across - acrossSize);
        return horizontal ? juce::Rectangle<float> (u0, a0, u1 - u0, acrossSize)
                          : juce::Rectangle<float> (a0, (float) art.along - u1, acrossSize, u1 - u0);
    };
    // The track goes past the thumb's travel by one cap at each end, so it is still visible on
    // both sides of the travel limits.
    const float trackFrom = art.travelStart() - art.trackCap(), trackTo = art.travelEnd() + art.trackCap();
    const float thickness = art.trackThickness();

    for (int i = 0; i < frames; ++i)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, i * frameH);
        g.reduceClipRegion (0, 0, frameW, frameH); // keeps the rasteriser's work to one frame
        // The thumb position comes from the shared layout, not from a calculation here. Working it
        // out locally could drift from where the look-and-feel cuts the thumb out.
        const float centre = art.thumbCentre (i, frames);

        g.setColour (palette::glow.withAlpha (0.6f));
        g.fillRoundedRectangle (box (trackFrom, trackTo, thickness), 0.5f * thickness);
        g.setColour (palette::text);
        // The filled part stops at the thumb's centre, and the thumb is painted afterwards on top
        // of that point. Drawing them the other way round would run the fill across the thumb.
        g.fillRoundedRectangle (box (trackFrom, centre, thickness), 0.5f * thickness);

        const auto thumb = box (centre - 0.5f * art.thumbAlong(), centre + 0.5f * art.thumbAlong(), art.thumbAcross());
        g.setColour (palette::panelRaised);
        g.fillRoundedRectangle (thumb, art.thumbCorner());
        g.setColour (palette::text);
        // Both the rectangle and the corner radius shrink by half the line width, so the outer
        // edge of the outline follows the edge of the filled thumb, corners included.
        g.drawRoundedRectangle (thumb.reduced (0.5f * art.thumbOutline()), art.thumbCorner() - 0.5f * art.thumbOutline(),
                                art.thumbOutline());
    }
    return image;
}

//==============================================================================
// Panels and backgrounds.
juce::Image panelImage (int w, int h, juce::Colour fill, float corner, bool opaque = false, float alpha = 1.0f)
{
    auto image = makeImage (w, h, opaque);
    juce::Graphics g (image);
    // An RGB image cannot be transparent, so the area outside the rounded corners needs a colour
    // of its own. The transparent kind gets a 2-pixel margin instead.
    if (opaque)
        g.fillAll (palette::background);
    const auto r = image.getBounds().toFloat().reduced (opaque ? 0.0f : 2.0f);
    // alpha scales the fill and the outline equally, so the panel fades as a whole; "contol panel
    // background.png" uses 0.35.
    g.setColour (fill.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (r, corner);
    g.setColour (palette::glow.withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (r.reduced (1.5f), corner, 3.0f);
    return image;
}

void section (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill, const juce::String& title = {})
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, 12.0f);
    g.setColour (palette::glow.withAlpha (0.8f));
    g.drawRoundedRectangle (r, 12.0f, 2.0f);
    // The title is optional. Its line is a 34-pixel strip at the top of the frame, 16 pixels in
    // from each side and 4 pixels down, so sections with a title need that space free of controls.
    if (title.isNotEmpty())
        text (g, title, r.withHeight (34.0f).reduced (16.0f, 0.0f).translated (0, 4), 22.0f, palette::tag,
              juce::Justification::centredLeft);
}

// The editor background at twice the 1000 × 700 design size; with dynamics shows the dynamics section.
juce::Image editorBackground (bool withDynamics)
{
    auto image = makeImage (2000, 1400, true);
    juce::Graphics g (image);
    g.fillAll (palette::background);
    // Lets the layout below be written in design units. The factor scales position and size alike:
    // (38, 60, 868, 448) becomes (76, 120, 1736, 896) pixels.
    const auto d = [] (float x, float y, float w, float h) { return juce::Rectangle<float> (x, y, w, h) * 2.0f; };

    g.setColour (palette::panel);
    g.fillRect (d (0, 0, 1000, 56));
    g.setColour (palette::glow.withAlpha (0.7f));
    // Half a design unit is one pixel at this scale, which makes a hairline under the top bar.
    g.fillRect (d (0, 56, 1000, 0.5f));

    // Order matters from here on, since later sections paint over earlier ones. This one ends at
    // 38 + 868 = 906, and the scale starts at 904, so the scale covers the last 2 units. The
    // control strip likewise has to be drawn before the frames placed on it.
    section (g, d (38, 60, 868, 448), palette::well);            // response display
    section (g, d (904, 60, 62, 448), palette::panel);           // dB scale
    section (g, d (32, 510, 936, 184), palette::panel);          // control strip
    section (g, d (40, 546, 360, 140), palette::panelRaised, "FILTER");
    // The dynamics controls put their direction and auto buttons at the top of the strip, so this frame
    // starts above them rather than level with the others.
    if (withDynamics)
        section (g, d (408, 518, 400, 168), palette::panelRaised, "DYNAMICS");
    section (g, d (814, 546, 150, 140), palette::panelRaised, "OUTPUT");
    return image;
}

juce::Image productLogo()
{
    auto image = makeImage (350, 71);
    juce::Graphics g (image);
    // a small response curve as the mark, then the word mark
    juce::Path curve;
    // The curve ends at x = 66, plus 3.5 for half its stroke, so it stays clear of the word, which
    // starts at 78.
    curve.startNewSubPath (6, 48);
    curve.cubicTo (22, 48, 24, 14, 36, 14);
    curve.cubicTo (48, 14, 50, 56, 66, 56);
    g.setColour (palette::accent);
    g.strokePath (curve, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    text (g, "ORVANE", { 78, 0, 272, 71 }, 62.0f, palette::text, juce::Justification::centredLeft);
    return image;
}

juce::Image firmLogo()
{
    // The editor draws this 1500 square at 1/20 with its top 260 pixels above the window and the product
    // logo from 1460 pixels down, so the mark keeps to the band in between, centred over the product logo.
    auto image = makeImage (1500, 1500);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    // With its 30-pixel line the circle spans y = 305 to 815, inside the free band from 260 to
    // 1460. At 1/20 scale the 480-pixel circle is 24 pixels across.
    const juce::Point<float> centre (750.0f, 560.0f);
    constexpr float radius = 240.0f;
    g.drawEllipse (juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (centre), 30.0f);
    juce::Path v;
    v.startNewSubPath (centre.x - 0.47f * radius, centre.y - 0.42f * radius);
    v.lineTo (centre.x, centre.y + 0.55f * radius);
    v.lineTo (centre.x + 0.47f * radius, centre.y - 0.42f * radius);
    g.strokePath (v, juce::PathStrokeType (44.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    return image;
}

juce::Image credits()
{
    // The credits window shows this at half size, so every line is drawn at least twice a readable size.
    auto image = makeImage (787, 332, true);
    juce::Graphics g (image);
    g.fillAll (palette::background);
    g.setColour (palette::glow);
    g.drawRect (image.getBounds().toFloat().reduced (4.0f), 2.0f);
    text (g, "ORVANE", { 0, 18, 787, 66 }, 64.0f, palette::text);
    text (g, "Dynamic Equalizer  -  Vantrel", { 0, 88, 787, 48 }, 42.0f, palette::text);
    // The tag colour reaches a contrast of about 4.7 on this background, just over the 4.5 floor,
    // so it comes back unchanged. If either colour changes, the detail lines are lightened as
    // needed.
    const auto detail = readableOn (palette::tag, palette::background);
    text (g, "Fonts: Nunito (SIL Open Font License)", { 0, 152, 787, 44 }, 38.0f, detail);
    text (g, "MiSans (Xiaomi MiSans font licence)", { 0, 196, 787, 44 }, 38.0f, detail);
    text (g, "Built with JUCE and FFTW", { 0, 256, 787, 44 }, 38.0f, detail);
    return image;
}

juce::Image markers (bool horizontal)
{
    const int w = horizontal ? 482 : 40, h = horizontal ? 40 : 556;
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    g.setColour (palette::tag);
    // The margin puts the first and last marks in from the ends of the image. For the horizontal
    // picture it is 34.3, so eleven marks run from 34.3 to 447.7, about 41.3 apart.
    const float len = (float) (horizontal ? w : h), margin = horizontal ? 98 * 0.35f : 86 * 0.35f;
    for (int i = 0; i <= 10; ++i)
    {
        const float pos = margin + (len - 2 * margin) * (float) i / 10.0f;
        // Marks 0, 5 and 10 are the long ones: 32 of the 40 pixels against 18 for the rest. They
        // all start from the top edge, or from the left edge in the vertical picture.
        const float tick = (i % 5 == 0) ? 0.8f : 0.45f;
        if (horizontal)
            g.fillRect (juce::Rectangle<float> (pos - 1.5f, 0, 3.0f, (float) h * tick));
        else
            g.fillRect (juce::Rectangle<float> (0, pos - 1.5f, (float) w * tick, 3.0f));
    }
    return image;
}

juce::Image separator()
{
    auto image = makeImage (400, 8);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (palette::glow.withAlpha (0.0f), 0, 4, palette::glow.withAlpha (0.0f), 400, 4, false));
    g.setColour (palette::glow);
    g.fillRect (juce::Rectangle<float> (8, 3, 384, 2));
    return image;
}

//==============================================================================
// SVG icons, written as text (24 × 24 view box).
juce::String stroke (const juce::String& colour, float width = 2.0f)
{
    // Starts with a space so that it can follow a tag's last attribute directly. The width is
    // written with one decimal, so 2 becomes "2.0", and a finer value would be rounded.
    return " fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + juce::String (width, 1)
           + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

juce::String pathEl (const juce::String& d, const juce::String& colour, float width = 2.0f)
{
    // The path element closes itself, so results can be joined with other elements into one icon
    // body.
    return "<path d=\"" + d + "\"" + stroke (colour, width) + "/>";
}

void writeIcons (Output& out)
{
    // These repeat palette::text, palette::tag and palette::accent as hex strings for the SVG
    // markup. A change to the palette has to be made here too, or icons and images will differ in
    // colour.
    const juce::String text = "#F7F6F4", dim = "#897D6D", accent = "#FFC000", white = "#FFFFFF";
    // The settings overlay's buttons draw their icons in the text colour by replacing black, so those are black.
    const juce::String recolourable = "#000000";
    // The plain filter icons sit on bypassed (dark) band buttons and in the dark menu; the white ones
    // on the lit band colour of bands in use.
    const juce::String plain = dim;

    struct Shape
    {
        // Used as the file name without its extension, and compared below to choose the colour and
        // to decide whether there is a white variant.
        const char* name;
        const char* d;
    };
    const Shape filterShapes[] = {
        { "peak", "M2 17 H7 C9.5 17 10 6 12 6 C14 6 14.5 17 17 17 H22" },
        { "lowshelf", "M2 8 H7 C10 8 11 16 14 16 H22" },
        { "highshelf", "M2 16 H10 C13 16 14 8 17 8 H22" },
        { "lowpass", "M2 9 H12 C15 9 16 12 18 20" },
        { "highpass", "M22 9 H12 C9 9 8 12 6 20" },
        { "bandpass", "M2 20 C6 20 8 7 12 7 C16 7 18 20 22 20" },
        { "notch", "M2 7 H8 C10 7 11 19 12 19 C13 19 14 7 16 7 H22" },
        { "tiltshelf", "M2 17 C8 17 16 7 22 7" },
    };
    for (const auto& s : filterShapes)
    {
        const juce::String base (s.name);
        // Three shapes are drawn in the bright text colour and the other five in the dim one.
        // Those same five also get a white variant, so the loop writes 8 + 5 = 13 files. A new
        // shape needs a decision in both conditions.
        out.svg (base + ".svg", pathEl (s.d, base == "bandpass" || base == "notch" || base == "tiltshelf" ? text : plain, 2.2f));
        if (base == "peak" || base == "lowshelf" || base == "highshelf" || base == "lowpass" || base == "highpass")
            out.svg (base + "_white.svg", pathEl (s.d, white, 2.2f));
    }

    // The third bar is one unit narrower, so the group ends at x = 21 and leaves 3 units free on
    // each side.
    out.svg ("band mode.svg", "<rect x=\"3\" y=\"6\" width=\"5\" height=\"12\" rx=\"1.5\"" + stroke (accent)
                                  + "/><rect x=\"10\" y=\"6\" width=\"5\" height=\"12\" rx=\"1.5\"" + stroke (accent)
                                  + "/><rect x=\"17\" y=\"6\" width=\"4\" height=\"12\" rx=\"1.5\"" + stroke (accent) + "/>");
    out.svg ("free mode.svg", "<circle cx=\"6\" cy=\"15\" r=\"2.5\"" + stroke (dim) + "/><circle cx=\"12\" cy=\"8\" r=\"2.5\""
                                  + stroke (dim) + "/><circle cx=\"18\" cy=\"13\" r=\"2.5\"" + stroke (dim) + "/>");
    const juce::String cross = "M6 6 L18 18 M18 6 L6 18";
    out.svg ("close off.svg", pathEl (cross, dim));
    out.svg ("close on.svg", pathEl (cross, text));
    const juce::String ext = "M3 12 H13 M9 8 L13 12 L9 16 M16 4 H20 V20 H16";
    out.svg ("ext off.svg", pathEl (ext, dim));
    out.svg ("ext on.svg", pathEl (ext, accent));
    out.svg ("auto-gain-compensation.svg", pathEl ("M4 18 L10 12 L14 15 L20 7 M16 7 H20 V11", text)
                                               + "<text x=\"3\" y=\"9\" font-size=\"6\" fill=\"" + text + "\">A</text>");
    out.svg ("external-side.svg", pathEl ("M3 6 H21 M3 18 H21 M8 12 H16 M13 9 L16 12 L13 15", text));
    out.svg ("fad-modsine.svg", pathEl ("M2 12 C5 4 8 4 12 12 C16 20 19 20 22 12", text));
    out.svg ("fad-phase.svg", "<circle cx=\"12\" cy=\"12\" r=\"7\"" + stroke (text) + "/>" + pathEl ("M5 19 L19 5", text));
    out.svg ("fad-powerswitch.svg", pathEl ("M7.1 7.6 A7 7 0 1 0 16.9 7.6 M12 3.5 V11.5", text));
    out.svg ("fad-preset-a.svg", "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"2\"" + stroke (text) + "/>"
                                     + pathEl ("M8.5 16 L12 8 L15.5 16 M9.7 13.3 H14.3", text));
    out.svg ("fad-side.svg", pathEl ("M4 17 V7 M4 12 H9 M13 7 H20 M13 12 H18 M13 17 H20", text));
    out.svg ("fad-solo.svg", pathEl ("M4.5 13 A7.5 7.5 0 0 1 19.5 13", text)
                                 + "<rect x=\"3.5\" y=\"13\" width=\"4\" height=\"7\" rx=\"1.5\"" + stroke (text)
                                 + "/><rect x=\"16.5\" y=\"13\" width=\"4\" height=\"7\" rx=\"1.5\"" + stroke (text) + "/>");
    out.svg ("links-fill.svg", "<path d=\"M10 14 A4 4 0 0 1 10 8.3 L12.5 5.8 A4 4 0 0 1 18.2 11.5 L16.8 12.9 M14 10 A4 4 0 0 1 14 15.7 "
                               "L11.5 18.2 A4 4 0 0 1 5.8 12.5 L7.2 11.1\"" + stroke (text, 2.4f) + "/>");
    out.svg ("loop-left-line.svg", pathEl ("M7.5 8.5 A7 7 0 1 1 5 13 M4.5 4.5 L5.2 9.2 L9.8 8.2", recolourable));
    out.svg ("loudness-match.svg", pathEl ("M3 15 V9 M7 17 V7 M11 19 V5 M15 17 V7 M19 15 V9", text));
    out.svg ("pause-line.svg", pathEl ("M9 5 V19 M15 5 V19", text, 2.4f));
    // Filled instead of stroked, so it has no line width and its corners stay sharp.
    out.svg ("play-fill.svg", "<path d=\"M7 4.5 L19 12 L7 19.5 Z\" fill=\"" + text + "\"/>");
    out.svg ("relative.svg", pathEl ("M4 12 H20 M8 8 L4 12 L8 16 M16 8 L20 12 L16 16", text));
    out.svg ("right-to-bracket-solid.svg", "<path d=\"M3 10 H11 V6.5 L17 12 L11 17.5 V14 H3 Z M15 4 H20 V20 H15 V18 H18 V6 H15 Z\" fill=\""
                                               + text + "\"/>");
    out.svg ("save-line.svg", pathEl ("M5 4 H16 L20 8 V20 H4 V4 Z M8 4 V9 H15 V4 M7 20 V13 H17 V20", recolourable));
    out.svg ("static-gain-compensation.svg", pathEl ("M4 16 H20 M4 8 H20 M12 4 V20", text));
    out.svg ("swap.svg", pathEl ("M4 8 H18 M14 4 L18 8 L14 12 M20 16 H6 M10 12 L6 16 L10 20", text));
    out.svg ("xmark.svg", pathEl (cross, recolourable));
    // Black, like the other icon-button drawings: the button draws it in the interface text colour.
    out.svg ("settings.svg", "<circle cx=\"12\" cy=\"12\" r=\"3\"" + stroke (recolourable) + "/>"
                                 + pathEl ("M12 2.5 V5.5 M12 18.5 V21.5 M2.5 12 H5.5 M18.5 12 H21.5 M5.3 5.3 L7.4 7.4 M16.6 16.6 L18.7 18.7 "
                                           "M5.3 18.7 L7.4 16.6 M16.6 7.4 L18.7 5.3", recolourable)
                                 + "<circle cx=\"12\" cy=\"12\" r=\"6.5\"" + stroke (recolourable) + "/>");
    out.svg ("logo.svg", pathEl ("M3 15 C6 15 7 6 10 6 C13 6 14 18 17 18 C19 18 20 15 21 15", accent, 2.4f));
    out.svg ("quenvo.svg", "<circle cx=\"12\" cy=\"12\" r=\"9.5\"" + stroke (white, 1.6f) + "/>" + pathEl ("M7.5 7.5 L12 17 L16.5 7.5", white, 2.4f));
}

//==============================================================================
void writeImages (Output& out)
{
    // Each call below writes one file, and main compares the total with a fixed number. Adding or
    // removing an image means updating that number as well.
    out.png ("Orvane.png", productLogo());
    out.png ("Vantrel_White.png", firmLogo());
    out.png ("LR BG.png", panelImage (240, 60, palette::panelRaised, 14.0f));
    out.png ("background.png", editorBackground (true));
    out.png ("no_dynamic_background.png", editorBackground (false));
    out.png ("contol panel background.png", panelImage (2200, 270, palette::panelRaised, 24.0f, false, 0.35f));
    out.png ("popup background.png", panelImage (300, 400, palette::panel, 12.0f));
    out.png ("popup_background.png", panelImage (300, 400, palette::panelRaised, 12.0f));
    out.png ("analyzer_popup_background.png", panelImage (400, 300, palette::panel, 16.0f));
    out.png ("button_popup_background.png", panelImage (400, 300, palette::panel, 16.0f));
    out.png ("preset popup background.png", panelImage (700, 420, palette::panel, 20.0f));
    out.png ("preset popup button background.png", panelImage (200, 60, palette::panelRaised, 14.0f));
    out.png ("preset_bg.png", panelImage (1850, 114, palette::panel, 28.0f));
    out.png ("combo bg.png", panelImage (240, 60, palette::panelRaised, 14.0f));
    out.png ("credits.png", credits());
    out.png ("crest_cross_single_bg.png", panelImage (400, 120, palette::panelRaised, 14.0f));
    out.png ("crest_freq_single_bg.png", panelImage (400, 120, palette::panelRaised, 14.0f));
    out.png ("wideSep.png", separator());
    out.png ("horizontal markers.png", markers (true));
    out.png ("vertical slider markers.png", markers (false));
    // The frame counts and strip names are repeated in isFilmStrip and writeContactSheet, which
    // cannot read them from the image. Change them in all of these places.
    out.png ("knob_big_scaled.png", knobStrip (140, 152, 257));
    out.png ("knob_middle.png", knobStrip (214, 246, 129));
    out.png ("knob_small.png", knobStrip (150, 186, 129));
    out.png ("knob_label.png", panelImage (200, 60, palette::panelRaised, 14.0f));
    out.png ("slider_hor.png", sliderStrip (kwgui::kHorizontalSliderArtwork, true, 129));
    out.png ("slider_ver.png", sliderStrip (kwgui::kVerticalSliderArtwork, false, 129));

    // Every name in this loop is written twice, first with the off suffix and then with the on
    // suffix, which gives 28 files from 14 lines.
    for (const bool on : { false, true })
    {
        const juce::String state = on ? "_on" : "_off";
        out.png ("auto" + state + ".png", labelButton (200, 80, "AUTO", on));
        // Both directions are lit: "DUCK" on the muted tag colour, its label in the text colour to stay readable.
        out.png ("boom" + state + ".png", on ? labelButton (200, 80, "BOOM", true)
                                             : labelButton (200, 80, "DUCK", true, palette::tag, palette::text));
        out.png ("collison" + state + ".png", glyphButton (236, 92, glyph::collision(), on));
        out.png ("del" + state + ".png", glyphButton (120, 120, glyph::trash(), on));
        out.png ("info" + state + ".png", glyphButton (88, 88, glyph::info(), on));
        out.png ("learn" + state + ".png", glyphLabelButton (200, 80, glyph::learn(), "LEARN", on));
        out.png ("next" + state + ".png", glyphButton (120, 120, glyph::chevron (false), on));
        out.png ("phase" + state + ".png", glyphButton (120, 120, glyph::phase(), on));
        out.png ("power" + state + ".png", glyphButton (120, 120, glyph::power(), on));
        out.png ("power" + state + "_wide.png", glyphButton (216, 92, glyph::power(), on));
        out.png ("prev" + state + ".png", glyphButton (120, 120, glyph::chevron (true), on));
        out.png ("reset" + state + ".png", glyphButton (120, 120, glyph::resetArrow(), on));
        out.png ("save" + state + ".png", glyphButton (120, 120, glyph::floppy(), on));
        // This pair is named with a space, "solo on.png" and "solo off.png", while the others use
        // an underscore, so the shared state suffix does not fit here.
        out.png ("solo" + juce::String (on ? " on" : " off") + ".png", glyphButton (120, 120, glyph::headphones(), on));
    }
    out.png ("template_down.png", panelImage (200, 80, palette::glow, 16.0f));
    out.png ("template_normal.png", panelImage (200, 80, palette::panelRaised, 16.0f));

    for (int band = 0; band < 8; ++band)
    {
        const juce::String n (band + 1);
        // The band selector shows "filter_button_N" while the band is in use and "_off" while it is bypassed.
        out.png ("filter_button_" + n + ".png", bandNumber (band, true));
        out.png ("filter_button_" + n + "_off.png", bandNumber (band, false));
    }
    // The neutral version for no particular band. Being unlit with band -1, it takes its ring from
    // palette::glow and the colour passed in has no effect.
    out.png ("filter_power_off.png", bandGlyph (glyph::power(), false, palette::glow, -1));
    for (int band = 0; band < 8; ++band)
    {
        const juce::String n (band + 1);
        out.png ("filter_power_off_" + n + ".png", bandGlyph (glyph::power(), false, palette::bands[band], band));
        out.png ("filter_power_on_" + n + ".png", bandGlyph (glyph::power(), true, palette::bands[band], band));
        out.png ("solo_on_" + n + ".png", bandGlyph (glyph::headphones(), true, palette::bands[band], band));
    }
}

bool isFilmStrip (const juce::String& name)
{
    // Matches complete names exactly, so a strip that is renamed or added in writeImages must be
    // listed here, or the contact sheet will squeeze the whole strip into one cell.
    return juce::StringArray { "knob_big_scaled.png", "knob_middle.png", "knob_small.png", "slider_hor.png", "slider_ver.png" }
        .contains (name);
}

//==============================================================================
// A contact sheet of every image (film strips as a row of sample frames) for a person to look at.
void writeContactSheet (const Output& out, const juce::File& file)
{
    constexpr int cell = 150, label = 16, columns = 10;
    // Rounds up, so a part-filled last row still gets its space: 97 images in 10 columns need (97
    // + 9) / 10 = 10 rows.
    const int rows = ((int) out.written.size() + columns - 1) / columns;
    auto sheet = makeImage (columns * cell, rows * (cell + label), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (60, 60, 60));

    for (size_t i = 0; i < out.written.size(); ++i)
    {
        const auto& [name, image] = out.written[i];
        // Fills row by row. Image 23 lands in column 3 of row 2, at x = 450 and y = 332.
        const int x = (int) (i % columns) * cell, y = (int) (i / columns) * (cell + label);
        const auto box = juce::Rectangle<int> (x + 4, y + 4, cell - 8, cell - 8);
        auto shown = image;
        if (isFilmStrip (name)) // show frames 0, 25 %, 50 %, 75 % and the last
        {
            // The large knob has 257 frames and the other strips 129. A wrong count here would
            // give a wrong frame height and cut the samples across frame borders.
            const int frames = name.startsWith ("knob_big") ? 257 : 129;
            const int fh = image.getHeight() / frames;
            shown = makeImage (image.getWidth() * 5, fh);
            juce::Graphics sg (shown);
            for (int k = 0; k < 5; ++k)
            {
                // Multiplying before dividing keeps the whole-number result exact: 257 frames give
                // 0, 64, 128, 192 and 256, and 129 frames give 0, 32, 64, 96 and 128.
                const int frame = (frames - 1) * k / 4;
                sg.drawImage (image, k * image.getWidth(), 0, image.getWidth(), fh, 0, frame * fh, image.getWidth(), fh);
            }
        }
        g.drawImageWithin (shown, box.getX(), box.getY(), box.getWidth(), box.getHeight(), juce::RectanglePlacement::centred);
        g.setColour (juce::Colours::white);
        g.setFont (11.0f);
        g.drawText (name, x, y + cell, cell, label, juce::Justification::centred, true);
    }

    // and the film strips at their own size, five frames each
    auto strips = makeImage (5 * 482 + 40, 1500, true);
    {
        juce::Graphics sg (strips);
        sg.fillAll (juce::Colour (60, 60, 60));
        int y = 10;
        for (const auto& [name, image] : out.written)
        {
            if (! isFilmStrip (name))
                continue;
            const int frames = name.startsWith ("knob_big") ? 257 : 129;
            const int fh = image.getHeight() / frames;
            // Strips wider than 400 pixels show just their first and last frames, so they take
            // less of the sheet's width. The value must stay at 2 or more, since the frame choice
            // below divides by shown - 1.
            const int shown = image.getWidth() > 400 ? 2 : 5;
            for (int k = 0; k < shown; ++k)
            {
                const int frame = (frames - 1) * k / (shown - 1);
                sg.drawImage (image, 10 + k * (image.getWidth() + 10), y, image.getWidth(), fh, 0,
                              frame * fh, image.getWidth(), fh);
            }
            // Strips are placed one below the other by their own frame height, inside a sheet of
            // fixed size. More or taller strips may need a taller sheet.
            y += fh + 10;
        }
    }

    // and the icons, drawn at 64 px on the background colour
    auto iconSheet = makeImage (10 * 150, ((int) out.icons.size() / 10 + 1) * 100, true);
    {
        juce::Graphics ig (iconSheet);
        ig.fillAll (palette::background);
        for (size_t i = 0; i < out.icons.size(); ++i)
        {
            const auto& [name, svgText] = out.icons[i];
            const int x = (int) (i % 10) * 150, y = (int) (i / 10) * 100;
            // Parsing gives null for markup that JUCE cannot read; the cell then shows just the
            // name. The offset of 43 centres the 64-pixel icon in its 150-pixel column: (150 - 64)
            // / 2.
            if (auto drawable = juce::Drawable::createFromImageData (svgText.toRawUTF8(), svgText.getNumBytesAsUTF8()))
                drawable->drawWithin (ig, juce::Rectangle<float> ((float) x + 43, (float) y + 8, 64, 64), juce::RectanglePlacement::centred, 1.0f);
            ig.setColour (juce::Colours::white);
            ig.setFont (11.0f);
            ig.drawText (name, x, y + 76, 150, 16, juce::Justification::centred, true);
        }
    }

    // The extra pictures go beside the main sheet and take their names from it: "sheet.png" also
    // gives "sheet-icons.png" and "sheet-strips.png".
    for (const auto& [target, picture] : { std::pair { file.getSiblingFile (file.getFileNameWithoutExtension() + "-icons.png"), iconSheet } })
    {
        juce::FileOutputStream stream (target);
        if (stream.openedOk())
        {
            // FileOutputStream opens an existing file at its end, so going back to the start and
            // truncating is what replaces the old picture. Without these two calls the new data
            // would be added after the old.
            stream.setPosition (0);
            stream.truncate();
            juce::PNGImageFormat().writeImageToStream (picture, stream);
        }
    }

    for (const auto& [target, picture] : { std::pair { file, sheet }, std::pair { file.getSiblingFile (file.getFileNameWithoutExtension() + "-strips.png"), strips } })
    {
        // A target that cannot be opened is skipped without a message and does not affect the exit
        // code, because the sheets are only for viewing.
        juce::FileOutputStream stream (target);
        if (stream.openedOk())
        {
            stream.setPosition (0);
            stream.truncate();
            juce::PNGImageFormat().writeImageToStream (picture, stream);
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for missing arguments, 1 for any failure later on, 0 for a full set of files
    // with no reported error.
    if (argc < 3)
    {
        std::cerr << "usage: orvane_assetgen <output folder> <font folder> [contact sheet .png]" << std::endl;
        return 2;
    }

    // Declared before out, so it is destroyed after it: the images held in out are released while
    // the framework is still running.
    juce::ScopedJuceInitialiser_GUI juceInit; // fonts and the image cache need the framework's singletons

    Output out;
    // getChildFile accepts an absolute path as it is and resolves a relative one against the
    // working directory, so both forms work for all three arguments.
    out.folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! out.folder.createDirectory().wasOk())
    {
        std::cerr << "assetgen: cannot create " << out.folder.getFullPathName() << std::endl;
        return 1;
    }

    juce::MemoryBlock fontData;
    const auto fontFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]).getChildFile ("Nunito-Regular.ttf");
    // The font is used straight from memory and does not have to be installed. An unreadable file
    // and unusable font data both leave gTypeface null, so the single check below covers both.
    if (fontFile.loadFileAsData (fontData))
        gTypeface = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    if (gTypeface == nullptr)
    {
        std::cerr << "assetgen: cannot load " << fontFile.getFullPathName() << " (run scripts/fetch-fonts.sh)" << std::endl;
        return 1;
    }

    writeImages (out);
    writeIcons (out);

    // Has to follow both write calls, because it draws from the lists they fill in out.
    if (argc > 3)
        writeContactSheet (out, juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));

    std::cout << "assetgen: " << out.pngCount << " PNG (" << out.pngBytes << " bytes), " << out.svgCount << " SVG in "
              << out.folder.getFullPathName() << std::endl;

    // Guards against a dropped or added call. The PNG total is 26 single images, 28 button states,
    // 2 templates, 16 band numbers, 1 neutral power button and 24 coloured band buttons; the SVG
    // total is 13 filter icons and 28 others.
    if (out.pngCount != 97 || out.svgCount != 41)
    {
        std::cerr << "assetgen: expected 97 PNG and 41 SVG files" << std::endl;
        return 1;
    }
    // The right number of files is not enough: a reported encoding, decoding or writing failure
    // still makes the run fail, after the summary has been printed.
    return out.ok ? 0 : 1;
}
