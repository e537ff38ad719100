#pragma once

#include "engine/CrestFreqManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace kwp
{
/**
    Automatic attack (or release) of one band. On the audio thread, updateAutoValue follows a
    crest measure (smoothed side-chain peak against smoothed gain reduction) and moves the time
    from the region's base ("main") toward its "target", scaled by "mix". On the message thread,
    the async update applies the frequency-dependent region values to the five auto parameters
    and writes the computed time into the band's time parameter.

    Threads: setParams, the async update and the parameter callbacks on the message thread;
    updateAutoValue on the audio thread; setFrequency on any thread.
*/
class OrvaneParaHandler final : public juce::AudioProcessorParameter::Listener, public juce::AsyncUpdater
{
public:
    OrvaneParaHandler();
    ~OrvaneParaHandler() override;

    /** Binds the handler to a group of the manager (matched by name ignoring case, else the
        first group) and to the band's parameters; creates the handler's own copy of the time
        parameter ("main" value). Message thread. */
    void setParams (CrestFreqManager& manager, const juce::String& groupName, juce::AudioParameterFloat* time,
                    juce::AudioParameterFloat* target, juce::AudioParameterFloat* peakSmooth,
                    juce::AudioParameterFloat* rmsSmooth, juce::AudioParameterFloat* mix,
                    juce::AudioParameterChoice* autoChoice);

    /** One crest step: peakDb is the peak of the band's unfiltered side input (dB), reduction
        the gain computer's reduction (dB) for the sub-block. Publishes the new time and asks
        for a message-thread update. Audio thread, no allocation, no lock. Does nothing before
        setParams. */
    void updateAutoValue (float peakDb, float reduction);

    /** Band frequency (Hz) to apply to the region values at the next update in "AUTO". Any thread. */
    void setFrequency (float hz) noexcept { pendingFreq.store (hz); }

    /** The handler's copy of the time parameter (its "main" value), or null before setParams. */
    juce::AudioParameterFloat* getMainParameter() const noexcept { return mainParameter.get(); }
    /** The band's "attack" (or "release") parameter, or null before setParams. */
    juce::AudioParameterFloat* getTimeParameter() const noexcept { return timeParameter; }

    /** Last computed time in ms. Any thread. */
    float getAutoValue() const noexcept { return autoValue.load(); }

    /** While set (the editor drags the main-value slider), updates do not write the time parameter. Message thread. */
    std::atomic<bool> isManualEdit{false};

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;

private:
    bool isAuto() const;
    void setGroupValue (size_t region);
    void setGroupRelativeValue (float hz, size_t edgeIndex);
    static void applyValue (juce::AudioParameterFloat* parameter, float plainValue);

    // message thread (set once by setParams, read by the audio thread afterwards)
    OneParaVals* group = nullptr;
    std::unique_ptr<juce::AudioParameterFloat> mainParameter;
    juce::AudioParameterFloat* timeParameter = nullptr;
    juce::AudioParameterFloat* targetParameter = nullptr;
    juce::AudioParameterFloat* peakSmoothParameter = nullptr;
    juce::AudioParameterFloat* rmsSmoothParameter = nullptr;
    juce::AudioParameterFloat* mixParameter = nullptr;
    juce::AudioParameterChoice* autoChoice = nullptr;

    // any thread
    std::atomic<float> autoValue{0.f};
    std::atomic<float> pendingFreq{0.f};

    // audio thread
    float peakState = 0.f;
    float rmsState = 0.f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneParaHandler)
};
} // namespace kwp
