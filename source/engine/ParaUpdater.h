#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace kwp
{
/** Sets one parameter from any thread the way a user would, without ever blocking the caller: the value is
    stored at once (an atomic store, so the engine and a saved state see it immediately), and the message thread
    later tells the parameter's listeners and the host inside a complete change gesture. Several updates before
    the announcement coalesce into one gesture carrying the parameter's value at that time. */
class ParaUpdater final
{
public:
    /** Binds to a parameter; none (null) makes every call do nothing. */
    explicit ParaUpdater (juce::RangedAudioParameter* parameterToSet = nullptr) : parameter (parameterToSet) {}

    /** Binds to the tree's parameter with the given ID (none when absent). Message thread. */
    ParaUpdater (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
        : ParaUpdater (tree.getParameter (parameterID))
    {
    }

    /** Stores a normalised value (0..1) and, when it differs from the current one, marks it for announcement.
        Any thread: no listener runs, no lock, no allocation, no system call. */
    void update (float normalisedValue) noexcept
    {
        // Compared as the plain values the parameter would hold, so a value that snaps to the current one is
        // not announced again.
        if (parameter == nullptr
            || parameter->convertFrom0to1 (normalisedValue) == parameter->convertFrom0to1 (parameter->getValue()))
            return;
        parameter->setValue (normalisedValue);
        pending.store (true);
    }

    /** Stores a plain value (clamped and snapped by the parameter's range); see update. Any thread. */
    void updatePlain (float plainValue) noexcept
    {
        if (parameter != nullptr)
            update (parameter->convertTo0to1 (plainValue));
    }

    /** Announces a marked value: begin gesture, value-changed notification with the parameter's current value,
        end gesture (a parameter outside any processor gets the notification only). Returns whether it announced.
        Message thread. */
    bool deliver();

    /** Forgets a value not announced yet (it stays set). Any thread. */
    void cancel() noexcept { pending.store (false); }

    bool isPending() const noexcept { return pending.load(); }

    /** True while this thread announces a value set earlier. The engine's listeners ignore such announcements: the
        engine took the value when it was set, and taking it again (a redesign, a restarted ramp) would make the
        output depend on when the message thread ran. */
    static bool isAnnouncing() noexcept { return announcing; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

private:
    static thread_local bool announcing;

    juce::RangedAudioParameter* const parameter; // set once
    std::atomic<bool> pending { false };         // any thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParaUpdater)
};
} // namespace kwp
