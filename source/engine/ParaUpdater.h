#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace kwp
{
/** Sets one parameter from any thread the way a user would: the value is stored at once and applied later on
    the message thread inside a complete change gesture, so hosts record it like an edit. Several updates
    before delivery coalesce into one gesture carrying the last value. */
class ParaUpdater final : private juce::AsyncUpdater
{
public:
    /** Binds to the tree's parameter with the given ID (none when absent: delivery then does nothing). Message thread. */
    ParaUpdater (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);

    /** Cancels a pending delivery, so the parameter is never touched after destruction. */
    ~ParaUpdater() override;

    /** Stores a normalised value (0..1) and schedules its delivery. Any thread, never blocks. */
    void update (float normalisedValue);

private:
    void handleAsyncUpdate() override;

    juce::RangedAudioParameter* parameter = nullptr; // message thread, set once
    std::atomic<float> pendingValue { 0.0f };         // any thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParaUpdater)
};
} // namespace kwp
