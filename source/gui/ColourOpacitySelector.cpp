/*
 * Pairs a colour swatch with an optional slider for its alpha. The swatch's colour is the only
 * stored value: setColour writes it and then moves the slider to match, while a user's slider move
 * rewrites just the alpha.
 */
#include "gui/ColourOpacitySelector.h"

#include <cmath>

namespace kwgui
{
namespace
{
// Single precision on purpose: the stored opacities are alpha bytes times this float.
constexpr float kByteToOpacity = 1.0f / 255.0f;
} // namespace

ColourOpacitySelector::ColourOpacitySelector (UIBase& base, juce::Component& parent, bool opacityShown)
    : uiBase (base), colourSelector (base, parent),
      opacitySlider ("Opacity", base, CompactLinearSliderLookAndFeel::horizontal, multilingual::kNoTooltip),
      withOpacity (opacityShown)
{
    // The slider member exists either way, but without opacity it is neither shown nor listened
    // to.
    if (withOpacity)
    {
        opacitySlider.getSlider().setRange (0.0, 1.0, 0.01);
        opacitySlider.getSlider().addListener (this);
        addAndMakeVisible (opacitySlider);
    }
    addAndMakeVisible (colourSelector);
}

ColourOpacitySelector::~ColourOpacitySelector()
{
    if (withOpacity)
        opacitySlider.getSlider().removeListener (this);
}

void ColourOpacitySelector::resized()
{
    // In a 300 x 30 row the swatch takes 30 and the slider the other 270.
    const auto side = juce::jmin (getWidth(), getHeight());
    colourSelector.setBounds (0, 0, side, getHeight());
    opacitySlider.setBounds (side, 0, getWidth() - side, getHeight());
}

juce::uint8 ColourOpacitySelector::alphaOfOpacity (float opacity)
{
    // Written as a negation so that NaN also gives 0 and never reaches the cast.
    if (!(opacity > 0.0f))
        return 0;
    if (opacity >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (std::nearbyint (opacity * 255.0f));
}

double ColourOpacitySelector::opacityOfAlpha (juce::uint8 alpha)
{
    return static_cast<double> (static_cast<float> (alpha) * kByteToOpacity);
}

void ColourOpacitySelector::setColour (juce::Colour colour)
{
    colourSelector.colour = colour;
    colourSelector.repaint();
    // The slider snaps to steps of 0.01, so alpha 100 (about 0.392) lands on 0.39, which would
    // read back as 99. The flag makes sliderValueChanged ignore that move.
    const juce::ScopedValueSetter<bool> following (isFollowingColour, true);
    // Must be synchronous: a later notification would arrive after the flag is cleared.
    opacitySlider.getSlider().setValue (opacityOfAlpha (colour.getAlpha()), juce::sendNotificationSync);
}

void ColourOpacitySelector::sliderValueChanged (juce::Slider* slider)
{
    if (isFollowingColour)
        return;
    const auto alpha = alphaOfOpacity (static_cast<float> (slider->getValue()));
    colourSelector.colour = colourSelector.colour.withAlpha (alpha);
    colourSelector.repaint();
}
} // namespace kwgui
