/*
 * Paints band handles from two cached paths plus an optional side label. The outer path is a
 * coloured backing and the inner path the handle's own fill. updatePaths must run after a change
 * of shape or size, because drawToggleButton only fills whatever the paths hold. The font size and
 * the first palette colour are read from the shared UIBase at each paint, so changes there need no
 * rebuild.
 */
#include "gui/DraggerLookAndFeel.h"

#include "gui/EmbeddedImage.h"

namespace kwgui
{
DraggerLookAndFeel::DraggerLookAndFeel (UIBase& base)
    : backgroundImage (loadEmbeddedImage ("contol_panel_background_png")), uiBase (base)
{
}

DraggerLookAndFeel::~DraggerLookAndFeel() = default;

// Appends to the path without clearing it, so the caller empties it first. With r at 0,0 and 100
// by 100, the upper triangle has its tip at (50, 0) and its base at y 33, the lower one its base
// at y 66 and its tip at (50, 100), which leaves the middle third empty.
void DraggerLookAndFeel::updateUpDownArrowPaths (juce::Path& path, juce::Rectangle<float> r)
{
    const float x = r.getX(), y = r.getY(), rw = r.getWidth(), rh = r.getHeight();
    path.addTriangle (x + 0.33f * rw, y + 0.33f * rh, x + 0.5f * rw, y, x + 0.66f * rw, y + 0.33f * rh);
    path.addTriangle (x + 0.33f * rw, y + 0.66f * rh, x + 0.5f * rw, y + rh, x + 0.66f * rw, y + 0.66f * rh);
}

void DraggerLookAndFeel::updatePaths (float w, float h)
{
    // Both paths are emptied first, so a shape number without a case below leaves nothing to fill.
    outerPath.clear();
    innerPath.clear();
    const juce::Point<float> centre (w * 0.5f, h * 0.5f);

    switch (shape)
    {
    case 0:
    case 3:
    case 4:
    {
        // The circle depends on the width alone, which keeps it round on a button that is not
        // square. A width of 40 gives diameters of 14 and 10.5, so a rim of 1.75 px shows around
        // the inner disc.
        const float d = 0.35f * w;
        outerPath.addEllipse (juce::Rectangle<float> (d, d).withCentre (centre));
        innerPath.addEllipse (juce::Rectangle<float> (0.75f * d, 0.75f * d).withCentre (centre));
        break;
    }
    case 1:
    {
        // For a width of 40 the squares measure 18 and 15.3, a rim of 1.35 px.
        const float s = 0.45f * w;
        outerPath.addRoundedRectangle (juce::Rectangle<float> (s, s).withCentre (centre), 5.0f);
        innerPath.addRoundedRectangle (juce::Rectangle<float> (0.85f * s, 0.85f * s).withCentre (centre), 3.0f);
        break;
    }
    case 2:
    {
        // The arrows use the central half of the button in each direction: 40 by 40 gives a 20 by
        // 20 area starting at (10, 10).
        const juce::Rectangle<float> r (w / 4.0f, h / 4.0f, w / 2.0f, h / 2.0f);
        updateUpDownArrowPaths (outerPath, r);
        updateUpDownArrowPaths (innerPath, r);
        break;
    }
    default:
        break;
    }
}

void DraggerLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = static_cast<float> (button.getWidth()), h = static_cast<float> (button.getHeight());

    // The label is painted before the handle, so the handle stays on top where they overlap.
    if (label.isNotEmpty())
    {
        g.setFont (g.getCurrentFont().withHeight (uiBase.fontSize));

        // A centred label is not drawn at all; only side labels get a box and text.
        if (labelJustification != juce::Justification (juce::Justification::centred))
        {
            // On a 40 by 40 button the box is 20 wide and 16 high, from x 0 for a left label and
            // from x 20 for any other.
            const float boxWidth = std::min (w, h / 2.0f);
            const float boxX =
                labelJustification == juce::Justification (juce::Justification::left) ? 0.0f : w - boxWidth;
            if (backgroundImage.isValid())
                g.drawImage (backgroundImage, juce::Rectangle<float> (boxX, 0.3f * h, boxWidth, 0.4f * h),
                             juce::RectanglePlacement::stretchToFit);

            g.setColour (labelColour);
            g.drawText (label,
                        juce::Rectangle<float> (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f)),
                        labelJustification, true);
        }
    }

    // Arrows show hovering by a colour change and return early, so the toggle and active states do
    // not alter them.
    if (shape == 2)
    {
        const bool hot = button.isMouseOverOrDragging();
        g.setColour (hot ? juce::Colours::white.withMultipliedAlpha (0.6f) : handleColour);
        g.fillPath (outerPath);
        return;
    }

    if (shouldDrawButtonAsDown || button.getToggleState() || shouldDrawButtonAsHighlighted || isActive)
    {
        g.setColour (uiBase.colours[0]);
        g.fillPath (outerPath);
    }

    // Filled last, over the backing, so an opaque handle colour leaves only the rim of the outer
    // path visible.
    g.setColour (handleColour);
    g.fillPath (innerPath);
}
} // namespace kwgui
