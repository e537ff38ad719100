/*
 * Extends the two-parameter binding with a third parameter that moves by the same portion as the y
 * drag. dragStarted records two reference portions, and each later value change is computed from
 * them, not from the previous event, so dragging back to the start restores the followed position
 * even after it hit a limit.
 */
#include "gui/GainDraggerParameterAttach.h"

#include <cmath>

namespace kwgui
{
GainDraggerParameterAttach::GainDraggerParameterAttach (juce::RangedAudioParameter& xParameter,
                                                        juce::NormalisableRange<float> xRangeToUse,
                                                        juce::RangedAudioParameter& yParameter,
                                                        juce::NormalisableRange<float> yRangeToUse,
                                                        juce::RangedAudioParameter& followedParameter,
                                                        juce::NormalisableRange<float> followedRange,
                                                        Dragger& draggerToUse, juce::UndoManager* undoManager)
    : DraggerParameterAttach (xParameter, std::move (xRangeToUse), yParameter, std::move (yRangeToUse), draggerToUse,
                              undoManager),
      targetParam (followedParameter), targetRange (std::move (followedRange))
{
}

GainDraggerParameterAttach::~GainDraggerParameterAttach() = default;

void GainDraggerParameterAttach::dragStarted (Dragger* d)
{
    DraggerParameterAttach::dragStarted (d);
    targetParam.beginChangeGesture();

    // Where both stand now: the handle where it is shown (the drag moves it from there), the followed parameter
    // at its current value (its own handle may be hidden, so its value is the reference, not its position).
    const auto area = dragger.getButtonArea();
    // Screen y grows downwards while portions grow upwards, hence the 1 minus: a handle shown at y
    // 50 in an area from 0 to 200 starts at 0.75. An area without height would divide by zero, so
    // the stored portion is used instead.
    dragStartPortion =
        area.getHeight() > 0.0f
            ? juce::jlimit (0.0f, 1.0f, 1.0f - (dragger.getShownButtonPos().y - area.getY()) / area.getHeight())
            : dragger.getYPortion();
    const auto followed = targetParam.convertFrom0to1 (targetParam.getValue());
    // Snapping first brings the value into the followed range, which may be narrower than the
    // parameter's own.
    followStartPortion = juce::jlimit (0.0f, 1.0f, targetRange.convertTo0to1 (targetRange.snapToLegalValue (followed)));
}

void GainDraggerParameterAttach::draggerValueChanged (Dragger* d)
{
    DraggerParameterAttach::draggerValueChanged (d);
    if (!isTargetFollowing)
        return;

    // Starting at 0.5 with the followed parameter at 0.3, a drag to 0.6 gives 0.4; results beyond
    // 0 or 1 stay at the limit.
    const auto p = juce::jlimit (0.0f, 1.0f, dragger.getYPortion() - dragStartPortion + followStartPortion);
    // The limit above does not stop a NaN.
    if (!std::isfinite (p))
        return;
    const auto normalised = targetParam.convertTo0to1 (targetRange.convertFrom0to1 (p));
    if (std::isfinite (normalised) && !approximatelyEqual (normalised, targetParam.getValue()))
        targetParam.setValueNotifyingHost (normalised);
}

void GainDraggerParameterAttach::dragEnded (Dragger* d)
{
    DraggerParameterAttach::dragEnded (d);
    // Closed even when following is off, because dragStarted opened it regardless.
    targetParam.endChangeGesture();
}
} // namespace kwgui
