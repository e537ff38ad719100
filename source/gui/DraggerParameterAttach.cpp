/*
 * Turns drag callbacks into parameter writes. Each portion runs through the display range to a
 * real value and then through the parameter's own conversion, and it reaches the host only if the
 * result differs from the current value. Registration with the dragger lasts exactly as long as
 * the attachment.
 */
#include "gui/DraggerParameterAttach.h"

#include <cmath>
#include <limits>

namespace kwgui
{
DraggerParameterAttach::DraggerParameterAttach (juce::RangedAudioParameter& xParameter,
                                                juce::NormalisableRange<float> xRangeToUse,
                                                juce::RangedAudioParameter& yParameter,
                                                juce::NormalisableRange<float> yRangeToUse, Dragger& draggerToUse,
                                                juce::UndoManager*)
    // No undo manager: a drag opens no undo transaction, whatever the caller passes.
    : dragger (draggerToUse), xParam (xParameter), yParam (yParameter), xRange (std::move (xRangeToUse)),
      yRange (std::move (yRangeToUse))
{
    dragger.addListener (this);
}

DraggerParameterAttach::~DraggerParameterAttach()
{
    dragger.removeListener (this);
}

float DraggerParameterAttach::normalisedFor (const juce::RangedAudioParameter& parameter,
                                             const juce::NormalisableRange<float>& range, float portion)
{
    // jlimit lets a NaN through, hence the separate finite test.
    const float p = std::isfinite (portion) ? juce::jlimit (0.0f, 1.0f, portion) : 0.0f;
    return parameter.convertTo0to1 (range.convertFrom0to1 (p));
}

bool DraggerParameterAttach::approximatelyEqual (float a, float b)
{
    // The difference of two equal infinities is NaN, so non-finite values are compared directly; a
    // NaN then equals nothing.
    if (!(std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min() ||
           diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

void DraggerParameterAttach::writeIfChanged (juce::RangedAudioParameter& parameter,
                                             const juce::NormalisableRange<float>& range, float portion)
{
    // Tested before the conversion, which would turn a non-finite portion into 0 and make the
    // parameter jump to the start of its range.
    if (!std::isfinite (portion))
        return;

    const float n = normalisedFor (parameter, range, portion);

    // A degenerate range can still produce a NaN; the host must never see one.
    if (!std::isfinite (n) || approximatelyEqual (n, parameter.getValue()))
        return;

    parameter.setValueNotifyingHost (n);
}

void DraggerParameterAttach::draggerValueChanged (Dragger*)
{
    // The flags are read at each event, so an axis can be switched off or on in the middle of a
    // drag.
    if (xEnabled.load())
        writeIfChanged (xParam, xRange, dragger.getXPortion());
    if (yEnabled.load())
        writeIfChanged (yParam, yRange, dragger.getYPortion());
}

void DraggerParameterAttach::dragStarted (Dragger*)
{
    // Both gestures open whatever the enabled flags say, so each begin keeps its matching end even
    // if a flag changes during the drag.
    xParam.beginChangeGesture();
    yParam.beginChangeGesture();
}

void DraggerParameterAttach::dragEnded (Dragger*)
{
    xParam.endChangeGesture();
    yParam.endChangeGesture();
}
} // namespace kwgui
