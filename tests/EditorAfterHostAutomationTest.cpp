// An editor opened after a host switched a band on by automation alone shows the band the engine plays: its handle
// is there and its curve has the gain the audio has.
#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "EditorTestSupport.h"
#include "panel/ButtonPanel.h"
#include "panel/CurvePanel.h"
#include "panel/FilterButtonPanel.h"
#include "panel/MainPanel.h"
#include "panel/SinglePanel.h"

#include <cmath>
#include <thread>

using namespace orvane_test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kEditorBlock = 512;
constexpr float kProbeLevel = 0.01f;

/** The gain at 1 kHz in dB after enough blocks of a sine for every glide to end. */
double gainAtOneKilohertzDb (PluginProcessor& p, long& sample)
{
    juce::AudioBuffer<float> buffer (4, kEditorBlock);
    juce::MidiBuffer midi;
    double sum = 0.0;
    for (int b = 0; b < 40; ++b)
    {
        buffer.clear();
        for (int i = 0; i < kEditorBlock; ++i, ++sample)
        {
            const auto x = kProbeLevel * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) sample / kRate);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        p.processBlock (buffer, midi);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kEditorBlock; ++i)
            sum += (double) buffer.getSample (ch, i) * (double) buffer.getSample (ch, i);
    return 20.0 * std::log10 (std::sqrt (sum / (2.0 * kEditorBlock)) / (kProbeLevel / std::sqrt (2.0)));
}
} // namespace

ORVANE_THREADED_TEST (EditorAfterHostAutomationOnScreen, TheBandsHandleAndCurveMatchTheAudio)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    EditorFixture fixture;
    auto& p = fixture.processor;
    prepareStereoWithSideChain (p, kRate, kEditorBlock);
    long sample = 0;

    // The host's automation, delivered on its audio thread while no editor exists.
    std::thread host ([&p] {
        setPlain (p.parameters, "bypass03", 0.0f);
        setPlain (p.parameters, "gain03", 12.0f);
        setPlain (p.parameters, "freq03", 1000.0f);
    });
    host.join();
    const auto audioDb = gainAtOneKilohertzDb (p, sample);
    EXPECT_NEAR (audioDb, 12.0, 0.1);

    auto& editor = fixture.open();
    editor.setTopLeftPosition (40, 40);
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto& curves = editor.getMainPanel().getCurvePanel();
    auto& handle = curves.getButtonPanel().filterButtonPanels[3]->mainDragger;
    auto& curve = curves.getSinglePanel (3);
    EXPECT_TRUE (runMessagesUntil ([&] { return handle.isVisible() && curve.isVisible() && ! curve.getShownCurve().isEmpty(); },
                                   20000))
        << "band 3's handle and curve are shown";
    EXPECT_TRUE (curve.isActive.load());
    EXPECT_NEAR (curves.getMainFilters()[3].getFreq(), 1000.0, 1e-3);
    EXPECT_NEAR (curves.getMainFilters()[3].getGain(), audioDb, 0.1) << "the curve's gain is the audio's";

    // And the other way: the host switches the bypass on; the band stays in use (its handle shown) and is silent.
    host = std::thread ([&p] { setPlain (p.parameters, "bypass03", 1.0f); });
    host.join();
    EXPECT_NEAR (gainAtOneKilohertzDb (p, sample), 0.0, 0.1);
    EXPECT_TRUE (runMessagesUntil ([&] { return curve.isBypassed.load(); }, 20000));
    EXPECT_TRUE (handle.isVisible());
    editor.removeFromDesktop();
    fixture.close();
}
