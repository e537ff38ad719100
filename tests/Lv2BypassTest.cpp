// A band's bypass set by an LV2 host takes effect in the sound: a sine runs through the built bundle, loaded with
// lilv as LV2 hosts load it, while the host switches a boosting band on and off by patch:Set, with the value in
// each atom type a host's generic controls may send for an on/off control.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#if ORVANE_HAS_PLUGIN_BUNDLES

#include "ThreadedTest.h"
#include "Lv2Host.h"

#include <cmath>
#include <map>
#include <string>

namespace
{
using orvane_test::Lv2Instance;
using orvane_test::Lv2World;
using ValueType = Lv2Instance::ValueType;

const std::string kBypassUri = ORVANE_LV2_URI;

constexpr double kSampleRate = 48000.0;
constexpr double kProbeHz = 1000.0;
// Ten whole periods of the probe, so every block's level is the same wherever the plugin's latency puts the sine.
constexpr uint32_t kLv2Block = 480;
constexpr float kProbeAmplitude = 0.1f;
constexpr float kBoostDb = 12.0f;
// Two seconds: far beyond any glide of the band's gain or its switching.
constexpr int kSettleBlocks = 200;
constexpr double kToleranceDb = 0.5;

std::string bypassBundleFolder()
{
    return juce::File (ORVANE_LV2_BUNDLE).getFullPathName().toStdString();
}

/** Runs blocks of the probe sine into both main inputs and returns the last block's output level relative to the
    input, in dB (left channel). phase carries the sine across calls. */
double settledGainDb (Lv2Instance& instance, uint64_t& phase)
{
    double outputSquares = 0.0;
    for (int block = 0; block < kSettleBlocks; ++block)
    {
        for (uint32_t n = 0; n < kLv2Block; ++n, ++phase)
        {
            const auto x =
                kProbeAmplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * kProbeHz *
                                                                static_cast<double> (phase) / kSampleRate));
            instance.audioInput (0)[n] = x;
            instance.audioInput (1)[n] = x;
        }
        instance.run (kLv2Block);
        outputSquares = 0.0;
        for (uint32_t n = 0; n < kLv2Block; ++n)
            outputSquares += static_cast<double> (instance.audioOutput (0)[n]) * instance.audioOutput (0)[n];
    }
    const double inputRms = kProbeAmplitude / std::sqrt (2.0);
    const double outputRms = std::sqrt (outputSquares / kLv2Block);
    return 20.0 * std::log10 (std::max (outputRms, 1.0e-12) / inputRms);
}

struct BypassAtom
{
    const char* name;
    ValueType type;
};

// Printed by name: ctest's test names hold the printed value, and printed as bytes it would hold a pointer, which
// differs from one run of the binary to the next (the threaded label is looked up in another run).
void PrintTo (const BypassAtom& atom, std::ostream* os)
{
    *os << atom.name;
}

class Lv2Bypass : public ::testing::TestWithParam<BypassAtom>
{
};
} // namespace

// Band 4 set to boost 1 kHz: with its bypass switched off by the host the sine comes out boosted, with its bypass
// switched on it comes out as it went in. The band's dynamics are switched off so the boost is the static gain.
ORVANE_THREADED_TEST_P (Lv2Bypass, HostSetBypassTakesEffect)
{
    Lv2World world (bypassBundleFolder());
    const auto* plugin = world.plugin (kBypassUri);
    ASSERT_NE (plugin, nullptr);
    Lv2Instance instance (world, plugin, kSampleRate);
    ASSERT_TRUE (instance.isValid());
    ASSERT_GE (instance.numInputs(), 2u);
    ASSERT_GE (instance.numOutputs(), 1u);

    const auto bypass = instance.parameterUrid (kBypassUri, "bypass03");
    instance.set (instance.parameterUrid (kBypassUri, "freq03"), static_cast<float> (kProbeHz));
    instance.set (instance.parameterUrid (kBypassUri, "gain03"), kBoostDb);
    instance.set (instance.parameterUrid (kBypassUri, "dynamic_on03"), 0.0f);
    instance.run (kLv2Block);
    uint64_t phase = 0;
    EXPECT_NEAR (settledGainDb (instance, phase), 0.0, kToleranceDb) << "band 4 starts bypassed";

    const auto type = GetParam().type;
    instance.set (bypass, 0.0f, type);
    EXPECT_NEAR (settledGainDb (instance, phase), kBoostDb, kToleranceDb) << "bypass off sent as " << GetParam().name;

    instance.set (bypass, 1.0f, type);
    EXPECT_NEAR (settledGainDb (instance, phase), 0.0, kToleranceDb) << "bypass on sent as " << GetParam().name;

    instance.set (bypass, 0.0f, type);
    EXPECT_NEAR (settledGainDb (instance, phase), kBoostDb, kToleranceDb)
        << "bypass off again sent as " << GetParam().name;
}

// An LV2 host that saves right after it switched a band on gets the band back when it restores, however soon
// after the block it asks: the plug-in's own message thread runs beside the host's and may not have come round yet.
// Each round a new instance is switched on by patch:Set, runs one block, is saved at once and restored into another
// new instance.
ORVANE_THREADED_TEST (Lv2State, AStateSavedRightAfterAutomationRestoresTheBandThatPlayed)
{
    Lv2World world (bundleFolder());
    const auto* plugin = world.plugin (kUri);
    ASSERT_NE (plugin, nullptr);

    constexpr int kRounds = 50;
    int silent = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        std::map<std::string, std::string> saved;
        {
            Lv2Instance source (world, plugin, kSampleRate);
            ASSERT_TRUE (source.isValid());
            source.set (source.parameterUrid (kUri, "freq03"), static_cast<float> (kProbeHz));
            source.set (source.parameterUrid (kUri, "gain03"), kBoostDb);
            source.set (source.parameterUrid (kUri, "dynamic_on03"), 0.0f);
            source.set (source.parameterUrid (kUri, "bypass03"), 0.0f);
            source.run (kLv2Block);
            saved = source.save();
        }
        Lv2Instance restored (world, plugin, kSampleRate);
        ASSERT_TRUE (restored.isValid());
        restored.restore (saved);
        uint64_t phase = 0;
        const auto gain = settledGainDb (restored, phase);
        EXPECT_NEAR (gain, kBoostDb, kToleranceDb) << "round " << round;
        silent += std::abs (gain) < kToleranceDb ? 1 : 0;
    }
    EXPECT_EQ (silent, 0) << "of " << kRounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P (AtomTypes, Lv2Bypass,
                          ::testing::Values (BypassAtom{"atom:Float", ValueType::floatAtom},
                                             BypassAtom{"atom:Int", ValueType::intAtom},
                                             BypassAtom{"atom:Bool", ValueType::boolAtom}),
                          [] (const ::testing::TestParamInfo<BypassAtom>& atom)
                          { return std::string (atom.param.name).substr (5); });

#endif
