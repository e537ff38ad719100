#include "ThreadedTest.h"
#include "panel/FFTPanel.h"
#include "panel/PanelTestSupport.h"
#include "panel/SinglePanel.h"

#include <atomic>
#include <thread>

using namespace orvane_test;

// The display's worker-side steps run while the audio thread processes, a host thread automates band parameters
// and the message thread edits and paints, as in a session with the editor open. Run under ThreadSanitizer
// (ORVANE_TSAN) this shows the data the worker shares with the others is exchanged safely; in the other builds
// it checks that the panels end in the state the last writes describe.
ORVANE_THREADED_TEST (DisplayThreading, WorkerStepsRunAgainstAudioAutomationAndEditsAndEndConsistent)
{
    ProcessorUIFixture f;
    DisplayFilters filters;
    f.processor.setPlayConfigDetails (4, 2, 48000.0, 256);
    f.processor.prepareToPlay (48000.0, 256);
    f.processor.controller.isEditorOn = true;

    std::vector<std::unique_ptr<kwpanel::SinglePanel>> bands;
    for (size_t b = 0; b < 8; ++b)
    {
        f.set (kwp::appendSuffix ("active", b), 1.0f);
        bands.push_back (std::make_unique<kwpanel::SinglePanel> (b, f.processor.parameters, f.processor.parametersNA,
                                                                 f.ui, filters.base[b], filters.target[b],
                                                                 filters.main[b]));
        bands.back()->setBounds (0, 0, 860, 440);
        bands.back()->maximumDB = 12.0f;
    }
    kwpanel::FFTPanel fft (f.processor.controller.prePostAnalyzer, f.ui);
    fft.setBounds (0, 0, 860, 440);
    fft.setVisible (true);

    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<double> buffer (4, 256);
            juce::MidiBuffer midi;
            juce::Random random (1);
            while (!stop.load())
            {
                for (int ch = 0; ch < 4; ++ch)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample (ch, i, random.nextDouble() * 0.5 - 0.25);
                f.processor.processBlock (buffer, midi);
            }
        });
    std::thread host (
        [&]
        {
            for (int n = 0; !stop.load(); ++n)
            {
                const auto b = static_cast<size_t> (n % 8);
                f.set (kwp::appendSuffix ("gain", b), (float)(n % 25) - 12.0f);
                f.set (kwp::appendSuffix ("freq", b), 50.0f + (float)(n % 97) * 150.0f);
                f.set (kwp::appendSuffix ("f_type", b), (float)(n % 3));
                f.set (kwp::appendSuffix ("dynamic_on", b), (float)(n % 2));
                f.set (kwp::appendSuffix ("lr_type", b), (float)(n % 5));
                f.set (kwp::appendSuffix ("bypass", b), (float)(n % 7 == 0));
                f.set (kwp::appendSuffix ("solo", b), (float)(n % 11 == 0));
                juce::Thread::sleep (1);
            }
        });
    std::thread worker (
        [&]
        {
            auto& engine = f.processor.controller;
            double readBack = 0.0;
            while (!stop.load())
            {
                // What the sum and solo layers read of the engine while the audio thread runs.
                readBack += engine.soloFilter.getQ();
                for (size_t b = 0; b < 8; ++b)
                    readBack += engine.idealFilters[b].getGain() + engine.idealFilters[b].getQ() +
                                (double)engine.idealFilters[b].getFilterType() + engine.lrTypes[b].load() +
                                (engine.isBypass[b].load() ? 1.0 : 0.0);
                fft.updateSpectra (1.0f);
                for (auto& band : bands)
                    if (band->isActive.load())
                        band->run (1.25f);
                juce::Thread::sleep (2);
            }
            EXPECT_TRUE (std::isfinite (readBack));
        });

    for (int frame = 0; frame < 60; ++frame)
    {
        f.ui.isHardwareRenderer = frame % 2 == 0;
        f.set ("selected_band_idx", (float)(frame % 8));
        f.set ("Q03", 0.3f + 0.1f * (float)(frame % 10));
        f.set ("slope05", (float)(frame % 6));
        f.set ("threshold06", -(float)frame * 0.5f);
        for (auto& band : bands)
            paintComponent (*band);
        paintComponent (fft);
        runMessages (5);
    }
    stop = true;
    worker.join();
    host.join();
    audio.join();

    // The last writes decide what the worker shows next.
    f.set ("f_type02", 0.0f);
    f.set ("gain02", 6.0f);
    f.set ("freq02", 1000.0f);
    f.set ("Q02", 0.707f);
    f.set ("slope02", 0.0f);
    bands[2]->run (1.0f);
    EXPECT_NEAR (bands[2]->getButtonPos().x, 514.597f, 0.01f);
    EXPECT_NEAR (bands[2]->getButtonPos().y, 117.144f, 0.01f);
    EXPECT_NEAR (filters.main[2].getDBs()[478], 6.0, 0.05) << "the drawn response follows";
    f.processor.releaseResources();
}
