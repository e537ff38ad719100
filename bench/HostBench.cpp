// What a host sees: the built Orvane VST3 and, in the same run, a fast open-source parametric equalizer (LSP's
// "para EQ x16 stereo" LV2, Debian lsp-plugins-lv2) loaded through JUCE's own plugin hosting. Each setting renders
// 20 s of stereo noise at 48 kHz in blocks of 512, five passes per plugin taken in turn; the figures are the
// median pass.
//
// Counters: ns_frame = CPU nanoseconds spent inside processBlock per stereo frame; peer_ns_frame the same for the
// reference equalizer set to the nearest equivalent (0 when it has none); ratio = ns_frame / peer_ns_frame;
// worst_us = the slowest single block of the median pass, in microseconds (a 512-sample block lasts 10667 us);
// clock_ns_frame = what the timing itself adds to ns_frame and peer_ns_frame alike (an empty timed region per block
// of frames), not subtracted.
// The Time column is the median pass.
//
// Run pinned to one core for steadier figures, e.g. taskset -c 2 build-release/bench/orvane_bench
// --benchmark_filter=Host. ORVANE_HOST_PASSES sets the number of passes (default 5) for a quicker look.

#include <benchmark/benchmark.h>

#if ORVANE_HAS_PLUGIN_BUNDLES

#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <ctime>
#include <map>
#include <random>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kSeconds = 20.0;
constexpr double kWarmUpSeconds = 1.0;
const int kPasses = std::getenv ("ORVANE_HOST_PASSES") != nullptr
                        ? std::max (1, std::atoi (std::getenv ("ORVANE_HOST_PASSES")))
                        : 5;
constexpr int kBands = 8;
constexpr char kPeerUri[] = "http://lsp-plug.in/plugins/lv2/para_equalizer_x16_stereo";

enum Setting
{
    defaults,
    staticPeaks,
    steepStaticPeaks,
    dynamicPeaks,
    dynamicPeaksHQ,
    steepDynamicPeaksHQ,
    steepDynamicPeaks,
    steepPeaksGliding,
    worstPeaksHQGliding,
    worstMixedHQGliding,
    worstMixedHQGlidingParallel,
};

/** The band setup of a setting; the peer is set to the same peaks where it has an equivalent. */
struct Recipe
{
    bool anyBand = false;
    bool dynamic = false;
    bool highQuality = false;
    bool steep = false;
    bool glideFreq = false;
    bool glideGainAndQ = false;
    bool mixedTypes = false;
    bool hasPeer = false;
    bool parallel = false; // the parallel filter structure
};

Recipe recipeFor (Setting s)
{
    switch (s)
    {
    case defaults: return {};
    case staticPeaks: return {true, false, false, false, false, false, false, true};
    case steepStaticPeaks: return {true, false, false, true, false, false, false, true};
    case dynamicPeaks: return {true, true, false, false, false, false, false, false};
    case dynamicPeaksHQ: return {true, true, true, false, false, false, false, false};
    case steepDynamicPeaksHQ: return {true, true, true, true, false, false, false, false};
    case steepDynamicPeaks: return {true, true, false, true, false, false, false, false};
    case steepPeaksGliding: return {true, false, false, true, true, false, false, false};
    case worstPeaksHQGliding: return {true, true, true, true, true, true, false, false};
    case worstMixedHQGliding: return {true, true, true, true, true, true, true, false};
    case worstMixedHQGlidingParallel: return {true, true, true, true, true, true, true, false, true};
    }
    return {};
}

/** Band b's centre: 60 Hz to 12 kHz in equal ratios. */
double bandFreq (int b)
{
    return 60.0 * std::pow (200.0, b / double (kBands - 1));
}

double bandGainDb (int b)
{
    return (b % 2 == 0) ? 6.0 : -6.0;
}

struct Hosted
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::map<juce::String, juce::AudioProcessorParameter*> byName;

    juce::AudioProcessorParameter& parameter (const juce::String& name)
    {
        auto found = byName.find (name);
        if (found == byName.end())
            throw std::runtime_error (("no parameter " + name).toStdString());
        return *found->second;
    }
};

Hosted instantiate (std::unique_ptr<juce::AudioPluginFormat> format, const juce::String& fileOrId)
{
    Hosted hosted;
    hosted.format = std::move (format);
    juce::OwnedArray<juce::PluginDescription> types;
    hosted.format->findAllTypesForFile (types, fileOrId);
    if (types.isEmpty())
        throw std::runtime_error (("not found: " + fileOrId).toStdString());
    juce::String error;
    hosted.plugin = hosted.format->createInstanceFromDescription (*types[0], kRate, kBlock, error);
    if (hosted.plugin == nullptr)
        throw std::runtime_error (error.toStdString());
    for (auto* p : hosted.plugin->getParameters())
        hosted.byName[p->getName (128)] = p;
    return hosted;
}

/** Orvane's band settings, written into a processor of our own and handed to the hosted one as a saved
    project would be: band activity is not a host parameter. */
class OrvaneSetup
{
public:
    explicit OrvaneSetup (const Recipe& r) : recipe (r)
    {
        using kwdsp::filter::FilterType;
        static const FilterType mixed[] = {FilterType::lowShelf, FilterType::peak,      FilterType::highPass,
                                           FilterType::peak,     FilterType::highShelf, FilterType::lowPass,
                                           FilterType::peak,     FilterType::peak};
        setPlain ("dyn_hq", r.highQuality ? 1.0f : 0.0f);
        setPlain ("filter_structure", r.parallel ? 1.0f : 0.0f);
        for (int b = 0; r.anyBand && b < kBands; ++b)
        {
            const auto suffix = "0" + juce::String (b);
            setPlain ("active" + suffix, 1.0f, direct.parametersNA);
            setPlain ("bypass" + suffix, 0.0f);
            setPlain ("f_type" + suffix, (float) (int) (r.mixedTypes ? mixed[b] : FilterType::peak));
            setPlain ("slope" + suffix, r.steep ? 5.0f : 0.0f);
            setPlain ("freq" + suffix, (float) bandFreq (b));
            setPlain ("gain" + suffix, (float) bandGainDb (b));
            setPlain ("Q" + suffix, 1.0f);
            setPlain ("dynamic_on" + suffix, r.dynamic ? 1.0f : 0.0f);
            setPlain ("threshold" + suffix, -50.0f);
            setPlain ("side_freq" + suffix, (float) bandFreq (b));
        }
    }

    void applyTo (Hosted& hosted)
    {
        juce::MemoryBlock own;
        direct.getStateInformation (own);
        // What JUCE's VST3 host reads back: the component's own bytes under "IComponent".
        juce::XmlElement wrapped ("VST3PluginState");
        wrapped.createNewChildElement ("IComponent")->addTextElement (own.toBase64Encoding());
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (wrapped, state);
        hosted.plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    /** Host automation for block k: frequencies sweep two octaves up and down over 4 s, gains and Qs follow
        their own slower cycles. */
    void automate (Hosted& hosted, int k)
    {
        const double t = k * kBlock / kRate;
        for (int b = 0; b < kBands; ++b)
        {
            const auto suffix = "0" + juce::String (b);
            if (recipe.glideFreq)
            {
                const double f = bandFreq (b) * std::pow (2.0, 2.0 * std::sin (2.0 * juce::MathConstants<double>::pi * (t / 4.0 + b / 8.0)));
                setHosted (hosted, "freq" + suffix, (float) std::clamp (f, 10.0, 20000.0));
            }
            if (recipe.glideGainAndQ)
            {
                const double phase = 2.0 * juce::MathConstants<double>::pi * (t / 3.0 + b / 5.0);
                setHosted (hosted, "gain" + suffix, (float) (12.0 * std::sin (phase)));
                setHosted (hosted, "Q" + suffix, (float) std::pow (4.0, std::cos (phase)));
            }
        }
    }

    bool automates() const { return recipe.glideFreq || recipe.glideGainAndQ; }

private:
    void setPlain (const juce::String& id, float value) { setPlain (id, value, direct.parameters); }

    static void setPlain (const juce::String& id, float value, juce::AudioProcessorValueTreeState& tree)
    {
        auto* p = tree.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter id " + id).toStdString());
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void setHosted (Hosted& hosted, const juce::String& id, float value)
    {
        auto* own = direct.parameters.getParameter (id);
        hosted.parameter (own->getName (128)).setValue (own->convertTo0to1 (value));
    }

    Recipe recipe;
    PluginProcessor direct;
};

/** The peer's first eight filters as bells at the same frequencies, gains and Q; slope x1 (one section) or
    x4 (four). JUCE's LV2 host maps every port range linearly onto 0..1. */
void setUpPeer (Hosted& peer, bool steep)
{
    const auto set = [&] (const juce::String& name, float plain, float min, float max)
    { peer.parameter (name).setValue ((plain - min) / (max - min)); };
    for (int b = 0; b < kBands; ++b)
    {
        const auto n = juce::String (b);
        set ("Filter type " + n, 1.0f, 0.0f, 8.0f); // "Bell"
        set ("Filter slope " + n, steep ? 3.0f : 0.0f, 0.0f, 3.0f);
        set ("Frequency " + n, (float) bandFreq (b), 10.0f, 24000.0f);
        set ("Gain " + n, (float) std::pow (10.0, bandGainDb (b) / 20.0), 0.015850f, 63.095749f);
        set ("Quality factor " + n, 1.0f, 0.0f, 100.0f);
    }
}

/** 20 s of stereo white noise at -11 dB RMS, the same for every plugin and pass. */
const juce::AudioBuffer<float>& noise()
{
    static const juce::AudioBuffer<float> buffer = []
    {
        juce::AudioBuffer<float> b (2, (int) (kSeconds * kRate));
        std::mt19937 rng (21);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, dist (rng));
        return b;
    }();
    return buffer;
}

double threadSeconds()
{
    timespec ts{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1e-9 * (double) ts.tv_nsec;
}

struct Pass
{
    double seconds = 0.0;
    double worstBlock = 0.0;
};

/** Renders `seconds` of the noise through the plugin, timing each processBlock call on this thread's CPU clock.
    The optional automation runs before each block, outside the timing, the way a host hands it over. */
template <typename Automation>
Pass render (Hosted& hosted, double seconds, int& blockCounter, Automation&& automation)
{
    const auto& input = noise();
    juce::AudioBuffer<float> io (std::max (2, hosted.plugin->getTotalNumInputChannels()), kBlock);
    juce::MidiBuffer midi;
    Pass pass;
    const int blocks = (int) (seconds * kRate) / kBlock;
    for (int k = 0; k < blocks; ++k)
    {
        const int start = (k * kBlock) % (input.getNumSamples() - kBlock + 1);
        io.clear();
        for (int ch = 0; ch < 2; ++ch)
            io.copyFrom (ch, 0, input, ch, start, kBlock);
        automation (blockCounter++);
        const double t0 = threadSeconds();
        hosted.plugin->processBlock (io, midi);
        const double dt = threadSeconds() - t0;
        pass.seconds += dt;
        pass.worstBlock = std::max (pass.worstBlock, dt);
    }
    return pass;
}

/** The CPU time an empty timed region reads (the two clock reads around processBlock cost a system call each, part
    of which falls inside the region), per block: the median of many back-to-back reads. */
double clockOverheadPerBlock()
{
    std::vector<double> samples (20001);
    for (auto& dt : samples)
    {
        const double t0 = threadSeconds();
        dt = threadSeconds() - t0;
    }
    std::nth_element (samples.begin(), samples.begin() + (long) samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

Pass median (std::vector<Pass> passes)
{
    std::sort (passes.begin(), passes.end(), [] (const Pass& a, const Pass& b) { return a.seconds < b.seconds; });
    return passes[passes.size() / 2];
}

void prepareStereo (Hosted& hosted)
{
    // A plain stereo insert: the side-chain input, where there is one, stays switched off.
    auto layout = hosted.plugin->getBusesLayout();
    for (int i = 1; i < layout.inputBuses.size(); ++i)
        layout.inputBuses.getReference (i) = juce::AudioChannelSet::disabled();
    hosted.plugin->setBusesLayout (layout);
    hosted.plugin->prepareToPlay (kRate, kBlock);
}

void BM_Host (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const auto setting = static_cast<Setting> (state.range (0));
    const auto recipe = recipeFor (setting);
    const auto pump = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); };

    for (auto _ : state)
    {
        try
        {
            OrvaneSetup setup (recipe);
            auto orvane = instantiate (std::make_unique<juce::VST3PluginFormat>(), ORVANE_VST3_PATH);
            setup.applyTo (orvane);
            prepareStereo (orvane);
            pump();

            Hosted peer;
            if (recipe.hasPeer)
            {
                peer = instantiate (std::make_unique<juce::LV2PluginFormat>(), kPeerUri);
                // JUCE's LV2 host builds a new instance in prepareToPlay, so the bands are set after it.
                prepareStereo (peer);
                setUpPeer (peer, recipe.steep);
            }

            int orvaneBlock = 0, peerBlock = 0;
            const auto orvaneAutomation = [&] (int k)
            {
                if (setup.automates())
                    setup.automate (orvane, k);
            };
            const auto none = [] (int) {};
            render (orvane, kWarmUpSeconds, orvaneBlock, orvaneAutomation);
            pump();
            if (recipe.hasPeer)
                render (peer, kWarmUpSeconds, peerBlock, none);

            std::vector<Pass> ours, theirs;
            for (int p = 0; p < kPasses; ++p)
            {
                ours.push_back (render (orvane, kSeconds, orvaneBlock, orvaneAutomation));
                if (recipe.hasPeer)
                    theirs.push_back (render (peer, kSeconds, peerBlock, none));
            }

            const auto frames = (double) ((int) (kSeconds * kRate) / kBlock * kBlock);
            const auto mine = median (ours);
            state.SetIterationTime (mine.seconds);
            state.counters["ns_frame"] = 1e9 * mine.seconds / frames;
            state.counters["worst_us"] = 1e6 * mine.worstBlock;
            state.counters["clock_ns_frame"] = 1e9 * clockOverheadPerBlock() / kBlock;
            if (recipe.hasPeer)
            {
                const auto peerPass = median (theirs);
                state.counters["peer_ns_frame"] = 1e9 * peerPass.seconds / frames;
                state.counters["ratio"] = mine.seconds / peerPass.seconds;
            }
        }
        catch (const std::exception& e)
        {
            state.SkipWithError (e.what());
            return;
        }
    }
}

const char* settingName (Setting s)
{
    switch (s)
    {
    case defaults: return "defaults";
    case staticPeaks: return "8 static peaks 12 dB/oct";
    case steepStaticPeaks: return "8 static peaks 96 dB/oct";
    case dynamicPeaks: return "8 dynamic peaks";
    case dynamicPeaksHQ: return "8 dynamic peaks HQ";
    case steepDynamicPeaksHQ: return "8 dynamic peaks 96 dB/oct HQ";
    case steepDynamicPeaks: return "8 dynamic peaks 96 dB/oct";
    case steepPeaksGliding: return "8 static peaks 96 dB/oct gliding";
    case worstPeaksHQGliding: return "worst: 8 dynamic peaks 96 dB/oct HQ, freq gain Q gliding";
    case worstMixedHQGliding: return "worst: 8 dynamic mixed types 96 dB/oct HQ, freq gain Q gliding";
    case worstMixedHQGlidingParallel: return "worst: the same in the parallel structure";
    }
    return "";
}

[[maybe_unused]] const bool registered = []
{
    for (int s = defaults; s <= worstMixedHQGlidingParallel; ++s)
        benchmark::RegisterBenchmark ((std::string ("BM_Host/") + settingName ((Setting) s)).c_str(), BM_Host)
            ->Arg (s)
            ->Iterations (1)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond);
    return true;
}();
} // namespace

#endif
