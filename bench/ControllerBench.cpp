// Controller throughput at 48 kHz, host block 512, stereo with side-chain.
// Counters: ns_per_sample (CPU nanoseconds per stereo sample frame; the reporter appends an "s" to
// inverted rates, the number itself is in ns) and rtf (seconds of audio per second of CPU).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "PluginProcessor.h"
#include "engine/Controller.h"
#include <BinaryData.h>

namespace
{
// Times the equaliser controller on its own, one 512-sample block per iteration, in six
// configurations of rising or differing load. Building an Engine writes the chosen configuration
// straight into the controller's fields, fills a fixed noise input and runs warm-up blocks. The
// timed loop then replays that same input through the controller and turns the elapsed time into
// the two counters. Each benchmark function only picks a configuration, so all six share one code
// path and their numbers can be compared.
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// Only defaults leaves the bands untouched. Order 8 is used by dynamicOrder8HQ alone, the others
// set order 2, and dynamicZeroLatency differs from dynamic by a single flag.
enum class Setup
{
    defaults,
    staticPeaks,
    dynamic,
    dynamicHQ,
    dynamicOrder8HQ,
    dynamicZeroLatency
};

/** The embedded attack and release tables, read from the resource table. */
struct EmbeddedFiles
{
    juce::String getEmbeddedText (const juce::String& name) const
    {
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            // Matches on the original file name, then uses the same index into the parallel list
            // of resource identifiers, which is what getNamedResource looks up. An unknown name
            // yields an empty string.
            if (name != BinaryData::originalFilenames[i])
                continue;
            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
        }
        return {};
    }
};

struct Engine
{
    // Members are built in this order and destroyed in reverse: JUCE must be up before the
    // processor exists, and the controller is constructed from the processor and presetManager, so
    // it has to come after both.
    juce::ScopedJuceInitialiser_GUI juceInit;
    PluginProcessor processor;
    EmbeddedFiles presetManager;
    kwp::Controller<double> controller{processor, processor.parameters, presetManager, 12};
    juce::AudioBuffer<double> input{4, kBlockSize}, block{4, kBlockSize};

    explicit Engine (Setup setup)
    {
        auto& c = controller;
        c.prepare ({kSampleRate, static_cast<juce::uint32> (kBlockSize), 4});
        c.lookaheadDelay.setDelay (0.01); // the default look-ahead
        c.isSideChain.store (true);

        const bool dynamic = setup != Setup::defaults && setup != Setup::staticPeaks;
        if (setup != Setup::defaults)
        {
            for (size_t b = 0; b < 8; ++b)
            {
                // Bands sit 1.1 octaves apart: 60 Hz for band 0, about 129 Hz for band 1 and about
                // 12.5 kHz for band 7, which stays below the 24 kHz Nyquist limit.
                const double freq = 60.0 * std::pow (2.0, static_cast<double> (b) * 1.1);
                const size_t order = setup == Setup::dynamicOrder8HQ ? 8 : 2;
                const double gain = (b % 2 == 0) ? 6.0 : -6.0;
                for (auto* record : {&c.bFilters[b], &c.tFilters[b]})
                {
                    record->setFreq (freq);
                    record->setGain (gain);
                    record->setQ (1.0);
                    record->setOrder (order);
                }
                auto& band = c.filters[b];
                auto& mainFilter = band.getMainFilter();
                mainFilter.setFreq (freq);
                mainFilter.setGain (gain);
                mainFilter.setQ (1.0);
                mainFilter.setOrder (order);
                c.isActive[b].store (true);
                c.lrTypes[b].store (0);
                if (dynamic)
                {
                    band.getSideFilter().setFreq (freq);
                    band.getSideFilter().setQ (1.0);
                    band.setAttack (5.0);
                    band.setRelease (50.0);
                    band.setHQ (setup == Setup::dynamicHQ || setup == Setup::dynamicOrder8HQ);
                    band.getTracker().setTime (0.01);
                    c.thresholds[b].store (-50.0);
                    c.ratios[b].store (4.0);
                    c.setDynamicON (true, b);
                }
            }
            c.toUpdateLRs.store (true);
            c.toUpdateBypass.store (true);
        }
        c.isZeroLatency.store (setup == Setup::dynamicZeroLatency);

        // Noise on the main input; on the side-chain, noise with a slow level swing so the dynamic
        // bands keep moving.
        std::mt19937 rng (1);
        // The generator's seed is fixed, so every configuration is measured on identical samples.
        std::uniform_real_distribution<double> dist (-0.5, 0.5);
        for (int ch = 0; ch < 4; ++ch)
            for (int n = 0; n < kBlockSize; ++n)
                input.setSample (ch, n, dist (rng) * (ch < 2 ? 1.0 : 0.2 + 0.8 * std::abs (std::sin (n * 0.01))));

        // 200 blocks are about 2.1 s of audio, so start-up work and settling fall outside the
        // timed loop.
        for (int k = 0; k < 200; ++k)
            runOnce();
    }

    void runOnce()
    {
        // The controller receives a mutable buffer, so the input is copied in afresh; otherwise
        // one pass's output could become the next pass's input. This copy is part of the measured
        // time.
        for (int ch = 0; ch < 4; ++ch)
            block.copyFrom (ch, 0, input, ch, 0, kBlockSize);
        controller.process (block);
    }
};

void runSetup (benchmark::State& state, Setup setup)
{
    auto engine = std::make_unique<Engine> (setup);
    for (auto _ : state)
    {
        engine->runOnce();
        benchmark::DoNotOptimize (engine->block.getReadPointer (0));
    }
    // For example, 51.2 µs of CPU per block gives 512e-9 / 51.2e-6 = 0.01, inverted to 100 ns per
    // frame; rtf is then 10.67 ms / 51.2 µs, about 208.
    state.counters["ns_per_sample"] = benchmark::Counter (
        kBlockSize * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rtf"] =
        benchmark::Counter (kBlockSize / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

static void BM_Controller_a_Defaults (benchmark::State& s)
{
    runSetup (s, Setup::defaults);
}
static void BM_Controller_b_StaticPeaks (benchmark::State& s)
{
    runSetup (s, Setup::staticPeaks);
}
static void BM_Controller_c_Dynamic (benchmark::State& s)
{
    runSetup (s, Setup::dynamic);
}
static void BM_Controller_d_DynamicHQ (benchmark::State& s)
{
    runSetup (s, Setup::dynamicHQ);
}
static void BM_Controller_e_DynamicOrder8HQ (benchmark::State& s)
{
    runSetup (s, Setup::dynamicOrder8HQ);
}
static void BM_Controller_f_DynamicZeroLatency (benchmark::State& s)
{
    runSetup (s, Setup::dynamicZeroLatency);
}

BENCHMARK (BM_Controller_a_Defaults);
BENCHMARK (BM_Controller_b_StaticPeaks);
BENCHMARK (BM_Controller_c_Dynamic);
BENCHMARK (BM_Controller_d_DynamicHQ);
BENCHMARK (BM_Controller_e_DynamicOrder8HQ);
BENCHMARK (BM_Controller_f_DynamicZeroLatency);
