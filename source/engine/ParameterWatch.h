#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace kwp
{
/**
    Tells the engine's listeners about parameter changes, each parameter under a tag, with the value the parameter
    holds. It listens to the parameters themselves rather than through their tree: the engine sets some parameters
    itself (derived values, announced to the host later), and the tree, which only passes on what differs from the
    value it last heard of, would then hide a change back to that value. Instead the watch remembers the value the
    engine last had for each parameter and passes on exactly the changes the engine does not have yet, each on the
    thread whose write it is (where two threads write at once, the later write's own notification passes it on).

    Callbacks may run on any thread (host automation arrives on the audio thread): the callback must only store
    atomics. Parameters are watched on the message thread before any change can arrive.
*/
class ParameterWatch final
{
public:
    /** Receives a tag and the parameter's plain (denormalised) value. */
    using Callback = std::function<void (int tag, float plainValue)>;

    explicit ParameterWatch (Callback onChange);
    /** Stops listening. Message thread. */
    ~ParameterWatch();

    /** Listens to parameter under the next tag (0, 1, 2 … in the order of the calls); a null parameter takes a tag
        and is never reported. Returns the tag. Message thread. */
    int watch (juce::RangedAudioParameter* parameter);

    /** Records that the engine already has plainValue for tag because it set the parameter itself, so that value
        is not passed on again. Any thread. */
    void noteApplied (int tag, float plainValue) noexcept;

    /** Passes on the parameter's current value unless the engine has it already. Any thread. */
    void refresh (int tag);

    juce::RangedAudioParameter* getParameter (int tag) const noexcept;

private:
    struct Entry;
    /** Passes on the parameter's current value unless the engine has it; notified is the value a notification
        carries (none for a refresh). */
    void changed (Entry& entry, const float* notified);

    Callback onChange;
    std::vector<std::unique_ptr<Entry>> entries; // built on the message thread, fixed afterwards

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterWatch)
};
} // namespace kwp
