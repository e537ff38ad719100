/*
 * Stacks three things per band: a number button underneath, then the filter type's icon and the
 * selection frame painted over it. Presses land on this component rather than on the inner button;
 * they write the selected band parameter, and a double-click passes a click on. Painting reads the
 * type and selection parameters afresh, so a change needs nothing but a repaint. A type change
 * requests one here, while a selection change is left to the owning row.
 */
#include "panel/BandButton.h"

#include <BinaryData.h>

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

namespace
{
// Returns null when the data cannot be parsed as a drawable; painting tests for that.
std::unique_ptr<juce::Drawable> icon (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, (size_t)size);
}
} // namespace

BandButton::BandButton (size_t band, juce::AudioProcessorValueTreeState& parameters,
                        juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base)
    : parametersRef (parameters),
      button (base, kwgui::ImageToggleButton::Type ((int)band), kwgui::multilingual::kNoTooltip), bandIdx ((int)band)
{
    addAndMakeVisible (button);
    button.setInterceptsMouseClicks (false, false); // every press reaches the band button

    selectedBandParameter = parametersNA.getParameter (kwstate::selectedBandIdx::ID);
    const juce::String fTypeID (kwp::appendSuffix (kwp::fType::ID, band));
    fTypeParameter = parametersRef.getParameter (fTypeID);
    jassert (selectedBandParameter != nullptr && fTypeParameter != nullptr);
    parametersRef.addParameterListener (fTypeID, this);

    peakIcon = icon (BinaryData::peak_svg, BinaryData::peak_svgSize);
    peakWhiteIcon = icon (BinaryData::peak_white_svg, BinaryData::peak_white_svgSize);
    lowShelfIcon = icon (BinaryData::lowshelf_svg, BinaryData::lowshelf_svgSize);
    lowShelfWhiteIcon = icon (BinaryData::lowshelf_white_svg, BinaryData::lowshelf_white_svgSize);
    highShelfIcon = icon (BinaryData::highshelf_svg, BinaryData::highshelf_svgSize);
    highShelfWhiteIcon = icon (BinaryData::highshelf_white_svg, BinaryData::highshelf_white_svgSize);
    highPassIcon = icon (BinaryData::highpass_svg, BinaryData::highpass_svgSize);
    highPassWhiteIcon = icon (BinaryData::highpass_white_svg, BinaryData::highpass_white_svgSize);
    lowPassIcon = icon (BinaryData::lowpass_svg, BinaryData::lowpass_svgSize);
    lowPassWhiteIcon = icon (BinaryData::lowpass_white_svg, BinaryData::lowpass_white_svgSize);
}

BandButton::~BandButton()
{
    // Unregister before cancelling, so that no callback can request another repaint after the
    // pending one is dropped.
    parametersRef.removeParameterListener (kwp::appendSuffix (kwp::fType::ID, (size_t)bandIdx), this);
    update.cancel();
}

void BandButton::mouseDown (const juce::MouseEvent&)
{
    // The parameter is set by its normalised value, so the band number is mapped to 0..1 first.
    if (selectedBandParameter != nullptr)
        selectedBandParameter->setValueNotifyingHost (selectedBandParameter->convertTo0to1 ((float)bandIdx));
}

void BandButton::mouseDoubleClick (const juce::MouseEvent&)
{
    // The presses of the double-click have already selected the band through mouseDown.
    button.triggerClick();
}

void BandButton::parameterChanged (const juce::String&, float)
{
    // This may run off the message thread, where a component must not be repainted, so the repaint
    // is deferred.
    update.request();
}

void BandButton::paintOverChildren (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    if (fTypeParameter != nullptr)
    {
        const int type = (int)fTypeParameter->convertFrom0to1 (fTypeParameter->getValue());
        // The plain type value indexes both tables, so their order must be the parameter's: 0
        // peak, 1 low shelf, 2 high shelf, 3 low pass, 4 high pass.
        const juce::Drawable* const plain[] = {peakIcon.get(), lowShelfIcon.get(), highShelfIcon.get(),
                                               lowPassIcon.get(), highPassIcon.get()};
        const juce::Drawable* const white[] = {peakWhiteIcon.get(), lowShelfWhiteIcon.get(), highShelfWhiteIcon.get(),
                                               lowPassWhiteIcon.get(), highPassWhiteIcon.get()};
        if (type >= 0 && type < (int)std::size (plain))
        {
            const bool bypassed = button.getToggleState();
            // On a 40 × 25 button the icon gets 26 × 11 when bypassed and 28 × 13 when active.
            const int inset = bypassed ? kBypassedIconInset : kActiveIconInset;
            const auto* drawable = bypassed ? plain[type] : white[type];
            if (drawable != nullptr)
                drawable->drawWithin (
                    g,
                    juce::Rectangle<int> (inset, inset, std::max (w - 2 * inset, 0), std::max (h - 2 * inset, 0))
                        .toFloat(),
                    juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
    }

    if (selectedBandParameter != nullptr &&
        (int)selectedBandParameter->convertFrom0to1 (selectedBandParameter->getValue()) == bandIdx)
    {
        g.setColour (juce::Colours::wheat);
        // Inset by one pixel because the two-pixel line is centred on the path; at the edge, half
        // of it would be clipped.
        g.drawRoundedRectangle (juce::Rectangle<int> (1, 1, std::max (w - 2, 0), std::max (h - 2, 0)).toFloat(), 2.0f,
                                2.0f);
    }
}

void BandButton::resized()
{
    button.setBounds (getLocalBounds());
}
