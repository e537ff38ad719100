// The response display's per-frame work on the worker thread: one curve update of eight active bands (response
// redesign at the 800 display frequencies, thinning at 860 pixels, hand-over with or without the software
// renderer's stroke outline), the thinning alone, and one spectrum step (three spectra of 251 points, closing,
// post outline, hand-over), and the whole display frame on a real processor playing eight dynamic bands: the
// frame driver, the paint of the 860 x 440 display into an image (the software renderer) and the worker cycle it
// wakes (spectra, band curves, sums), for both renderer branches. The whole frame must stay within 2 ms of one core
// at 60 Hz.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <chrono>
#include <thread>

#include "BenchSupport.h"
#include "DynamicBandsSetup.h"
#include "PluginProcessor.h"
#include "panel/CurvePanel.h"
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

/** The whole display on a processor with eight dynamic bands (in the stereo, left, right and mid sums), spectra
    and collision detection on, fed a block of programme before every frame, as while a session plays. */
struct WholeDisplay
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PluginProcessor processor;
    kwgui::UIBase ui{processor.state, [] { return juce::String(); }};
    std::unique_ptr<kwpanel::CurvePanel> panel;
    juce::Image image{juce::Image::ARGB, 860, 440, true};
    // Stands in for the editor's opaque background picture beneath the display.
    juce::Image background{juce::Image::RGB, 860, 440, true};
    bool isBackdropCarried = false;
    juce::AudioBuffer<float> block{4, 800};
    juce::MidiBuffer midi;
    juce::Random random{11};
    double time = 1.0;

    /** backdrop: the editor's background is painted by the display's bottom layer (true), or beneath the whole
        display before every frame (false). */
    explicit WholeDisplay (bool software, bool collision = true, bool backdrop = false)
    {
        {
            juce::Graphics g (background);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff202428), 0.0f, 0.0f, juce::Colour (0xff383c40),
                                                     860.0f, 440.0f, false));
            g.fillAll();
        }
        ui.fontSize = kDesignFontSize;
        ui.isHardwareRenderer = !software;
        orvane_bench::setUpEightDynamicBands (processor, 48000.0, 800);
        for (size_t b = 0; b < 8; ++b)
            setPlain (processor.parameters, kwp::appendSuffix ("lr_type", b), (float)(b % 4));
        setPlain (processor.parametersNA, "fft_side_on", 1.0f);
        processor.controller.isEditorOn = true;
        processor.controller.conflictAnalyzer.setON (collision);
        panel = std::make_unique<kwpanel::CurvePanel> (processor, ui);
        panel->setBounds (0, 0, 860, 440);
        isBackdropCarried = backdrop;
        if (backdrop)
            panel->getBackgroundPanel().setBackdrop ([this] (juce::Graphics& g) { g.drawImageAt (background, 0, 0); });
        for (int i = 0; i < 4; ++i)
        {
            between();
            frame();
        }
    }

    /** What arrives between two frames: 800 samples of programme (dynamics move every band's live gain), fresh
        spectra and collision values (the analyzers' own threads are not part of the display frame). */
    void between()
    {
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, (random.nextFloat() - 0.5f) * (ch < 2 ? 0.8f : 0.3f));
        processor.processBlock (block, midi);
        auto& analyzer = processor.controller.prePostAnalyzer;
        for (size_t s = 0; s < 3; ++s)
        {
            for (size_t k = 0; k < analyzer.fftAnalyzer.resultDBs[s].size(); ++k)
                analyzer.fftAnalyzer.resultDBs[s][k] =
                    -20.0f - 0.12f * (float)k - 6.0f * (float)s + 4.0f * random.nextFloat();
            analyzer.fftAnalyzer.isResultReady[s] = true;
        }
        analyzer.isPathReady = true;

        // Collision values from the analyzer's own pass over the programme just played (noise on both the output
        // and the side-chain collides almost everywhere, the most the layer ever has to draw).
        auto& conflict = processor.controller.conflictAnalyzer;
        if (conflict.isON.load())
        {
            conflict.handleAsyncUpdate();
            for (int i = 0; i < 200 && !conflict.isConflictReady.load(); ++i)
                std::this_thread::sleep_for (std::chrono::microseconds (250));
        }
    }

    void paint()
    {
        juce::Graphics g (image);
        if (!isBackdropCarried)
            g.drawImageAt (background, 0, 0);
        panel->paintEntireComponent (g, false);
    }

    /** One frame as a window makes it: the frame driver, the paint, and the worker cycle that paint wakes. */
    void frame()
    {
        time += 1.0 / 60.0;
        panel->repaintCallBack (time);
        const auto cycles = panel->getCycleCount();
        paint();
        while (panel->getCycleCount() == cycles)
            std::this_thread::yield();
    }

    ~WholeDisplay()
    {
        panel.reset();
        processor.releaseResources();
    }
};

const char* rendererLabel (const benchmark::State& state)
{
    return state.range (0) != 0 ? "software" : "hardware";
}

const std::string labelOf (const benchmark::State& state)
{
    return std::string (rendererLabel (state)) + (state.range (1) != 0 ? ", collision on" : ", collision off")
           + (state.range (2) != 0 ? ", background in bottom layer" : ", background beneath");
}

// args: software renderer (1) or hardware (0), collision display on (1) or off (0), the editor's background
// carried by the display's bottom layer (1) or painted beneath the display every frame (0). Real time: the frame waits for
// the worker, so this is the work of both threads for one frame (plus the worker's wake-up).
void BM_DisplayFrame (benchmark::State& state)
{
    WholeDisplay display (state.range (0) != 0, state.range (1) != 0, state.range (2) != 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        display.between();
        state.ResumeTiming();
        display.frame();
    }
    state.SetLabel (labelOf (state));
}
BENCHMARK (BM_DisplayFrame)->ArgsProduct ({{0, 1}, {0, 1}, {0, 1}})->UseRealTime()->Unit (benchmark::kMicrosecond);

// The frame's paint alone (no repaint requested, so the worker stays asleep).
void BM_DisplayPaint (benchmark::State& state)
{
    WholeDisplay display (state.range (0) != 0, state.range (1) != 0, state.range (2) != 0);
    for (auto _ : state)
        display.paint();
    state.SetLabel (labelOf (state));
}
BENCHMARK (BM_DisplayPaint)->ArgsProduct ({{0, 1}, {0, 1}, {0, 1}})->Unit (benchmark::kMicrosecond);

// Where the paint goes: one layer of the display painted alone (arg 1: its index among the display's children,
// bottom to top: 0 grid, 1 spectra, 2 collision, 3 band curves, 6 sums, 8 handles).
void BM_DisplayLayerPaint (benchmark::State& state)
{
    WholeDisplay display (state.range (0) != 0);
    auto& layer = *display.panel->getChildComponent ((int)state.range (1));
    for (auto _ : state)
    {
        juce::Graphics g (display.image);
        layer.paintEntireComponent (g, false);
    }
    state.SetLabel (rendererLabel (state));
}
BENCHMARK (BM_DisplayLayerPaint)->ArgsProduct ({{0, 1}, {0, 1, 2, 3, 6, 8}})->Unit (benchmark::kMicrosecond);

// The worker's cycle on this thread: the steps it runs after a painted frame.
void BM_DisplayWorkerCycle (benchmark::State& state)
{
    WholeDisplay display (state.range (0) != 0);
    auto& panel = *display.panel;
    for (auto _ : state)
    {
        state.PauseTiming();
        display.between();
        state.ResumeTiming();
        panel.getFFTPanel().updateSpectra (1.0f);
        for (size_t b = 0; b < 8; ++b)
            panel.getSinglePanel (b).run (1.0f);
        panel.getSumPanel().run (1.0f);
    }
    state.SetLabel (rendererLabel (state));
}
BENCHMARK (BM_DisplayWorkerCycle)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// The frame driver alone (handles, collision gradient, visibility; its repaint request stays pending).
void BM_DisplayFrameDriver (benchmark::State& state)
{
    WholeDisplay display (false);
    for (auto _ : state)
    {
        state.PauseTiming();
        display.between();
        state.ResumeTiming();
        display.time += 1.0 / 60.0;
        display.panel->repaintCallBack (display.time);
    }
}
BENCHMARK (BM_DisplayFrameDriver)->Unit (benchmark::kMicrosecond);

// The worker's sum step alone: eight bands in four sums, every live gain moved since the last cycle.
void BM_SumStep (benchmark::State& state)
{
    WholeDisplay display (state.range (0) != 0);
    auto& sums = display.panel->getSumPanel();
    auto& live = display.processor.controller.idealFilters;
    int n = 0;
    for (auto _ : state)
    {
        ++n;
        for (size_t b = 0; b < 8; ++b)
            live[b].setGain (n % 2 == 0 ? 6.0 : 5.5);
        sums.run (1.0f);
    }
    state.SetLabel (rendererLabel (state));
}
BENCHMARK (BM_SumStep)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
