#pragma once

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ThreadWaits.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvane_test
{
/** Sets a parameter to a plain (denormalised) value the way a host would. */
inline void setPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    auto* p = tree.getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** What a host hears from some parameters (of any trees), in order: "begin ID", "value ID", "end ID". */
struct GestureLog
{
    explicit GestureLog (const std::vector<juce::RangedAudioParameter*>& toWatch)
    {
        for (auto* p : toWatch)
            ears.push_back (std::make_unique<Ear> (*p, *this));
    }

    /** Parameters of a tree, by identifier. */
    static std::vector<juce::RangedAudioParameter*> of (juce::AudioProcessorValueTreeState& tree,
                                                        std::initializer_list<const char*> ids)
    {
        std::vector<juce::RangedAudioParameter*> result;
        for (auto* id : ids)
            result.push_back (tree.getParameter (id));
        return result;
    }

    /** How many events equal `event` ("begin ID", "value ID" or "end ID"). */
    int count (const std::string& event) const { return (int) std::count (events.begin(), events.end(), event); }

    /** Number of gestures begun, all parameters together. */
    int gestureCount() const
    {
        return (int) std::count_if (events.begin(), events.end(), [] (const std::string& e) { return e.rfind ("begin ", 0) == 0; });
    }

    std::vector<std::string> events;
    /** The events that arrived on another thread than the message thread. */
    std::vector<std::string> offMessageThread;
    std::mutex recording;

private:
    struct Ear final : juce::AudioProcessorParameter::Listener
    {
        Ear (juce::RangedAudioParameter& p, GestureLog& owner)
            : parameter (p), id (p.getParameterID().toStdString()), log (owner)
        {
            parameter.addListener (this);
        }
        ~Ear() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override { record ("value " + id); }
        void parameterGestureChanged (int, bool starting) override { record ((starting ? "begin " : "end ") + id); }

        void record (const std::string& event)
        {
            // The host's writes and the message thread's may come at once (a test's own threads are its host).
            const std::lock_guard<std::mutex> lock (log.recording);
            log.events.push_back (event);
            const auto* mm = juce::MessageManager::getInstanceWithoutCreating();
            if (mm == nullptr || !mm->isThisTheMessageThread())
                log.offMessageThread.push_back (event);
        }

        juce::RangedAudioParameter& parameter;
        std::string id;
        GestureLog& log;
    };
    std::vector<std::unique_ptr<Ear>> ears;
};

/** True when every line of text ends with CR LF (a lone LF anywhere makes it false). */
inline bool hasOnlyCrLfLineEnds (const juce::String& text)
{
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return true;
}

/** Gives a processor stereo in and out with a stereo side-chain and prepares it, as a host does. */
inline void prepareStereoWithSideChain (juce::AudioProcessor& p, double rate, int block)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (p.setBusesLayout (layout));
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);
}

/** Runs the message loop of this (the message) thread for ms milliseconds. */
inline void runMessages (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

/** Runs the message loop until done() holds or timeoutMs have passed; says whether it holds. For results that
    message-thread timers bring, whose delay grows on a loaded machine or under a sanitizer. */
template <typename Predicate>
bool runMessagesUntil (Predicate&& done, int timeoutMs = 5000)
{
    return checkUntil (done, timeoutMs, [] { runMessages (10); });
}

/** Runs the message loop until the work already posted to it has run, and the work that work posts in turn,
    `depth` levels deep (or timeoutMs have passed; says whether it all ran). Posted messages run in order, so a
    marker posted behind them runs after them. */
inline bool runMessagesPastPostedWork (int depth = 3, int timeoutMs = 20000)
{
    for (int level = 0; level < depth; ++level)
    {
        auto ran = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([ran] { ran->store (true); });
        if (!runMessagesUntil ([&] { return ran->load(); }, timeoutMs))
            return false;
    }
    return true;
}

/** Runs the message loop until a one-shot timer started now for delayMs has fired (or timeoutMs have passed; says
    whether it fired). Timers fire in the order they fall due, so every timer that falls due within delayMs from
    now has had its turn by then, however late a loaded machine runs them. */
inline bool runMessagesPastTimersDueWithin (int delayMs, int timeoutMs = 20000)
{
    // Shared, so a test that gives up early leaves the timer nothing dangling to write to.
    auto fired = std::make_shared<std::atomic<bool>> (false);
    juce::Timer::callAfterDelay (delayMs, [fired] { fired->store (true); });
    return runMessagesUntil ([&] { return fired->load(); }, timeoutMs);
}
} // namespace orvane_test
