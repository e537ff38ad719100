#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include "gui/Dragger.h"

namespace kwgui
{
/** Binds a dragger to two parameters: its x portion drives the x parameter and its y portion the y
    parameter, each through its own range, inside one change gesture per drag. One direction only:
    parameter changes never move the dragger (the display places the handles from the parameters), so the
    attachment does not listen to the parameters at all and adds nothing to a host's parameter change.
    The dragger must outlive the attachment. Message thread; the enabled flags may be written from the
    display's refresh callback. */
class DraggerParameterAttach : public Dragger::Listener
{
public:
    DraggerParameterAttach (juce::RangedAudioParameter& xParameter, juce::NormalisableRange<float> xRange,
                            juce::RangedAudioParameter& yParameter, juce::NormalisableRange<float> yRange,
                            Dragger& draggerToUse, juce::UndoManager* undoManager = nullptr);
    ~DraggerParameterAttach() override;

    void draggerValueChanged (Dragger*) override;
    void dragStarted (Dragger*) override;
    void dragEnded (Dragger*) override;

    /** Nothing to push: the dragger never shows parameter values itself. Kept for owners that refresh a binding
        after rebuilding it. */
    virtual void sendInitialUpdate() {}

    void enableX (bool on) { xEnabled.store (on); }
    void enableY (bool on) { yEnabled.store (on); }

    /** The normalised parameter value a portion writes: the portion limited to 0..1 (a non-finite
        one is never written; here it counts as 0), mapped through `range`, then the parameter's own snapping and
       normalisation. */
    static float normalisedFor (const juce::RangedAudioParameter& parameter,
                                const juce::NormalisableRange<float>& range, float portion);

    /** Equal within the larger of the smallest normal float and 2^-23 of the larger magnitude. */
    static bool approximatelyEqual (float a, float b);

protected:
    Dragger& dragger;

private:
    static void writeIfChanged (juce::RangedAudioParameter& parameter, const juce::NormalisableRange<float>& range,
                                float portion);

    // Message thread.
    juce::RangedAudioParameter& xParam;
    juce::RangedAudioParameter& yParam;
    juce::NormalisableRange<float> xRange, yRange;

    // Any thread: stored by the display, read at each drag event.
    std::atomic<bool> xEnabled{true}, yEnabled{true};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggerParameterAttach)
};
} // namespace kwgui
