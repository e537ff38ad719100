#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace kwpanel
{
/**
    Knows which of a few parameters of one band (the stems given, with that band's suffix) the user is editing
    now: a parameter is being edited while a change gesture is open on it. The editor's controls write inside
    gestures; host automation, preset loads and state restores set values without one. Rebinding on the message
    thread; `isEditing` from any thread (atomics only).
*/
class BandGestureWatch final : private juce::AudioProcessorParameter::Listener
{
public:
    static constexpr size_t kMaxStems = 8;

    /** Watches nothing until the first `watch`. At most kMaxStems stems. */
    BandGestureWatch (juce::AudioProcessorValueTreeState& tree, std::vector<const char*> stems);
    ~BandGestureWatch() override;

    /** Leaves the previous band's parameters and follows `band`'s (limited to 0..7), none of them open. Message
        thread. */
    void watch (size_t band);

    /** Whether a gesture is open on the watched band's parameter of stem number `stemIdx` (the order given to the
        constructor). Any thread. */
    bool isEditing (size_t stemIdx) const noexcept;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void setWatching (bool on);

    juce::AudioProcessorValueTreeState& tree;
    const std::vector<const char*> stems;

    // Message thread: the parameters followed now (null where the tree has none).
    std::array<juce::RangedAudioParameter*, kMaxStems> watched{};
    bool isWatching{false};

    // Any thread: open gestures per stem, changed on the thread that begins or ends a gesture.
    std::array<std::atomic<int>, kMaxStems> openGestures{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandGestureWatch)
};
} // namespace kwpanel
