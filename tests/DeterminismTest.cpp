// The output depends on the input and the parameter values only, never on when the message thread runs: fresh
// instances fed the same audio and the same automation give the same samples whether the message loop runs after
// every block, after every 25th block or never. Automatic attack and release, the side-chain link, flux, solo and
// the latency modes all act during the render.

#include <gtest/gtest.h>

#include "AudioThreadScenario.h"

#include <algorithm>
#include <cmath>
#include <vector>

using orvane_test::AudioThreadScenario;

namespace
{
constexpr int kBlock = AudioThreadScenario::kBlock;
constexpr int kBlocks = 188; // 2 s at 48 kHz

struct Automation
{
    int block;
    const char* id;
    float value;
};

std::vector<Automation> automation()
{
    std::vector<Automation> list = {
        { 10, "flux00", 0.2f },       { 20, "freq00", 200.0f },      { 30, "autoAttack01", 0.0f },
        { 40, "solo03", 1.0f },       { 50, "side_solo05", 1.0f },   { 70, "dyn_lookahead", 15.0f },
        { 80, "zero_latency", 1.0f }, { 90, "zero_latency", 0.0f },  { 100, "autoAttack01", 1.0f },
        { 120, "flux04", 0.9f },      { 160, "side_solo05", 0.0f },  { 170, "Q06", 3.0f },
        { 175, "autoRelease07", 0.0f },
    };
    for (int block = 110; block < 150; ++block)
        list.push_back ({ block, "freq02", 150.0f * std::pow (1.05f, (float) (block - 110)) });
    return list;
}

/** Main and side-chain noise in bursts of alternating level, so the dynamics and their automatic times move. */
void fillInput (juce::AudioBuffer<double>& buffer, int block, juce::Random& random)
{
    for (int i = 0; i < kBlock; ++i)
    {
        const auto n = block * kBlock + i;
        const auto level = (n / 12000) % 2 == 0 ? 0.5 : 0.05;
        for (int ch = 0; ch < 4; ++ch)
            buffer.setSample (ch, i, level * (2.0 * random.nextDouble() - 1.0));
    }
}

/** A host switching band 3 on by its bypass alone, shaping it and switching it off and on again; the band's
    "active" follows on the message thread. */
std::vector<Automation> bandSwitching()
{
    return {
        { 5, "freq03", 1000.0f },  { 5, "gain03", 12.0f },    { 5, "threshold03", -30.0f }, { 20, "bypass03", 0.0f },
        { 60, "f_type03", 1.0f },  { 100, "bypass03", 1.0f }, { 101, "bypass03", 0.0f },    { 130, "f_type03", 0.0f },
        { 150, "bypass03", 1.0f }, { 170, "bypass03", 0.0f },
    };
}

/** Renders the session in a fresh instance, running the message loop after every pumpEvery-th block (never for 0);
    eightBands starts from the eight dynamic bands of the audio-thread scenario, else from the factory default. */
std::vector<double> render (int pumpEvery, const std::vector<Automation>& changes = automation(), bool eightBands = true)
{
    PluginProcessor p;
    if (eightBands)
        AudioThreadScenario::prepare (p, true);
    else
    {
        orvane_test::prepareStereoWithSideChain (p, AudioThreadScenario::kRate, kBlock);
        orvane_test::runMessagesPastPostedWork();
    }
    p.controller.isEditorOn.store (false);

    juce::Random random (2026);
    juce::AudioBuffer<double> buffer (4, kBlock);
    juce::MidiBuffer midi;
    std::vector<double> out;
    out.reserve ((size_t) (2 * kBlocks * kBlock));
    for (int block = 0; block < kBlocks; ++block)
    {
        // A host delivers automation just before the block it belongs to, on the audio thread.
        for (const auto& change : changes)
            if (change.block == block)
                orvane_test::setPlain (p.parameters, change.id, change.value);
        fillInput (buffer, block, random);
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + kBlock);
        if (pumpEvery > 0 && block % pumpEvery == pumpEvery - 1)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return out;
}
} // namespace

/** Expects a render to match the reference to 1e-12 at every sample, naming the first block of the worst one. */
static void expectSameOutput (const std::vector<double>& other, const std::vector<double>& reference, int pumpEvery)
{
    ASSERT_EQ (other.size(), reference.size());
    double worst = 0.0;
    size_t at = 0;
    for (size_t i = 0; i < other.size(); ++i)
        if (const auto d = std::abs (other[i] - reference[i]); d > worst)
        {
            worst = d;
            at = i;
        }
    EXPECT_LE (worst, 1.0e-12) << "message loop every " << pumpEvery << " blocks (0: never); worst at block "
                               << at / (size_t) (2 * kBlock);
}

TEST (Determinism, OutputDoesNotDependOnWhenTheMessageThreadRuns)
{
    const auto everyBlock = render (1);
    double energy = 0.0;
    for (const auto x : everyBlock)
        energy += x * x;
    ASSERT_GT (energy, 0.0);

    for (const int pumpEvery : { 25, 0 })
    {
        expectSameOutput (render (pumpEvery), everyBlock, pumpEvery);
    }
}

// A host that switches a band on by its bypass alone hears it from that very block, whether or not the message
// thread has come round to mark the band active yet.
TEST (Determinism, ABandSwitchedOnByTheHostSoundsAtOnce)
{
    const auto everyBlock = render (1, bandSwitching(), false);

    // The band does sound: without its bypass automation the output of blocks 21 to 59 is another.
    auto withoutBypass = bandSwitching();
    withoutBypass.erase (std::remove_if (withoutBypass.begin(), withoutBypass.end(),
                                         [] (const Automation& a) { return juce::String (a.id) == "bypass03"; }),
                         withoutBypass.end());
    const auto bandOff = render (0, withoutBypass, false);
    double difference = 0.0, energy = 0.0;
    for (size_t i = (size_t) (21 * 2 * kBlock); i < (size_t) (60 * 2 * kBlock); ++i)
    {
        difference += (everyBlock[i] - bandOff[i]) * (everyBlock[i] - bandOff[i]);
        energy += bandOff[i] * bandOff[i];
    }
    ASSERT_GT (energy, 0.0);
    EXPECT_GT (difference, 0.01 * energy) << "switching the bypass off brings the band in";

    for (const int pumpEvery : { 7, 0 })
    {
        expectSameOutput (render (pumpEvery, bandSwitching(), false), everyBlock, pumpEvery);
    }
}
