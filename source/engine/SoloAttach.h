#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParaUpdater.h"
#include "engine/Controller.h"

#include <array>
#include <atomic>
#include <memory>

namespace kwp
{
/**
    Keeps at most one solo (a band's filter, "solo", or its side-chain filter, "side_solo"), tells the controller
    which one, and re-raises the solo when the soloed band's filter changes. Switching a second solo on clears the
    first one's parameter through a gesture on the message thread.

    parameterChanged may run on any thread and takes no lock.
*/
template <typename FloatType>
class SoloAttach final : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr size_t kBands = 8;
    static constexpr std::array<const char*, 7> kIDs { "f_type", "freq", "Q", "side_freq", "side_Q", "solo", "side_solo" };

    /** Makes the updaters, registers the seven stems of every band and switches every solo off. Message thread. */
    SoloAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters, Controller<FloatType>& controller);

    /** Removes every listener; pending solo writes are cancelled. Message thread. */
    ~SoloAttach() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    juce::AudioProcessorValueTreeState& parametersRef;
    Controller<FloatType>& controllerRef;

    std::array<std::unique_ptr<kwp::ParaUpdater>, kBands> soloUpdaters, sideSoloUpdaters; // message thread
    std::atomic<size_t> lastSoloIdx { 0 };                                                         // any thread
    std::atomic<bool> lastSoloSide { false };                                                      // any thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloAttach)
};

extern template class SoloAttach<double>;
} // namespace kwp
