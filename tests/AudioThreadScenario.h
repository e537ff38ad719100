#pragma once

// The session the audio-thread tests replay: a prepared processor with eight dynamic bands, and the changes a user
// or host makes while it plays.

#include "PluginProcessor.h"
#include "TestSupport.h"

#include <cmath>
#include <vector>

namespace orvane_test
{
struct AudioThreadScenario
{
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 512;

    struct Change
    {
        const char* id;
        float value;
        bool na = false;
    };

    /** Band types and orders, stereo modes, dynamics direction, quality, both structures, both latency modes and a
        new look-ahead, solo on the main and the side-chain filter, mix, phase, effect off and on, a band switched
        off, the external side-chain, flux and automatic attack; a bypass switched on and off and a dynamic band
        turned into a high pass (the band rules act on the thread that changes them). */
    static std::vector<Change> userChanges()
    {
        return {
            { "f_type00", 1.0f },       { "slope00", 4.0f },         { "lr_type01", 3.0f },
            { "lr_type02", 1.0f },      { "dr_type03", 1.0f },       { "dyn_hq", 0.0f },
            { "filter_structure", 1.0f }, { "filter_structure", 2.0f }, { "zero_latency", 1.0f },
            { "zero_latency", 0.0f },   { "dyn_lookahead", 5.0f },   { "solo04", 1.0f },
            { "side_solo05", 1.0f },    { "solo04", 0.0f },          { "globalMix", 50.0f },
            { "phase_flip", 1.0f },     { "freq06", 9000.0f },       { "Q07", 4.0f },
            { "effect_on", 0.0f },      { "effect_on", 1.0f },       { "active03", 0.0f, true },
            { "side_chain", 1.0f },     { "flux01", 0.8f },          { "autoAttack02", 1.0f },
            { "bypass05", 1.0f },       { "bypass05", 0.0f },        { "f_type06", 4.0f },
        };
    }

    static juce::RangedAudioParameter& parameterOf (PluginProcessor& p, const Change& change)
    {
        auto* parameter = (change.na ? p.parametersNA : p.parameters).getParameter (change.id);
        jassert (parameter != nullptr);
        return *parameter;
    }

    /** Stereo in with a stereo side-chain, eight active dynamic bands from 60 Hz up, the analyzers fed; with
        automaticTimes every band's attack and release are automatic and every other band's side-chain filter
        follows the band. Prepared at kRate and kBlock; the message loop has run. */
    static void prepare (PluginProcessor& p, bool automaticTimes)
    {
        for (int b = 0; b < 8; ++b)
        {
            const juce::String s = "0" + juce::String (b);
            setPlain (p.parametersNA, "active" + s, 1.0f);
            setPlain (p.parameters, "bypass" + s, 0.0f);
            setPlain (p.parameters, "dynamic_on" + s, 1.0f);
            setPlain (p.parameters, "freq" + s, 60.0f * std::pow (2.0f, (float) b));
            setPlain (p.parameters, "gain" + s, 6.0f);
            setPlain (p.parameters, "threshold" + s, -40.0f);
            if (automaticTimes)
            {
                setPlain (p.parameters, "autoAttack" + s, 1.0f);
                setPlain (p.parameters, "autoRelease" + s, 1.0f);
                setPlain (p.parameters, "single_dyn_link" + s, b % 2 == 0 ? 1.0f : 0.0f);
            }
        }
        prepareStereoWithSideChain (p, kRate, kBlock);
        p.controller.isEditorOn.store (true); // the analyzers' rings are fed too
        runMessages (50);
    }

    /** Writes the next n samples of a two-tone signal into every channel. */
    template <typename SampleType>
    void fill (juce::AudioBuffer<SampleType>& buffer, int n)
    {
        for (int i = 0; i < n; ++i, ++phase)
        {
            const auto x = 0.4 * std::sin (0.011 * (double) phase) + 0.3 * std::sin (0.29 * (double) phase);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, static_cast<SampleType> (x));
        }
    }

    long phase = 0;
};
} // namespace orvane_test
