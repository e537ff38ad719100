// The editor's cost, on a real processor and a real window (run under a display, e.g. xvfb-run -a):
// - open to first painted frame: constructing the editor, putting it on screen and painting the window once,
//   then the first display frame (frame callback plus the repaint it asks for);
// - message-thread load with the editor showing while an audio thread plays eight dynamic bands in real time,
//   in percent of one core, next to the whole process's load;
// - the same with the editor closed: no display or analyzer work may remain (threads counted as well);
// - resident memory after 20 open/close cycles against after the first.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <thread>

#include <sys/resource.h>

#include "DynamicBandsSetup.h"
#include "PluginEditor.h"
#include "../tests/gui/XErrorGuard.h"

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

/** Whether windows can open; marks the benchmark skipped when they cannot. */
bool hasDisplay (benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty() ||
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("needs a display (xvfb-run -a)");
        return false;
    }
    orvane_test::ignoreXErrors();
    return true;
}

void runMessages (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1e-9 * static_cast<double> (t.tv_nsec);
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1e-9 * static_cast<double> (t.tv_nsec);
}

long residentKiB()
{
    juce::File statm ("/proc/self/statm");
    const auto fields = juce::StringArray::fromTokens (statm.loadFileAsString(), " ", "");
    return fields.size() > 1 ? fields[1].getLargeIntValue() * (sysconf (_SC_PAGESIZE) / 1024) : 0;
}

int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

/** A processor with eight active dynamic bands that move their gain on pink-ish noise, and an audio thread
    that plays it block by block at the real-time pace. */
struct PlayingProcessor
{
    PlayingProcessor() { orvane_bench::setUpEightDynamicBands (processor, kSampleRate, kBlockSize); }

    ~PlayingProcessor() { stop(); }

    void start()
    {
        running = true;
        audio = std::thread ([this] { play(); });
    }

    void stop()
    {
        running = false;
        if (audio.joinable())
            audio.join();
    }

    void play()
    {
        juce::AudioBuffer<float> block (4, kBlockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        const auto period = static_cast<double> (kBlockSize) / kSampleRate * 1000.0;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (running)
        {
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < kBlockSize; ++i)
                    block.setSample (c, i, 0.25f * (random.nextFloat() - 0.5f));
            const auto before = threadCpuSeconds();
            processor.processBlock (block, midi);
            audioCpu += threadCpuSeconds() - before;
            next += period;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                std::this_thread::sleep_for (std::chrono::microseconds (static_cast<long> (wait * 1000.0)));
        }
    }

    PluginProcessor processor;
    std::thread audio;
    std::atomic<bool> running{false};
    std::atomic<double> audioCpu{0.0};
};

/** Puts an editor on screen at the design size. */
void show (PluginEditor& editor)
{
    editor.setTopLeftPosition (20, 20);
    editor.addToDesktop (0);
    editor.setVisible (true);
}

void BM_EditorOpenToFirstFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    if (!hasDisplay (state))
        return;
    PluginProcessor processor;
    double firstPaintMs = 0.0, firstFrameMs = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto editor = std::make_unique<PluginEditor> (processor, [] { return juce::String(); });
        show (*editor);
        editor->getPeer()->performAnyPendingRepaintsNow();
        const auto painted = juce::Time::getMillisecondCounterHiRes();
        // The first display frame arrives with the next screen refresh; it then asks for a repaint.
        while (editor->getMainPanel().getDisplayFrameCount() == 0)
            runMessages (1);
        editor->getPeer()->performAnyPendingRepaintsNow();
        const auto framed = juce::Time::getMillisecondCounterHiRes();
        state.SetIterationTime ((framed - start) * 0.001);
        firstPaintMs += painted - start;
        firstFrameMs += framed - start;

        editor->removeFromDesktop();
        editor.reset();
        runMessages (20);
    }
    state.counters["first_paint_ms"] = firstPaintMs / static_cast<double> (state.iterations());
    state.counters["first_frame_ms"] = firstFrameMs / static_cast<double> (state.iterations());
}
BENCHMARK (BM_EditorOpenToFirstFrame)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);

/** CPU of the message thread, of the whole process and of the audio thread over `seconds` of message loop. */
void measureLoad (benchmark::State& state, PlayingProcessor& playing, double seconds, const juce::String& prefix = {})
{
    const auto audioBefore = playing.audioCpu.load();
    const auto messageBefore = threadCpuSeconds();
    const auto processBefore = processCpuSeconds();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    runMessages (static_cast<int> (seconds * 1000.0));
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) * 0.001;
    const auto message = threadCpuSeconds() - messageBefore;
    const auto audio = playing.audioCpu.load() - audioBefore;
    const auto process = processCpuSeconds() - processBefore;
    state.counters[(prefix + "message_thread_pct").toStdString()] = 100.0 * message / wall;
    state.counters[(prefix + "audio_thread_pct").toStdString()] = 100.0 * audio / wall;
    state.counters[(prefix + "rest_of_process_pct").toStdString()] = 100.0 * (process - message - audio) / wall;
    state.SetIterationTime (wall);
}

void BM_EditorShowingWhilePlaying (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    if (!hasDisplay (state))
        return;
    PlayingProcessor playing;
    auto editor = std::make_unique<PluginEditor> (playing.processor, [] { return juce::String(); });
    show (*editor);
    playing.start();
    runMessages (500);
    for (auto _ : state)
    {
        const auto frames = editor->getMainPanel().getDisplayFrameCount();
        measureLoad (state, playing, 3.0);
        state.counters["display_frames_per_s"] =
            static_cast<double> (editor->getMainPanel().getDisplayFrameCount() - frames) / 3.0;
    }
    state.counters["threads"] = threadCount();
    playing.stop();
    editor->removeFromDesktop();
}
BENCHMARK (BM_EditorShowingWhilePlaying)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

void BM_EditorClosedWhilePlaying (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    if (!hasDisplay (state))
        return;
    PlayingProcessor playing;
    playing.start();
    runMessages (500);
    const int threadsWithoutEditor = threadCount();
    // What the processor costs before any editor opened, for comparison.
    measureLoad (state, playing, 3.0, "never_opened_");
    {
        auto editor = std::make_unique<PluginEditor> (playing.processor, [] { return juce::String(); });
        show (*editor);
        runMessages (500);
        editor->removeFromDesktop();
    }
    runMessages (200);
    for (auto _ : state)
        measureLoad (state, playing, 3.0);
    state.counters["threads_left_by_editor"] = threadCount() - threadsWithoutEditor;
    state.counters["analyzers_running"] = (playing.processor.controller.prePostAnalyzer.isThreadRunning() ? 1 : 0) +
                                          (playing.processor.controller.conflictAnalyzer.isThreadRunning() ? 1 : 0);
    playing.stop();
}
BENCHMARK (BM_EditorClosedWhilePlaying)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

void BM_EditorMemoryOverOpenCloseCycles (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    if (!hasDisplay (state))
        return;
    PluginProcessor processor;
    const auto cycle = [&processor]
    {
        auto editor = std::make_unique<PluginEditor> (processor, [] { return juce::String(); });
        show (*editor);
        runMessages (100);
        editor->removeFromDesktop();
        editor.reset();
        runMessages (50);
    };
    for (auto _ : state)
    {
        cycle();
        const auto afterFirst = residentKiB();
        for (int i = 0; i < 20; ++i)
            cycle();
        state.counters["rss_after_first_kib"] = static_cast<double> (afterFirst);
        state.counters["rss_growth_kib"] = static_cast<double> (residentKiB() - afterFirst);
    }
}
BENCHMARK (BM_EditorMemoryOverOpenCloseCycles)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
