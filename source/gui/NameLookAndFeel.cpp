/*
 * Draws a label's text with a scaled alpha, working out the colour afresh at each paint.
 */
#include "gui/NameLookAndFeel.h"

#include <cmath>

namespace kwgui
{
NameLookAndFeel::NameLookAndFeel (UIBase& base) : uiBase (base) {}

// The limit of 255 has to apply before the cast to eight bits: alpha 200 times 1.5 is 300 and
// becomes 255. Without the colour map the base alpha is 128, so a factor of 0.5 gives 64.
juce::Colour NameLookAndFeel::getTextColour() const
{
    // Halves go to even, as the default floating-point rounding mode does.
    const auto scaledAlpha = [this] (float alpha)
    { return static_cast<juce::uint8> (std::min (std::nearbyint (alpha * alphaFactor), 255.0f)); };

    if (useColourMap)
    {
        const auto c = uiBase.getColourMap1Colour (colourIdx.load());
        return c.withAlpha (scaledAlpha (static_cast<float> (c.getAlpha())));
    }

    return uiBase.colours[0].withAlpha (scaledAlpha (128.0f));
}

void NameLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (label.isBeingEdited())
        return;

    g.setColour (getTextColour());
    g.setFont (g.getCurrentFont().withHeight (fontHeight));
    g.drawText (label.getText(), label.getLocalBounds().toFloat(), label.getJustificationType(), true);
}
} // namespace kwgui
