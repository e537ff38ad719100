/*
 * Ties a slider to a parameter in both directions. Values from the parameter arrive in setValue,
 * which moves the slider while its own listener callbacks are ignored. Changes made on the slider
 * arrive in the listener methods and go out through the attachment, with isDragging telling
 * whether a gesture is already open. Without an attachment the slider is left as it was and the
 * listener is not registered.
 */
#include "gui/SliderAttachment.h"

namespace kwgui
{
namespace
{
/** The parameter's float range as the slider's double range, keeping its own mapping and snapping. */
juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& p)
{
    const auto range = p.getNormalisableRange();
    // Each function keeps its own copy and only moves its bounds, so no conversion allocates.
    auto from0to1 = [r = range] (double start, double end, double x) mutable
    {
        r.start = (float)start;
        r.end = (float)end;
        return (double)r.convertFrom0to1 ((float)x);
    };
    auto to0to1 = [r = range] (double start, double end, double x) mutable
    {
        r.start = (float)start;
        r.end = (float)end;
        return (double)r.convertTo0to1 ((float)x);
    };
    auto snap = [r = range] (double start, double end, double x) mutable
    {
        r.start = (float)start;
        r.end = (float)end;
        return (double)r.snapToLegalValue ((float)x);
    };

    juce::NormalisableRange<double> result{range.start, range.end, std::move (from0to1), std::move (to0to1),
                                           std::move (snap)};
    // Mapping and snapping go through the three functions, so these fields do not alter them; they
    // remain readable, as the slider does with the interval.
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

SliderAttachment::SliderAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                    juce::Slider& s)
    : slider (s), attachment (ParameterAttachment::forTree (tree, parameterID, [this] (float v) { setValue (v); }))
{
    if (attachment == nullptr)
        return;

    auto& p = attachment->getParameter();
    // Text is parsed to the parameter's 0 to 1 value and then mapped to the plain value the slider
    // works in.
    slider.valueFromTextFunction = [&p] (const juce::String& text)
    { return (double)p.convertFrom0to1 (p.getValueForText (text)); };
    slider.textFromValueFunction = [&p] (double value) { return p.getText (p.convertTo0to1 ((float)value), 0); };
    slider.setDoubleClickReturnValue (true, p.convertFrom0to1 (p.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeOf (p));

    // The range must be set before this, as the slider limits values to its range. The listener is
    // added last, so the set-up is not sent back as an edit.
    attachment->sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
    if (isDragging && attachment != nullptr)
        attachment->endGesture(); // a re-bind in the middle of a drag must not leave the host's gesture open
}

void SliderAttachment::setValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    // The notification must be synchronous: a later one would arrive after ignoreCallbacks is
    // restored and write the value back to the parameter.
    slider.setValue (plainValue, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks || attachment == nullptr)
        return;

    // A drag has already opened a gesture, so its changes join it; any other change needs a begin
    // and end of its own.
    if (isDragging)
        attachment->setValueAsPartOfGesture ((float)slider.getValue());
    else
        attachment->setValueAsCompleteGesture ((float)slider.getValue());
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    if (attachment == nullptr)
        return;
    isDragging = true;
    attachment->beginGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    if (attachment == nullptr || !isDragging)
        return;
    // Cleared so that the destructor does not end the same gesture again.
    isDragging = false;
    attachment->endGesture();
}
} // namespace kwgui
