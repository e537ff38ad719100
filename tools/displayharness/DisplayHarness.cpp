// A window with the response display and its dB scale on a real processor that plays a synthetic programme (a
// pulsing bass line and noise, with a side-chain of its own), driven by the window's display-frame callback as
// the editor drives it, so the display can be watched and screenshotted on a virtual display.
//
//   orvane_display_harness [--seconds S] [--software] [--snapshot file.png]
//
// --seconds: quit after S seconds (default: run until the window is closed); --software: the software renderer
// branch (the worker strokes outlines); --snapshot: before quitting, save the window's picture as PNG.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

#include "PluginProcessor.h"
#include "gui/EmbeddedFonts.h"
#include "gui/XErrorGuard.h"
#include "gui/UIBase.h"
#include "panel/CurvePanel.h"
#include "panel/ScalePanel.h"
#include "parameters/SharedTables.h"

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr float kFontSize = 14.287762f; // the main panel's at its design size

void setPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    if (auto* p = tree.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** Plays blocks through the processor at real-time pace on a thread of its own, as a host's audio thread. */
class AudioFeed final
{
public:
    explicit AudioFeed (PluginProcessor& p) : processor (p), thread ([this] { run(); }) {}
    ~AudioFeed()
    {
        stop = true;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (4, kBlock);
        juce::MidiBuffer midi;
        juce::Random random (3);
        double phase = 0.0, sidePhase = 0.0;
        long sample = 0;
        auto next = std::chrono::steady_clock::now();
        while (!stop.load())
        {
            for (int i = 0; i < kBlock; ++i, ++sample)
            {
                // A bass note every half second with a decaying envelope, over noise; the side-chain pulses in
                // between, as a vocal would over the music.
                const auto t = (double)(sample % 24000) / kRate;
                const auto bass = 0.5 * std::exp (-6.0 * t) * std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * 70.0 / kRate;
                const auto noise = 0.08 * (random.nextFloat() * 2.0f - 1.0f);
                const auto st = (double)((sample + 12000) % 24000) / kRate;
                const auto side = 0.3 * std::exp (-4.0 * st) * std::sin (sidePhase);
                sidePhase += juce::MathConstants<double>::twoPi * 900.0 / kRate;
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, (float)(bass + noise));
                for (int ch = 2; ch < 4; ++ch)
                    buffer.setSample (ch, i, (float)(side + 0.3 * noise));
            }
            processor.processBlock (buffer, midi);
            next += std::chrono::microseconds ((long)(1.0e6 * kBlock / kRate));
            std::this_thread::sleep_until (next);
        }
    }

    PluginProcessor& processor;
    std::atomic<bool> stop{false};
    std::thread thread;
};

/** The display at its design size with the scale strip beside it, over the editor's background colour. */
class HarnessWindow final : public juce::Component
{
public:
    HarnessWindow (PluginProcessor& p, kwgui::UIBase& ui) : uiBase (ui), curvePanel (p, ui), scalePanel (p, ui)
    {
        // Where the main panel puts them, relative to the display's corner.
        addAndMakeVisible (curvePanel);
        addAndMakeVisible (scalePanel);
        curvePanel.setBounds (10, 10, 860, 440);
        scalePanel.setBounds (10 + 864, 14, 57, 431);
        setSize (10 + 864 + 57 + 10, 460);
        vblank = std::make_unique<juce::VBlankAttachment> (
            this, [this] { curvePanel.repaintCallBack (juce::Time::getMillisecondCounterHiRes() * 0.001); });
    }

    void paint (juce::Graphics& g) override { g.fillAll (uiBase.colours[1].darker (0.4f)); }

private:
    kwgui::UIBase& uiBase;
    kwpanel::CurvePanel curvePanel;
    kwpanel::ScalePanel scalePanel;
    std::unique_ptr<juce::VBlankAttachment> vblank;
};

void setUpBands (PluginProcessor& p)
{
    auto& host = p.parameters;
    auto& na = p.parametersNA;
    const struct
    {
        int type;
        float freq, gain, q;
        bool dynamic;
        int lr;
    } bands[] = {
        {5, 30.0f, 0.0f, 0.707f, false, 0},  // high pass
        {1, 120.0f, -4.0f, 0.707f, true, 0}, // low shelf, ducked by the bass
        {0, 450.0f, -3.0f, 1.4f, false, 3},  // mid peak
        {0, 1000.0f, 5.0f, 0.9f, true, 0},   // peak, ducked by the side-chain
        {0, 3200.0f, -6.0f, 2.5f, true, 1},  // left channel peak
        {2, 9000.0f, 3.0f, 0.707f, false, 2} // right channel high shelf
    };
    for (size_t b = 0; b < std::size (bands); ++b)
    {
        const auto id = [b] (const char* stem) { return juce::String (kwp::appendSuffix (stem, b)); };
        const auto& s = bands[b];
        setPlain (na, id ("active"), 1.0f);
        setPlain (host, id ("bypass"), 0.0f);
        setPlain (host, id ("f_type"), (float)s.type);
        setPlain (host, id ("freq"), s.freq);
        setPlain (host, id ("gain"), s.gain);
        setPlain (host, id ("Q"), s.q);
        setPlain (host, id ("lr_type"), (float)s.lr);
        setPlain (host, id ("dynamic_on"), s.dynamic ? 1.0f : 0.0f);
        if (s.dynamic)
        {
            setPlain (host, id ("threshold"), -30.0f);
            setPlain (host, id ("target_gain"), s.gain - 8.0f);
        }
    }
    setPlain (na, "selected_band_idx", 3.0f);
    setPlain (na, "fft_side_on", 1.0f);
    setPlain (host, "side_chain", 1.0f);
}
} // namespace

int main (int argc, char* argv[])
{
    double seconds = -1.0;
    bool software = false;
    juce::String snapshot;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--seconds" && i + 1 < argc)
            seconds = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--software")
            software = true;
        else if (arg == "--snapshot" && i + 1 < argc)
            snapshot = argv[++i];
        else
        {
            std::cerr << "usage: orvane_display_harness [--seconds S] [--software] [--snapshot file.png]\n";
            return 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    orvane_test::ignoreXErrors();
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (kwgui::getNunitoTypeface());

    PluginProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (!processor.setBusesLayout (layout))
        return 1;
    processor.setRateAndBufferSizeDetails (kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);
    setUpBands (processor);

    kwgui::UIBase ui{processor.state, [] { return juce::String(); }};
    ui.fontSize = kFontSize;
    ui.isHardwareRenderer = !software;
    // The analyzers are fed while an editor is open.
    processor.controller.isEditorOn = true;

    {
        AudioFeed feed (processor);
        auto window = std::make_unique<HarnessWindow> (processor, ui);
        window->setName ("Orvane display");
        window->setTopLeftPosition (40, 40);
        window->addToDesktop (0);
        window->setVisible (true);

        auto* mm = juce::MessageManager::getInstance();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        while (window->isOnDesktop() &&
               (seconds < 0.0 || juce::Time::getMillisecondCounterHiRes() - start < seconds * 1000.0))
            mm->runDispatchLoopUntil (50);

        if (snapshot.isNotEmpty())
        {
            juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (snapshot));
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat png;
            if (!out.openedOk() ||
                !png.writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), out))
                return 1;
        }
        processor.controller.isEditorOn = false;
    }
    processor.releaseResources();
    return 0;
}
