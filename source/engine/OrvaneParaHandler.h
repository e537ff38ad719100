#pragma once

#include "dsp/compressor/CrestTime.h"
#include "engine/CrestFreqManager.h"
#include "engine/ParaUpdater.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace kwp
{
/**
    Connects a band's automatic attack (or release) to its parameters. The band computes the time itself on the
    audio thread (kwdsp::compressor::CrestTime); this handler keeps the crest's five settings equal to their
    parameters ("main", a handler-owned copy of the time parameter, then target, peak and rms smoothing, mix),
    applies the frequency regions of its table when the band's frequency moves in "AUTO", and mirrors the computed
    time into the band's time parameter so hosts and the editor see it.

    Everything that can run on the audio thread (applyFrequency, publishTime, the parameter callbacks) only stores
    atomics: parameters are set at once and the host is told on the message thread by deliverPending, inside
    change gestures.
*/
class OrvaneParaHandler final : private juce::AudioProcessorParameter::Listener
{
public:
    OrvaneParaHandler();
    ~OrvaneParaHandler() override;

    /** Binds the handler to a group of the manager (matched by name ignoring case, else the first group), to the
        band's parameters and to the band's crest measure; creates the handler's own copy of the time parameter
        and gives the crest the parameters' current values. Message thread. */
    void setParams (CrestFreqManager& manager, const juce::String& groupName, juce::AudioParameterFloat* time,
                    juce::AudioParameterFloat* target, juce::AudioParameterFloat* peakSmooth,
                    juce::AudioParameterFloat* rmsSmooth, juce::AudioParameterFloat* mix,
                    juce::AudioParameterChoice* autoChoice, kwdsp::compressor::CrestTime& crest);

    /** Sets the five region parameters (and through them the crest) to the table's values for a band at hz.
        Any thread, lock-free; does nothing before setParams or for hz <= 0. */
    void applyFrequency (float hz) noexcept;

    /** After a state or preset load: in "AUTO" the main value becomes the table's base time for a band at hz (the
        main value is not stored, and a computed time is no base time); in "DIRECT" it takes the time parameter's
        value. The other region values stay as loaded. Message thread. */
    void resyncMain (float hz);

    /** Writes a computed time (ms) into the time parameter unless the editor drags the main slider. Audio
        thread. */
    void publishTime (float ms) noexcept;

    /** Writes a time (ms) into the time parameter, as switching back to manual times does. Any thread. */
    void writeTime (float ms) noexcept;

    /** Tells the host and the listeners about parameters set since the last call (the time parameter only when
        includeTime is true, so a moving time is announced at a calmer rate). Message thread. */
    void deliverPending (bool includeTime);

    /** Forgets parameter writes not announced yet. Any thread. */
    void cancelPending() noexcept;

    /** The handler's copy of the time parameter (its "main" value), or null before setParams. */
    juce::AudioParameterFloat* getMainParameter() const noexcept { return mainParameter.get(); }
    /** The band's "attack" (or "release") parameter, or null before setParams. */
    juce::AudioParameterFloat* getTimeParameter() const noexcept { return timeParameter; }

    /** While set (the editor drags the main-value slider), computed times are not written into the time
        parameter. Any thread. */
    std::atomic<bool> isManualEdit { false };

private:
    enum Slot
    {
        mainSlot,
        targetSlot,
        peakSlot,
        rmsSlot,
        mixSlot,
        numSlots
    };

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void unbind();
    void pushToCrest (Slot slot) noexcept;

    // message thread (set once by setParams, read on any thread afterwards)
    OneParaVals* group = nullptr;
    kwdsp::compressor::CrestTime* crestTime = nullptr;
    std::unique_ptr<juce::AudioParameterFloat> mainParameter;
    juce::AudioParameterFloat* timeParameter = nullptr;
    juce::AudioParameterChoice* autoChoice = nullptr;
    std::array<juce::AudioParameterFloat*, numSlots> slotParameters {};
    std::array<std::unique_ptr<ParaUpdater>, numSlots> slotUpdaters;
    std::unique_ptr<ParaUpdater> timeUpdater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneParaHandler)
};
} // namespace kwp
