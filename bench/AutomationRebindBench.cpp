// The audio thread's slowest blocks under full host automation, with the editor open, while the message thread
// adds and removes parameter listeners the way the editor does: a handle hover rebinds the hovered band's three
// wheel sliders (three slider attachments rebuilt) and a band switch rebinds the control strip. JUCE takes a
// parameter's listener lock both to add or remove a listener and to call the listeners, which its VST3 and LV2
// wrappers do inside the audio callback for host automation; a rebind that holds the lock can stall a block.
//
// Each block writes every continuous host parameter (every band's and the global ones) inside the block's callback,
// as those wrappers deliver automation, then processes the block; blocks come at the real-time pace. Reported per
// case, in microseconds of one block (automation plus processing): the longest, the 99.9th percentile and the
// median. "Rebinding" sweeps a hover over the bands every 5 ms and switches the selected band every 50 ms;
// "Idle" leaves the open editor alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "DynamicBandsSetup.h"
#include "PluginEditor.h"
#include "gui/SliderAttachment.h"
#include "parameters/NAParameters.h"

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr double kSeconds = 8.0;
constexpr int kHoverPeriodMs = 5;
constexpr int kSwitchEveryHovers = 10;

/** Plays blocks at the real-time pace, each preceded by a write of every automated parameter, and keeps each
    block's duration. */
struct AutomatedPlayback
{
    explicit AutomatedPlayback (PluginProcessor& p) : processor (p)
    {
        for (auto* raw : processor.getParameters())
            if (dynamic_cast<juce::AudioParameterFloat*> (raw) != nullptr)
            {
                automated.push_back (raw);
                origins.push_back (raw->getValue());
            }
        durationsUs.reserve (static_cast<size_t> (kSeconds * kSampleRate / kBlockSize) + 64);
    }

    void start() { audio = std::thread ([this] { play(); }); }
    void stop()
    {
        running = false;
        audio.join();
    }

    void play()
    {
        juce::AudioBuffer<float> block (4, kBlockSize);
        juce::MidiBuffer midi;
        juce::Random random (11);
        const auto period = 1000.0 * kBlockSize / kSampleRate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        for (int n = 0; running.load(); ++n)
        {
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < kBlockSize; ++i)
                    block.setSample (c, i, 0.25f * (random.nextFloat() - 0.5f));
            const auto start = juce::Time::getMillisecondCounterHiRes();
            // A slow sweep of every lane around its starting value, as a host plays recorded automation.
            const auto offset = 0.02f * static_cast<float> (n % 16) / 16.0f;
            for (size_t k = 0; k < automated.size(); ++k)
            {
                automated[k]->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, origins[k] + offset));
            }
            processor.processBlock (block, midi);
            const auto end = juce::Time::getMillisecondCounterHiRes();
            if (durationsUs.size() < durationsUs.capacity())
                durationsUs.push_back ((end - start) * 1000.0);
            next += period;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                std::this_thread::sleep_for (std::chrono::microseconds (static_cast<long> (wait * 1000.0)));
        }
    }

    void report (benchmark::State& state)
    {
        auto sorted = durationsUs;
        std::sort (sorted.begin(), sorted.end());
        if (sorted.empty())
            return;
        const auto at = [&sorted] (double q)
        { return sorted[static_cast<size_t> (q * static_cast<double> (sorted.size() - 1))]; };
        state.counters["blocks"] = static_cast<double> (sorted.size());
        state.counters["automated_lanes"] = static_cast<double> (automated.size());
        state.counters["max_block_us"] = sorted.back();
        state.counters["p999_block_us"] = at (0.999);
        state.counters["p99_block_us"] = at (0.99);
        state.counters["median_block_us"] = at (0.5);
    }

    PluginProcessor& processor;
    std::vector<juce::AudioProcessorParameter*> automated;
    std::vector<float> origins;
    std::vector<double> durationsUs;
    std::atomic<bool> running{true};
    std::thread audio;
};

void run (benchmark::State& state, bool rebinding)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PluginProcessor processor;
    orvane_bench::setUpEightDynamicBands (processor, kSampleRate, kBlockSize);
    auto editor = std::make_unique<PluginEditor> (processor, [] { return juce::String(); });
    editor->setBounds (0, 0, 1000, 700);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    // The hover's rebinding: the wheel sliders' attachments to the hovered band's three Q parameters.
    std::array<juce::Slider, 3> wheelSliders;
    std::array<std::unique_ptr<kwgui::SliderAttachment>, 3> wheelAttachments;
    constexpr std::array<const char*, 3> wheelStems{"Q", "target_Q", "side_Q"};
    auto* selected = processor.parametersNA.getParameter (kwstate::selectedBandIdx::ID);

    for (auto _ : state)
    {
        AutomatedPlayback playback (processor);
        const auto began = juce::Time::getMillisecondCounterHiRes();
        playback.start();
        int hovers = 0;
        while (juce::Time::getMillisecondCounterHiRes() - began < kSeconds * 1000.0)
        {
            if (rebinding)
            {
                const auto band = static_cast<size_t> (hovers % 8);
                for (size_t k = 0; k < wheelSliders.size(); ++k)
                {
                    wheelAttachments[k].reset();
                    const auto id = juce::String (wheelStems[k]) + "0" + juce::String (band);
                    wheelAttachments[k] =
                        std::make_unique<kwgui::SliderAttachment> (processor.parameters, id, wheelSliders[k]);
                }
                if (++hovers % kSwitchEveryHovers == 0)
                {
                    const auto next = static_cast<float> ((hovers / kSwitchEveryHovers) % 8);
                    selected->setValueNotifyingHost (selected->convertTo0to1 (next));
                }
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (kHoverPeriodMs);
        }
        playback.stop();
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - began) * 0.001);
        state.counters["hovers"] = hovers;
        playback.report (state);
    }
    for (auto& a : wheelAttachments)
        a.reset();
    editor.reset();
    processor.releaseResources();
}

void BM_AutomationWithEditorIdle (benchmark::State& state)
{
    run (state, false);
}
BENCHMARK (BM_AutomationWithEditorIdle)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

void BM_AutomationWhileEditorRebinds (benchmark::State& state)
{
    run (state, true);
}
BENCHMARK (BM_AutomationWhileEditorRebinds)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
