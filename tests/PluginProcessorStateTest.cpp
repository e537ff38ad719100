// What a user meets around loading and bypassing: a loaded sound is there from the first block, bypass plays only
// audio that just went by, and a saved state comes back exactly.

#include <gtest/gtest.h>

#include "dsp/filter/AnalogReference.h"
#include "PluginProcessor.h"
#include "TestSupport.h"
#include "state/PresetTestSupport.h"

#include <cmath>
#include <complex>
#include <map>
#include <vector>

using orvane_test::runMessages;
using orvane_test::runMessagesPastPostedWork;
using orvane_test::setPlain;

namespace
{
constexpr double kStateRate = 48000.0;

void prepareStereo (PluginProcessor& p, int block)
{
    orvane_test::prepareStereoWithSideChain (p, kStateRate, block);
}

/** Band 0 a 50 Hz peak of +12 dB (Q 0.707, no dynamics), output -6 dB, no look-ahead and zero latency, so the
    first block's output is the response itself. */
void setLoadedSound (PluginProcessor& p, float mix)
{
    setPlain (p.parametersNA, "active00", 1.0f);
    setPlain (p.parameters, "bypass00", 0.0f);
    setPlain (p.parameters, "dynamic_on00", 0.0f);
    setPlain (p.parameters, "f_type00", 0.0f);
    setPlain (p.parameters, "freq00", 50.0f);
    setPlain (p.parameters, "gain00", 12.0f);
    setPlain (p.parameters, "Q00", 0.707f);
    setPlain (p.parameters, "output_gain", -6.0f);
    setPlain (p.parameters, "globalMix", mix);
    setPlain (p.parameters, "dyn_lookahead", 0.0f);
    setPlain (p.parameters, "zero_latency", 1.0f);
}

/** The response in the very next block: an impulse in both main channels (side-chain silent), the output's
    magnitude in dB at each frequency. */
std::vector<double> firstBlockResponseDb (PluginProcessor& p, const std::vector<double>& freqs)
{
    constexpr int kLength = 8192;
    juce::AudioBuffer<double> block (4, kLength);
    block.clear();
    block.setSample (0, 0, 1.0);
    block.setSample (1, 0, 1.0);
    juce::MidiBuffer midi;
    p.processBlock (block, midi);

    std::vector<double> db;
    for (const auto f : freqs)
    {
        std::complex<double> sum;
        for (int n = 0; n < kLength; ++n)
            sum += block.getSample (0, n) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f * n / kStateRate);
        db.push_back (20.0 * std::log10 (std::abs (sum)));
    }
    return db;
}

/** Checks the response of setLoadedSound at full mix: the analog peak, 6 dB down, within 0.01 dB. */
void expectLoadedResponse (PluginProcessor& p, const char* when)
{
    const std::vector<double> freqs { 20.0, 50.0, 100.0, 200.0, 1000.0 };
    const auto measured = firstBlockResponseDb (p, freqs);
    const auto w0 = 2.0 * juce::MathConstants<double>::pi * 50.0 / kStateRate;
    const auto a = std::pow (10.0, 12.0 / 20.0);
    for (size_t i = 0; i < freqs.size(); ++i)
    {
        const auto w = 2.0 * juce::MathConstants<double>::pi * freqs[i] / kStateRate;
        const auto expected = 10.0 * std::log10 (analogref::peak (w, w0, a, 0.707)) - 6.0;
        EXPECT_NEAR (measured[i], expected, 0.01) << when << ", " << freqs[i] << " Hz";
    }
}

/** Runs a few blocks of noise, as a session that was already playing. */
void play (PluginProcessor& p, int blocks)
{
    juce::Random random (5);
    juce::AudioBuffer<double> block (4, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < 512; ++i)
                block.setSample (ch, i, 0.3 * (2.0 * random.nextDouble() - 1.0));
        p.processBlock (block, midi);
    }
}
} // namespace

// After prepare, a host state restore and a preset load, the first block already has the loaded response: the
// filters, the output gain and the mix start at their targets; only later changes glide.
TEST (ProcessorLoad, TheFirstBlockHasTheLoadedResponse)
{
    {
        PluginProcessor p;
        setLoadedSound (p, 1.0f);
        prepareStereo (p, 512);
        expectLoadedResponse (p, "after prepare");
    }

    PluginProcessor source;
    setLoadedSound (source, 1.0f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    {
        PluginProcessor p;
        setPlain (p.parameters, "dyn_lookahead", 0.0f);
        setPlain (p.parameters, "zero_latency", 1.0f);
        prepareStereo (p, 512);
        play (p, 20);
        p.setStateInformation (saved.getData(), (int) saved.getSize());
        expectLoadedResponse (p, "after a state restore");
    }

    juce::SharedResourcePointer<ApplicationSettings> settings;
    const auto previousFolder = settings->presetDirectory;
    const auto folder = juce::File (ORVANE_TEST_OUTPUT_DIR).getChildFile ("load-at-target");
    folder.deleteRecursively();
    folder.createDirectory();
    settings->presetDirectory = folder;
    orvane_test::ScriptedPrompts prompts;
    prompts.nameToType = "Loaded";
    ASSERT_TRUE (source.presetManager.saveMainPreset (prompts).wasOk());
    {
        PluginProcessor p;
        setPlain (p.parameters, "dyn_lookahead", 0.0f);
        setPlain (p.parameters, "zero_latency", 1.0f);
        prepareStereo (p, 512);
        play (p, 20);
        ASSERT_TRUE (p.presetManager.loadMainPreset (folder.getChildFile ("Loaded.preset").getFullPathName()).wasOk());
        expectLoadedResponse (p, "after a preset load");
    }
    settings->presetDirectory = previousFolder;

    // The mix starts at its value too: half dry, half the peak's +12 dB 6 dB down, at the peak's centre.
    PluginProcessor mixed;
    setLoadedSound (mixed, 0.5f);
    prepareStereo (mixed, 512);
    const auto atCentre = firstBlockResponseDb (mixed, { 50.0 })[0];
    EXPECT_NEAR (atCentre, 20.0 * std::log10 (0.5 + 0.5 * std::pow (10.0, (12.0 - 6.0) / 20.0)), 0.01);
}

// Bypass on, off and on again with silence in between never plays audio that was not the most recent input: a
// bypassed block is the input delayed by the latency, and so is a processed block with every band bypassed, so the
// whole output is exactly the input, delayed.
TEST (ProcessorBypass, SwitchingPlaysOnlyTheAudioThatJustWentBy)
{
    PluginProcessor p;
    prepareStereo (p, 256);
    const int latency = p.getLatencySamples();
    ASSERT_EQ (latency, 528);

    struct Stretch
    {
        bool bypassed, tone;
        int blocks;
    };
    // A tone processed, then bypassed; silence processed, bypassed, processed, then the tone bypassed and silence.
    const Stretch stretches[] = { { false, true, 100 }, { true, true, 50 }, { false, false, 200 }, { true, false, 200 },
                                  { false, false, 100 }, { true, true, 40 }, { true, false, 60 }, { false, false, 60 } };
    std::vector<float> input, output;
    juce::MidiBuffer midi;
    for (const auto& s : stretches)
        for (int b = 0; b < s.blocks; ++b)
        {
            juce::AudioBuffer<float> block (4, 256);
            for (int i = 0; i < 256; ++i)
            {
                const auto n = (double) input.size();
                const auto x = s.tone ? (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * n / kStateRate)) : 0.0f;
                input.push_back (x);
                for (int ch = 0; ch < 4; ++ch)
                    block.setSample (ch, i, x);
            }
            if (s.bypassed)
                p.processBlockBypassed (block, midi);
            else
                p.processBlock (block, midi);
            for (int i = 0; i < 256; ++i)
                output.push_back (block.getSample (0, i));
        }

    for (size_t n = 0; n < output.size(); ++n)
    {
        const auto expected = n >= (size_t) latency ? input[n - (size_t) latency] : 0.0f;
        ASSERT_NEAR (output[n], expected, 1.0e-6f) << "sample " << n << " (block " << n / 256 << ")";
    }
}

// Every host parameter set to a random value, saved and restored into a new instance: every parameter shows the
// same text and the two instances play the same output. A state comes back exactly, also where values are derived
// from others (flux, the side-chain link, automatic times, the single solo). Broken state blocks change nothing.
TEST (ProcessorState, EveryParameterAndTheOutputComeBack)
{
    PluginProcessor original;
    juce::Random random (31337);
    // Last parameter first: a host sets them in its own order, here every derived value after its source.
    const auto& parameters = original.getParameters();
    for (int i = parameters.size(); --i >= 0;)
        parameters[i]->setValueNotifyingHost (random.nextFloat());
    // Every band playing, the effect on and the side-chain internal, so the output shows what the bands do.
    for (int b = 0; b < 8; ++b)
        setPlain (original.parametersNA, "active0" + juce::String (b), 1.0f);
    setPlain (original.parameters, "effect_on", 1.0f);
    setPlain (original.parameters, "side_chain", 0.0f);
    juce::MemoryBlock saved;
    original.getStateInformation (saved);
    // The state already holds what the band rules make of these values (a band switched off and on again comes
    // back clean, a pass filter loses its dynamics); the original catches up when its message thread comes round.
    ASSERT_TRUE (runMessagesPastPostedWork());

    PluginProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto& a = original.getParameters();
    const auto& b = restored.getParameters();
    ASSERT_EQ (a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        EXPECT_EQ (a[i]->getCurrentValueAsText(), b[i]->getCurrentValueAsText()) << a[i]->getName (64);

    // Garbage blocks leave the restored instance as it is.
    juce::MemoryBlock before;
    restored.getStateInformation (before);
    for (int trial = 0; trial < 300; ++trial)
    {
        juce::MemoryBlock junk ((size_t) (1 + random.nextInt (600)));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        restored.setStateInformation (junk.getData(), (int) junk.getSize());
    }
    juce::MemoryBlock after;
    restored.getStateInformation (after);
    EXPECT_EQ (after, before);

    const auto render = [] (PluginProcessor& p) {
        prepareStereo (p, 512);
        juce::Random noise (99);
        juce::AudioBuffer<double> block (4, 512);
        juce::MidiBuffer midi;
        std::vector<double> out;
        for (int k = 0; k < 200; ++k)
        {
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < 512; ++i)
                    block.setSample (ch, i, ((k / 25) % 2 == 0 ? 0.5 : 0.05) * (2.0 * noise.nextDouble() - 1.0));
            p.processBlock (block, midi);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
        }
        return out;
    };
    const auto x = render (original);
    const auto y = render (restored);
    double worst = 0.0, energy = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        worst = std::max (worst, std::abs (x[i] - y[i]));
        energy += x[i] * x[i];
    }
    EXPECT_GT (energy, 0.0);
    EXPECT_LE (worst, 1.0e-12);
}

// A value the engine set a moment ago and has not yet announced (here a knee width derived from flux) is replaced
// by the stored one when a state is restored, even though the tree still believes it holds the stored value.
TEST (ProcessorState, ARestoreReplacesValuesNotYetAnnounced)
{
    PluginProcessor source;
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    auto* knee = source.parameters.getParameter ("knee_width03");
    const auto storedKnee = knee->convertFrom0to1 (knee->getValue());

    PluginProcessor p;
    setPlain (p.parameters, "flux03", 0.9f); // derives knee_width03 at once; the tree hears of it later
    auto* derived = p.parameters.getParameter ("knee_width03");
    ASSERT_NE (derived->convertFrom0to1 (derived->getValue()), storedKnee);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (derived->convertFrom0to1 (derived->getValue()), storedKnee);
    EXPECT_NEAR (p.controller.filters[3].getComputer().getKneeWidth(), std::max (60.0 * storedKnee, 0.1), 1e-4);
}
