/*
 * Chooses an off and an on drawing by type, parses them from embedded SVG data and hands them to
 * JUCE's DrawableButton, which then does the painting and the state switching. All the work
 * happens once, in the constructor.
 */
#include "gui/SvgToggleButton.h"

#include <BinaryData.h>

namespace kwgui
{
namespace
{
// The caller owns the result, which is null when JUCE cannot parse the data.
std::unique_ptr<juce::Drawable> svg (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}
} // namespace

SvgToggleButton::SvgToggleButton (UIBase& base, Type type, multilingual::Labels label)
    : juce::DrawableButton ("imageToggleButton", juce::DrawableButton::ImageStretched)
{
    // The text is decoded explicitly as UTF-8 because translated tips contain non-ASCII
    // characters.
    if (label != multilingual::kNoTooltip)
        setTooltip (juce::String::fromUTF8 (base.getToolTipText (label).c_str()));

    switch (type)
    {
    case kExternalSideChain:
        offDrawable = svg (BinaryData::ext_off_svg, BinaryData::ext_off_svgSize);
        onDrawable = svg (BinaryData::ext_on_svg, BinaryData::ext_on_svgSize);
        break;
    case kFreeBandMode:
        offDrawable = svg (BinaryData::free_mode_svg, BinaryData::free_mode_svgSize);
        onDrawable = svg (BinaryData::band_mode_svg, BinaryData::band_mode_svgSize);
        break;
    // Both states use the same drawing, so toggling does not change the look.
    case kClose:
        offDrawable = svg (BinaryData::close_on_svg, BinaryData::close_on_svgSize);
        onDrawable = svg (BinaryData::close_on_svg, BinaryData::close_on_svgSize);
        break;
    // When on, the button shows the close drawing in place of the settings one.
    case kSettings:
        offDrawable = svg (BinaryData::settings_svg, BinaryData::settings_svgSize);
        onDrawable = svg (BinaryData::close_on_svg, BinaryData::close_on_svgSize);
        break;
    default:
        break;
    }

    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The arguments are normal, over, down and disabled, then normal-on. With the middle three
    // null, JUCE falls back to the normal or on drawing.
    setImages (offDrawable.get(), nullptr, nullptr, nullptr, onDrawable.get());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Without this a click would not flip the toggle state and the on drawing would not appear.
    setClickingTogglesState (true);
}

SvgToggleButton::~SvgToggleButton()
{
    onDrawable.reset();
    offDrawable.reset();
}
} // namespace kwgui
