#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Controller.h"

#include <array>

namespace kwp
{
/**
    Routes the global host parameters (other than "globalMix", which the controller reads itself) and the analyzer
    and collision settings of the non-automatable tree into the controller.

    parameterChanged may run on any thread: it only stores atomics (no lock, no message, no allocation). A new
    look-ahead or zero-latency setting reaches the host through the controller's own latency report.
*/
template <typename FloatType>
class ChoreAttach final : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr size_t kBands = 8;
    static constexpr std::array<const char*, 10> kHostIDs {
        "side_chain", "dyn_lookahead", "dyn_rms", "effect_on", "phase_flip",
        "scale", "output_gain", "filter_structure", "dyn_hq", "zero_latency"
    };
    static constexpr std::array<const char*, 8> kNAIDs {
        "fft_pre_on", "fft_post_on", "fft_side_on", "fft_speed", "fft_tilt",
        "conflict_on", "conflict_strength", "conflict_scale"
    };
    /** Values pushed at construction, host IDs first, then the non-automatable ones. */
    static constexpr std::array<float, 18> kDefaultVs { 0.0f, 10.0f, 20.0f, 1.0f, 0.0f, 100.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                                        1.0f, 1.0f, 0.0f, 2.0f, 3.0f, 1.0f, 0.36f, 3.6f };

    /** Registers the 18 listeners and pushes their defaults. Message thread. */
    ChoreAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                 juce::AudioProcessorValueTreeState& parametersNA, Controller<FloatType>& controller);

    /** Removes the 18 listeners. Message thread. */
    ~ChoreAttach() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    void applyScale (float scalePercent);
    void switchSpectrum (size_t channel, int& state, float v);

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    Controller<FloatType>& controllerRef;
    // Each band's raw gain and target gain, looked up once: "scale" may change on the audio thread.
    std::array<const std::atomic<float>*, kBands> gainValues {}, targetGainValues {};

    // Only touched inside parameterChanged.
    float fftSpeed = 0.95f;
    int preState = 1, postState = 1, sideState = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoreAttach)
};

extern template class ChoreAttach<double>;
} // namespace kwp
