/*
 * Checks two layers drawn from analyzer results: the filled spectra and the collision gradient.
 * The spectrum tests write levels straight into the analyzer's result arrays, raise its ready
 * flags, call updateSpectra and then look at single pixels, for both renderers. The gradient tests
 * give ConflictGradient an array of group values and check its stops, the spans it reports as
 * visible and the pixels they cover. One further test runs the real analyzer thread to follow how
 * the panel shows itself and takes over new values.
 */
#include "ThreadedTest.h"
#include "panel/ConflictGradient.h"
#include "panel/ConflictPanel.h"
#include "panel/FFTPanel.h"
#include "panel/PanelTestSupport.h"
#include "dsp/analyzer/AnalyzerTestWait.h"

using namespace orvane_test;

namespace
{
/** The spectrum layer on the real processor's analyzer, fed by hand instead of by audio. */
struct Spectra : ProcessorUIFixture
{
    explicit Spectra (bool hardware)
    {
        // The fft member is already built when this body runs, so the renderer flag is set after
        // the panel exists but before its first update.
        ui.isHardwareRenderer = hardware;
        fft.setBounds (0, 0, 860, 440);
    }

    /** Publishes a constant level (dB) for stream i (0 pre, 1 post, 2 side), as an analyzer pass would. */
    void publish (size_t i, float dB)
    {
        // The levels are written before the flags, so whoever sees a flag raised finds complete
        // values. Both flags are raised, the stream's own and the shared one for the paths.
        auto& a = processor.controller.prePostAnalyzer;
        a.fftAnalyzer.resultDBs[i].fill (dB);
        a.fftAnalyzer.isResultReady[i] = true;
        a.isPathReady = true;
    }

    kwpanel::FFTPanel fft{processor.controller.prePostAnalyzer, ui};
};

class SpectrumRenderers : public ::testing::TestWithParam<bool>
{
};
} // namespace

TEST_P (SpectrumRenderers, SideSpectrumFillsBelowItsLevelInItsOwnColour)
{
    Spectra s (GetParam());
    s.set ("fft_side_on", 1.0f);
    // With this floor -60 dB lie at 440 * 60 / 120 = 220. The rows tested start at 221 and stop at
    // 218 on the other side, which leaves out the blended edge.
    s.fft.minimumDB = -120.0f;
    s.ui.colours[6] = juce::Colours::blue; // the interface's side colour plays no part
    s.set ("fft_pre_on", 0.0f);
    s.set ("fft_post_on", 0.0f);
    s.publish (2, -60.0f);
    s.fft.updateSpectra (1.0f);

    const auto image = paintComponent (s.fft);
    savePng (image, juce::String ("spectrum-side-") + (GetParam() ? "hardware" : "software"));
    const auto side = juce::Colour (kwpanel::FFTPanel::kSideColour);
    for (const int y : {221, 300, 439})
    {
        const auto c = image.getPixelAt (430, y);
        EXPECT_EQ (c.getAlpha(), side.getAlpha()) << y;
        EXPECT_NEAR (c.getRed(), side.getRed(), 2) << y;
        EXPECT_NEAR (c.getGreen(), side.getGreen(), 2) << y;
        EXPECT_NEAR (c.getBlue(), side.getBlue(), 2) << y;
    }
    EXPECT_EQ (image.getPixelAt (430, 218).getAlpha(), 0) << "-60 dB of a -120 dB floor is half height";
}

TEST_P (SpectrumRenderers, PostSpectrumSwitchedOffLeavesNoPixels)
{
    // A new fixture for each pass, so the picture with post off cannot hold anything from the one
    // with post on.
    for (const bool postOn : {true, false})
    {
        Spectra s (GetParam());
        s.ui.colours[4] = juce::Colours::green; // pre
        s.ui.colours[5] = juce::Colours::red;   // post
        s.set ("fft_pre_on", 1.0f);
        s.set ("fft_post_on", postOn ? 1.0f : 0.0f);
        s.publish (0, -30.0f);
        s.publish (1, -60.0f);
        s.fft.updateSpectra (1.0f);

        const auto image = paintComponent (s.fft);
        savePng (image, juce::String ("spectrum-pre-post-") + (postOn ? "on-" : "off-") +
                            (GetParam() ? "hardware" : "software"));
        // Post (-60 dB of -72) covers the bottom sixth, over the louder pre spectrum.
        const auto red = countPixels (image, [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60; });
        // With post on, the area has about 73 rows of 860 px, far above 1000. The loose colour
        // limits leave out the green area.
        EXPECT_EQ (red > 1000, postOn);
        EXPECT_EQ (image.getPixelAt (430, 420) == juce::Colours::red, postOn);
        EXPECT_GT (countPixelsNear (image, juce::Colours::green), 1000) << "pre stays";
        // Row 366, where the post level lies: 440 * 60 / 72 = 366.7. With post on, the outline's
        // colour shows here; with post off, the row lies inside the pre area, which starts at
        // about 183, and is plain green.
        const auto outlineRow = (int)(440.0f * 60.0f / 72.0f);
        const auto outline = image.getPixelAt (430, outlineRow);
        EXPECT_EQ (outline != juce::Colours::green && outline != juce::Colours::red, postOn)
            << "the post outline goes with the post area";
    }
}

INSTANTIATE_TEST_SUITE_P (Renderers, SpectrumRenderers, ::testing::Values (true, false), rendererName);

TEST (ConflictPanel, ALoneCollisionGetsNoStopButItsNeighboursDo)
{
    // The array starts uninitialised, so each group needs a value; -1 marks one without a
    // collision.
    std::array<float, kwpanel::ConflictGradient::kConflictNum> shown;
    shown.fill (-1.0f);
    shown[30] = 0.5f;
    juce::ColourGradient gradient;
    kwpanel::ConflictGradient::fill (gradient, 0.0f, 860.0f, juce::Colours::red, shown);

    // Group k has its centre at (k + 0.5) / 62. Group 30 would be at 30.5 / 62, but the stops are
    // those of groups 29 and 31 and the two ends, so a lone collision stays invisible.
    const double expected[] = {0.0, 29.5 / 62.0, 31.5 / 62.0, 1.0};
    // Stops the test on a wrong count, as the loop reads stops 0 to 3.
    ASSERT_EQ (gradient.getNumColours(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (gradient.getColourPosition (i), expected[i], 1e-9);
        EXPECT_EQ (gradient.getColour (i).getAlpha(), 0) << "every stop lies on an empty group";
    }
}

ORVANE_THREADED_TEST (ConflictPanel, ShownAndWokenOnlyWhileCollisionIsOn)
{
    ProcessorUIFixture f;
    auto& analyzer = f.processor.controller.conflictAnalyzer;
    // Built after the fixture that owns the analyzer, and so destroyed before it.
    kwpanel::ConflictPanel panel (analyzer, f.ui);
    panel.setBounds (0, 0, 860, 440);
    EXPECT_TRUE (analyzer.isThreadRunning()) << "the layer runs the analyzer's thread for its whole life";
    ASSERT_TRUE (kwdsp::analyzer::test::waitFor (analyzer.isConflictReady)) << "its first pass runs at once";

    f.set ("conflict_on", 0.0f);
    panel.updateCollision();
    EXPECT_FALSE (panel.isVisible());

    f.set ("conflict_on", 1.0f);
    // Raised by hand, as a finished pass would do, so that this update has new values to take over
    // whatever the thread is doing.
    analyzer.isConflictReady = true;
    panel.updateCollision();
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FALSE (analyzer.isConflictReady.load()) << "new values taken into the gradient";
    // The gradient runs over the layer's full width, which shows that it was filled by the update.
    EXPECT_EQ (panel.getGradient().point2.x, 860.0f);
}

TEST (ConflictPanel, PaintsOnlyWhereTheGradientShowsAndTheSamePixelsAsAWholeFill)
{
    using kwpanel::ConflictGradient;
    // Groups not listed stay at -1, so a case names just its collisions.
    const auto shownWith = [] (std::initializer_list<std::pair<size_t, float>> groups)
    {
        std::array<float, ConflictGradient::kConflictNum> shown;
        shown.fill (-1.0f);
        for (const auto& [k, v] : groups)
            shown[k] = v;
        return shown;
    };
    const struct
    {
        const char* name;
        std::array<float, ConflictGradient::kConflictNum> shown;
        juce::Range<int> expectedX; // where the spans lie; empty for none
    } cases[] = {
        {"none", shownWith ({}), {}},
        {"a lone group (its stops lie on its empty neighbours)", shownWith ({{30, 0.5f}}), {}},
        // Groups 30 and 31: the visible stops lie between 29.5 / 62 and 32.5 / 62 of 860 px, 409.2 and 450.8.
        {"two groups", shownWith ({{30, 0.5f}, {31, 0.4f}}), {409, 451}},
        {"both ends", shownWith ({{0, 0.75f}, {61, 0.25f}}), {0, 860}},
        // 9.5 / 62 and 52.5 / 62 of 860 px: 131.8 and 728.2.
        {"two pairs apart", shownWith ({{10, 0.3f}, {11, 0.3f}, {50, 0.6f}, {51, 0.2f}}), {131, 729}},
    };
    for (const auto& c : cases)
    {
        juce::ColourGradient gradient;
        ConflictGradient::fill (gradient, 0.0f, 860.0f, juce::Colours::red, c.shown);
        const auto spans = ConflictGradient::visibleSpans (gradient, 860, 440);
        // Compares emptiness first, because a case without visible stops has no range to check.
        EXPECT_EQ (spans.getBounds().getHorizontalRange().isEmpty(), c.expectedX.isEmpty()) << c.name;
        if (!c.expectedX.isEmpty())
        {
            // The bounds are checked from outside only: the spans may not reach more than a pixel
            // past the range. Spans that are too small are caught by the pixel comparison below.
            EXPECT_GE (spans.getBounds().getX(), c.expectedX.getStart() - 1) << c.name;
            EXPECT_LE (spans.getBounds().getRight(), c.expectedX.getEnd() + 1) << c.name;
        }

        // Both images start cleared, so whatever the spans leave out stays transparent and must
        // match what the whole fill leaves there.
        juce::Image whole (juce::Image::ARGB, 860, 440, true), parts (juce::Image::ARGB, 860, 440, true);
        {
            juce::Graphics g (whole);
            g.setGradientFill (gradient);
            g.fillRect (0, 0, 860, 440);
        }
        {
            juce::Graphics g (parts);
            g.setGradientFill (gradient);
            g.fillRectList (spans);
        }
        // The Graphics objects have gone out of scope by now, so both pictures are finished before
        // they are compared.
        EXPECT_TRUE (samePixels (whole, parts)) << c.name;
        // Picks out the case with two pairs apart by its range. Its gap runs from about x 173 to
        // 673, so x 430 must lie in no span, which the outer bounds alone could not show.
        if (c.expectedX == juce::Range<int> (131, 729))
        {
            EXPECT_FALSE (spans.containsPoint ({430, 10})) << "nothing blended between 12.5 / 62 and 48.5 / 62";
        }
    }
}
