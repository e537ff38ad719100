/*
 * Applies global settings to the controller, one parameter at a time. parameterChanged matches
 * each notification by ID, converts the value to the unit the controller takes and stores it or
 * passes it to a setter. Two cases need more: "scale" rewrites the bands' gains from their raw
 * parameters, and the spectrum switches go through switchSpectrum, which remembers each channel's
 * last choice so that a speed change leaves frozen channels alone. Construction sends the default
 * table down the same path once the listeners are registered.
 */
#include "engine/ChoreAttach.h"

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/ParameterIndex.h"
#include "parameters/ParameterScheme.h"
#include "parameters/SharedTables.h"

#include <cmath>

namespace kwp
{
namespace
{
// At or below this output gain the linear factor is exactly 0, not the 1e-12 that the formula
// gives for -240 dB.
constexpr float kSilentGainDb = -240.0f;
}

template <typename FloatType>
ChoreAttach<FloatType>::ChoreAttach (juce::AudioProcessor&, juce::AudioProcessorValueTreeState& parameters,
                                     juce::AudioProcessorValueTreeState& parametersNA, Controller<FloatType>& controller)
    : parametersRef (parameters), parametersNARef (parametersNA), controllerRef (controller)
{
    // Looked up before any listener is registered, because a "scale" change reads these pointers
    // in applyScale.
    for (size_t b = 0; b < gainValues.size(); ++b)
    {
        const juce::String suffix (appendSuffix ("", b));
        gainValues[b] = parametersRef.getRawParameterValue ("gain" + suffix);
        targetGainValues[b] = parametersRef.getRawParameterValue ("target_gain" + suffix);
    }

    for (const auto* id : kHostIDs)
        parametersRef.addParameterListener (id, this);
    for (const auto* id : kNAIDs)
        parametersNARef.addParameterListener (id, this);

    // k runs on through both loops, so kDefaultVs must keep the order of the two ID lists: entry
    // 10 belongs to "fft_pre_on".
    size_t k = 0;
    for (const auto* id : kHostIDs)
        parameterChanged (id, kDefaultVs[k++]);
    for (const auto* id : kNAIDs)
        parameterChanged (id, kDefaultVs[k++]);
}

template <typename FloatType>
ChoreAttach<FloatType>::~ChoreAttach()
{
    // The trees hold this pointer; left registered, they would call a destroyed listener.
    for (const auto* id : kHostIDs)
        parametersRef.removeParameterListener (id, this);
    for (const auto* id : kNAIDs)
        parametersNARef.removeParameterListener (id, this);
}

template <typename FloatType>
void ChoreAttach<FloatType>::parameterChanged (const juce::String& id, float v)
{
    auto& c = controllerRef;
    const bool on = v > 0.5f;

    if (id == "side_chain")
        c.isSideChain.store (on);
    else if (id == "dyn_lookahead")
        c.lookaheadDelay.setDelay (static_cast<double> (v) * 0.001); // the controller's timer reports the latency
    else if (id == "dyn_rms")
    {
        const auto seconds = static_cast<double> (v) * 0.001;
        for (auto& filter : c.filters)
            filter.getTracker().setTime (seconds);
    }
    else if (id == "effect_on")
        c.isEffectON.store (on);
    else if (id == "phase_flip")
        c.isPhaseFlip.store (on);
    else if (id == "scale")
        applyScale (v);
    else if (id == "output_gain")
        c.outputGain.setGainLinear (v > kSilentGainDb ? std::pow (10.0, 0.05 * static_cast<double> (v)) : 0.0);
    else if (id == "filter_structure")
        c.filterStructure.store (parameterChoice (v, filterStructure::choices.size()));
    else if (id == "dyn_hq")
    {
        for (auto& filter : c.filters)
            filter.setHQ (on);
    }
    else if (id == "zero_latency")
        c.isZeroLatency.store (on); // the controller's timer reports the latency
    else if (id == "fft_pre_on")
        switchSpectrum (0, preState, v);
    else if (id == "fft_post_on")
        switchSpectrum (1, postState, v);
    else if (id == "fft_side_on")
        switchSpectrum (2, sideState, v);
    else if (id == "fft_speed")
    {
        const auto& speeds = kwstate::ffTSpeed::speeds;
        // A negative value or NaN becomes 0 before the cast, which is undefined for negatives; too
        // large an index takes the last speed.
        fftSpeed = speeds[juce::jlimit<size_t> (0, speeds.size() - 1, static_cast<size_t> (std::max (0.0f, v)))];
        const int states[] = { preState, postState, sideState };
        // A frozen channel (state 2) keeps its rate of 1; it takes the stored fftSpeed when it is
        // next switched to ON.
        for (size_t channel = 0; channel < 3; ++channel)
            if (states[channel] != 2)
                c.prePostAnalyzer.fftAnalyzer.setDecayRate (channel, fftSpeed);
    }
    else if (id == "fft_tilt")
    {
        const auto& slopes = kwstate::ffTTilt::slopes;
        c.prePostAnalyzer.fftAnalyzer.setTiltSlope (
            slopes[juce::jlimit<size_t> (0, slopes.size() - 1, static_cast<size_t> (std::max (0.0f, v)))]);
    }
    else if (id == "conflict_on")
        c.conflictAnalyzer.setON (on);
    else if (id == "conflict_strength")
        c.conflictAnalyzer.setStrength (static_cast<double> (v));
    else if (id == "conflict_scale")
        c.conflictAnalyzer.setConflictScale (static_cast<double> (v));
}

// Scales from the raw parameters, which stay unchanged, so repeated calls do not accumulate: a
// gain of 6 at 50 percent gives 3 before snapping to the legal range.
template <typename FloatType>
void ChoreAttach<FloatType>::applyScale (float scalePercent)
{
    const auto s = scalePercent * 0.01f;
    auto& c = controllerRef;
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto* gainValue = gainValues[b];
        const auto* targetValue = targetGainValues[b];
        if (gainValue == nullptr || targetValue == nullptr)
            continue;
        const auto g = static_cast<double> (kwp::gain::range.snapToLegalValue (gainValue->load() * s));
        const auto t = static_cast<double> (kwp::targetGain::range.snapToLegalValue (targetValue->load() * s));
        // The base filter needs the scaled gain too: the controller copies it back into the main
        // filter when dynamics are switched or the structure changes.
        c.bFilters[b].setGain (g);
        c.filters[b].getMainFilter().setGain (g);
        c.idealFilters[b].setGain (g);
        c.tFilters[b].setGain (t);
        // The static gain compensation follows every gain change, as for a band's own "gain".
        c.compensations[b].requestUpdate();
    }
    // Raised after the bands' requests: the audio thread clears this flag before it takes them, so
    // raising it earlier could leave later bands out of the group gains.
    c.toUpdateStaticGain.store (true);
}

template <typename FloatType>
void ChoreAttach<FloatType>::switchSpectrum (size_t channel, int& state, float v)
{
    auto& analyzer = controllerRef.prePostAnalyzer;
    const auto setRequest = [&] (bool isOn) {
        if (channel == 0)
            analyzer.setPreON (isOn);
        else if (channel == 1)
            analyzer.setPostON (isOn);
        else
            analyzer.setSideON (isOn);
    };

    // The three spectrum switches share their choices: OFF, ON and FRZ.
    const auto k = parameterChoice (v, kwstate::fftPreON::choices.size());
    if (k == 0)
        setRequest (false);
    else
    {
        // Only leaving OFF asks for the analyzer; going between ON and FRZ changes just the decay
        // rate.
        if (state == 0)
            setRequest (true);
        analyzer.fftAnalyzer.setDecayRate (channel, k == 2 ? 1.0f : fftSpeed);
    }
    // Stored last, since the test above needs the previous choice.
    state = k;
}

template class ChoreAttach<double>;
} // namespace kwp
