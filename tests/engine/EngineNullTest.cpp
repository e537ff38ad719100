// The whole engine on the wider vector levels against the same engine on the portable level, whose band filters
// null against the plain reference filter (BandFilterNullTest): every type and slope in all five stereo modes, both
// filter structures, static and dynamic bands with and without high quality, at 44.1, 48 and 96 kHz. The wider
// levels run fixed bands of a group as one pipeline, the side-chain band passes side by side and ramps in batches.
//
// Static bands must agree to 1e-9 of full scale; where dynamics move the gain (the filters redesigned with vector
// maths) to 1e-6 (-120 dB).

#include "ControllerRig.h"

#include "dsp/simd/VectorLevel.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using kwdsp::simd::VectorLevel;
using kwtest::BandSetting;
using kwtest::FilterType;

enum class Dynamics
{
    off,
    on,
    highQuality
};

struct Scenario
{
    double fs;
    bool parallel;
    Dynamics dynamics;
    int offset; // rotates the types and slopes over the bands
};

std::string describe (const Scenario& s)
{
    std::ostringstream o;
    o << "fs " << s.fs << (s.parallel ? " parallel" : " serial") << " dynamics " << static_cast<int> (s.dynamics)
      << " offset " << s.offset;
    return o.str();
}

/** The engine's output for the scenario with its bands prepared at the given level. With the editor showing the
    engine feeds its analyzers sub-block by sub-block, so it runs static bands sub-block by sub-block too. */
std::vector<std::vector<double>> render (const Scenario& s, VectorLevel::Level level, bool editorShowing = false,
                                         bool zeroLatency = false)
{
    VectorLevel::use (level);
    auto rig = std::make_unique<kwtest::ControllerRig>();
    constexpr int kBlock = 256;
    rig->prepare (s.fs, kBlock);
    auto& c = rig->controller;
    c.isEditorOn.store (editorShowing);
    rig->setZeroLatency (zeroLatency);
    c.filterStructure.store (s.parallel ? 1 : 0);

    const FilterType types[] = {FilterType::peak, FilterType::lowShelf, FilterType::highShelf, FilterType::lowPass,
                                FilterType::highPass};
    const size_t orders[] = {2, 4, 6, 8, 12, 16};
    const bool dynamic = s.dynamics != Dynamics::off;
    for (size_t b = 0; b < 8; ++b)
    {
        const auto k = b + static_cast<size_t> (s.offset);
        BandSetting band;
        band.type = types[k % 5];
        band.order = orders[(k / 2 + static_cast<size_t> (s.offset)) % 6];
        // Static bands stay within half an octave of where a band starts (1 kHz), so they settle on a short stretch
        // of silence; dynamic bands spread over the spectrum.
        band.freq = dynamic ? 60.0 * std::pow (2.0, 0.95 * static_cast<double> (b)) : 1000.0 * std::pow (2.0, 0.14 * static_cast<double> (b) - 0.5);
        band.gain = (b % 2 == 0) ? 6.0 : -9.0;
        band.q = 0.5 + 0.4 * static_cast<double> (b % 4);
        band.lrType = static_cast<int> (k % 5);
        band.bypass = b == 6 && s.offset % 2 == 1;
        rig->setBand (b, band);
        if (dynamic)
        {
            c.thresholds[b].store (-45.0);
            c.ratios[b].store (4.0);
            c.filters[b].setHQ (s.dynamics == Dynamics::highQuality);
            c.filters[b].getSideFilter().setFreq (band.freq);
            c.filters[b].getSideFilter().setQ (1.0);
            c.setDynamicON (true, b);
        }
    }

    // Settle on silence: glides to the settings run while every state stays zero.
    const auto silenceLength = static_cast<int> (0.06 * s.fs);
    rig->run (std::vector<std::vector<double>> (2, std::vector<double> (static_cast<size_t> (silenceLength))), kBlock);
    return rig->run (kwtest::noise (static_cast<int> (0.15 * s.fs), 77), kBlock);
}
} // namespace

TEST (EngineNull, WiderVectorLevelsMatchThePortableEngine)
{
    const auto supported = VectorLevel::supported();
    if (supported == VectorLevel::portable)
        GTEST_SKIP() << "this processor has no wider vector level";

    int offset = 0;
    for (const double fs : {44100.0, 48000.0, 96000.0})
        for (const bool parallel : {false, true})
            for (const auto dynamics : {Dynamics::off, Dynamics::on, Dynamics::highQuality})
            {
                const Scenario s{fs, parallel, dynamics, offset++};
                const auto reference = render (s, VectorLevel::portable);
                for (int level = VectorLevel::avx2; level <= supported; ++level)
                {
                    const auto out = render (s, static_cast<VectorLevel::Level> (level));
                    double worst = 0.0;
                    for (size_t ch = 0; ch < 2; ++ch)
                        for (size_t i = 0; i < out[ch].size(); ++i)
                            worst = std::max (worst, std::abs (out[ch][i] - reference[ch][i]));
                    EXPECT_LE (worst, dynamics == Dynamics::off ? 1e-9 : 1e-6)
                        << describe (s) << " at " << VectorLevel::name (static_cast<VectorLevel::Level> (level));
                }
            }
    VectorLevel::use (supported);
}

// Without dynamics the engine runs a whole block in one stretch; sub-block by sub-block (as it does while the editor
// shows its analyzers) every sample must come out the same.
TEST (EngineNull, WholeBlocksMatchSubBlocksForStaticBands)
{
    int offset = 0;
    for (const double fs : {44100.0, 96000.0})
        for (const bool zeroLatency : {false, true})
        {
            const Scenario s{fs, false, Dynamics::off, offset++};
            const auto level = VectorLevel::supported();
            const auto whole = render (s, level, false, zeroLatency);
            const auto subBlocks = render (s, level, true, zeroLatency);
            double worst = 0.0;
            for (size_t ch = 0; ch < 2; ++ch)
                for (size_t i = 0; i < whole[ch].size(); ++i)
                    worst = std::max (worst, std::abs (whole[ch][i] - subBlocks[ch][i]));
            EXPECT_LE (worst, 1e-13) << describe (s) << (zeroLatency ? " zero latency" : "");
        }
}

// Nobody listens to the internal side chain until a band's dynamics come on halfway through; the engine then picks
// the side chain up from the input's history, so the output is the same as when the side chain had been copied all
// along (as it is while the editor's analyzers show it).
TEST (EngineNull, ASideChainHeardAgainStartsFromTheRealInput)
{
    const auto render = [] (bool editorShowing)
    {
        kwtest::ControllerRig rig;
        rig.prepare (48000.0, 100);
        auto& c = rig.controller;
        c.isEditorOn.store (editorShowing);
        BandSetting band;
        band.freq = 700.0;
        band.gain = 9.0;
        rig.setBand (0, band);
        c.thresholds[0].store (-40.0);
        c.ratios[0].store (8.0);
        const auto input = kwtest::noise (9600, 11);
        std::vector<std::vector<double>> out (2);
        int pos = 0;
        // Blocks of 100 leave parts of sub-blocks waiting in the window across every block boundary.
        for (int block = 0; pos < 9600; ++block, pos += 100)
        {
            if (block == 37)
                c.setDynamicON (true, 0);
            std::vector<std::vector<double>> piece (2);
            for (size_t ch = 0; ch < 2; ++ch)
                piece[ch].assign (input[ch].begin() + pos, input[ch].begin() + pos + 100);
            const auto result = rig.run (piece, 100);
            for (size_t ch = 0; ch < 2; ++ch)
                out[ch].insert (out[ch].end(), result[ch].begin(), result[ch].end());
        }
        return out;
    };
    const auto copiedAllAlong = render (true);
    const auto pickedUp = render (false);
    double worst = 0.0;
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < pickedUp[ch].size(); ++i)
            worst = std::max (worst, std::abs (pickedUp[ch][i] - copiedAllAlong[ch][i]));
    EXPECT_LE (worst, 1e-13);
}
