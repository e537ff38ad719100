// The response display's per-frame work on the worker thread: one curve update of eight active bands (response
// redesign at the 800 display frequencies, thinning at 860 pixels, hand-over with or without the software
// renderer's stroke outline), the thinning alone, and one spectrum step (three spectra of 251 points, closing,
// post outline, hand-over). The whole display frame must stay within 2 ms of one core at 60 Hz.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchSupport.h"
#include "PluginProcessor.h"
#include "panel/FFTPanel.h"
#include "panel/SinglePanel.h"
#include "parameters/SharedTables.h"

namespace
{
constexpr float kDesignFontSize = 14.287762f;

using orvane_bench::setPlain;

/** A processor with eight active bands of one slope and the display's band layers on it, at 860 x 440. */
struct Display
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PluginProcessor processor;
    kwgui::UIBase ui{processor.state, [] { return juce::String(); }};
    std::array<kwpanel::ResponseCurve::Filter, 8> base, target, main;
    std::vector<std::unique_ptr<kwpanel::SinglePanel>> bands;

    explicit Display (int slopeIndex)
    {
        ui.fontSize = kDesignFontSize;
        for (auto* set : {&base, &target, &main})
            for (auto& f : *set)
                kwpanel::ResponseCurve::prepare (f);
        for (size_t b = 0; b < 8; ++b)
        {
            const auto id = [b] (const char* stem) { return juce::String (kwp::appendSuffix (stem, b)); };
            setPlain (processor.parametersNA, id ("active"), 1.0f);
            setPlain (processor.parameters, id ("bypass"), 0.0f);
            setPlain (processor.parameters, id ("slope"), (float)slopeIndex);
            setPlain (processor.parameters, id ("f_type"), (float)(b % 3)); // peaks and shelves
            setPlain (processor.parameters, id ("freq"), 40.0f * std::pow (2.3f, (float)b));
            setPlain (processor.parameters, id ("gain"), b % 2 == 0 ? 6.0f : -4.5f);
            bands.push_back (std::make_unique<kwpanel::SinglePanel> (b, processor.parameters, processor.parametersNA,
                                                                     ui, base[b], target[b], main[b]));
            bands.back()->setBounds (0, 0, 860, 440);
            bands.back()->maximumDB = 12.0f;
        }
    }

    /** One worker cycle of the band curves; with `changed`, every band's drawn response is redesigned first, as
        when the engine's dynamics move all eight gains. */
    void cycle (bool changed, int n)
    {
        for (size_t b = 0; b < 8; ++b)
        {
            if (changed)
                main[b].setGain ((n % 2 == 0 ? 6.0 : 5.5) * (b % 2 == 0 ? 1.0 : -0.75));
            bands[b]->run (1.0f);
        }
    }
};

// args: slope index (0: order 2, 5: order 16), software renderer (1) or hardware (0), responses redesigned (1)
void BM_BandCurves (benchmark::State& state)
{
    Display display ((int)state.range (0));
    display.ui.isHardwareRenderer = state.range (1) == 0;
    const bool changed = state.range (2) != 0;
    int n = 0;
    for (auto _ : state)
        display.cycle (changed, ++n);
    state.SetLabel ((juce::String ("order ") + (state.range (0) == 0 ? "2" : "16") +
                     (state.range (1) != 0 ? ", software" : ", hardware") + (changed ? ", redesigned" : ", unchanged"))
                        .toStdString());
}
BENCHMARK (BM_BandCurves)
    ->Args ({0, 0, 1})
    ->Args ({0, 1, 1})
    ->Args ({5, 0, 1})
    ->Args ({5, 1, 1})
    ->Args ({5, 1, 0})
    ->Unit (benchmark::kMicrosecond);

void BM_ThinningPeakAt860 (benchmark::State& state)
{
    kwpanel::ResponseCurve::Filter filter;
    kwpanel::ResponseCurve::prepare (filter);
    filter.setGain (6.0);
    filter.setOrder (16);
    kwpanel::ResponseCurve::updateResponse (filter);
    const kwpanel::DBArea area{0.0f, kDesignFontSize, 860.0f, 440.0f - 2.0f * kDesignFontSize, 12.0f};
    juce::Path path;
    path.preallocateSpace (kwpanel::ResponseCurve::kCurvePathReserve);
    for (auto _ : state)
    {
        kwpanel::ResponseCurve::buildThinnedPath (path, filter.getDBs(), area);
        benchmark::DoNotOptimize (path);
    }
}
BENCHMARK (BM_ThinningPeakAt860)->Unit (benchmark::kMicrosecond);

void BM_ResponseRedesignOrder16 (benchmark::State& state)
{
    kwpanel::ResponseCurve::Filter filter;
    kwpanel::ResponseCurve::prepare (filter);
    filter.setOrder (16);
    int n = 0;
    for (auto _ : state)
    {
        filter.setGain (++n % 2 == 0 ? 6.0 : 5.0);
        kwpanel::ResponseCurve::updateResponse (filter);
        benchmark::DoNotOptimize (filter.getDBs().data());
    }
}
BENCHMARK (BM_ResponseRedesignOrder16)->Unit (benchmark::kMicrosecond);

// arg: software renderer (1) or hardware (0)
void BM_SpectrumStep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PluginProcessor processor;
    kwgui::UIBase ui{processor.state, [] { return juce::String(); }};
    ui.fontSize = kDesignFontSize;
    ui.isHardwareRenderer = state.range (0) == 0;
    setPlain (processor.parametersNA, "fft_side_on", 1.0f);
    auto& analyzer = processor.controller.prePostAnalyzer;
    kwpanel::FFTPanel fft (analyzer, ui);
    fft.setBounds (0, 0, 860, 440);

    // A pink-ish programme spectrum with some ripple, different each frame.
    juce::Random random (7);
    int n = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (size_t s = 0; s < 3; ++s)
        {
            for (size_t k = 0; k < analyzer.fftAnalyzer.resultDBs[s].size(); ++k)
                analyzer.fftAnalyzer.resultDBs[s][k] =
                    -20.0f - 0.12f * (float)k - 6.0f * (float)s + 4.0f * random.nextFloat() + (float)(n % 3);
            analyzer.fftAnalyzer.isResultReady[s] = true;
        }
        analyzer.isPathReady = true;
        ++n;
        state.ResumeTiming();
        fft.updateSpectra (1.0f);
    }
    analyzer.cancelPendingUpdate();
    state.SetLabel (state.range (0) != 0 ? "software" : "hardware");
}
BENCHMARK (BM_SpectrumStep)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
