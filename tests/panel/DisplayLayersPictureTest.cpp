/*
 * Paints the display's grid, spectra and band curves into one image, without audio running, and
 * checks the colour of two known points. Stack fills the analyzer's results by hand, raises its
 * ready flags and adds three bands in front of the grid and spectra. Its render computes the
 * spectra and the curves first and paints afterwards, because the picture shows what those steps
 * left behind. The test repeats this at two scales for both renderer settings and saves the
 * pictures.
 */
#include "panel/BackgroundPanel.h"
#include "panel/FFTPanel.h"
#include "panel/PanelTestSupport.h"
#include "panel/SinglePanel.h"

using namespace orvane_test;

namespace
{
/** The display's lower layers stacked as the curve panel stacks them, over the editor's background colour. */
struct Stack : ProcessorUIFixture
{
    struct Backdrop final : juce::Component
    {
        explicit Backdrop (kwgui::UIBase& u) : ui (u) {}
        void paint (juce::Graphics& g) override { g.fillAll (ui.colours[1]); }
        kwgui::UIBase& ui;
    };

    explicit Stack (bool hardware)
    {
        ui.isHardwareRenderer = hardware;
        backdrop.setBounds (0, 0, 860, 440);
        // Children added later lie in front, so the grid comes first, then the spectra, and the
        // band curves added further down end up on top.
        for (juce::Component* c : {(juce::Component*)&background, (juce::Component*)&fft})
        {
            backdrop.addAndMakeVisible (c);
            c->setBounds (backdrop.getLocalBounds());
        }
        set ("fft_side_on", 1.0f);
        auto& analyzer = processor.controller.prePostAnalyzer;
        for (size_t s = 0; s < 3; ++s)
        {
            for (size_t k = 0; k < analyzer.fftAnalyzer.resultDBs[s].size(); ++k)
            {
                const auto x = (float)k;
                // A falling ripple at a different level for the three spectra, so their lines do
                // not cross: entry 0 is -18 dB for s = 0, about -26.8 dB for s = 1 and about -31.5
                // dB for s = 2.
                analyzer.fftAnalyzer.resultDBs[s][k] = -18.0f - 0.13f * x - 9.0f * (float)s +
                                                       5.0f * std::sin (0.21f * x + (float)s) - (s == 1 ? 4.0f : 0.0f);
            }
            // Raised by hand once the values are written, since no audio runs here to do it.
            analyzer.fftAnalyzer.isResultReady[s] = true;
        }
        analyzer.isPathReady = true;

        const struct
        {
            size_t band;
            float type, freq, gain, q;
        } settings[] = {
            {0, 0.0f, 1000.0f, 6.0f, 0.707f}, {3, 1.0f, 200.0f, -6.0f, 0.707f}, {5, 4.0f, 40.0f, 0.0f, 0.707f}};
        for (const auto& s : settings)
        {
            const auto id = [&] (const char* stem) { return juce::String (kwp::appendSuffix (stem, s.band)); };
            set (id ("active"), 1.0f);
            set (id ("bypass"), 0.0f);
            set (id ("f_type"), s.type);
            set (id ("freq"), s.freq);
            set (id ("gain"), s.gain);
            set (id ("Q"), s.q);
            set (id ("threshold"), -8.0f);
            bands.push_back (std::make_unique<kwpanel::SinglePanel> (s.band, processor.parameters,
                                                                     processor.parametersNA, ui, filters.base[s.band],
                                                                     filters.target[s.band], filters.main[s.band]));
            backdrop.addAndMakeVisible (*bands.back());
            bands.back()->setBounds (backdrop.getLocalBounds());
            // With 12 dB at full height, 6 dB is half of the 205.712 pixels from the centre line:
            // band 0 peaks at 220 - 102.9 = 117.1 and band 3's shelf settles at 322.9, the heights
            // the test samples.
            bands.back()->maximumDB = 12.0f;
        }
    }

    juce::Image render (float scale)
    {
        fft.updateSpectra (scale);
        for (auto& b : bands)
            b->run (scale);
        return paintComponent (backdrop, juce::Colours::transparentBlack, scale);
    }

    DisplayFilters filters;
    Backdrop backdrop{ui};
    kwpanel::BackgroundPanel background{ui};
    kwpanel::FFTPanel fft{processor.controller.prePostAnalyzer, ui};
    std::vector<std::unique_ptr<kwpanel::SinglePanel>> bands;
};

class LayerPictures : public ::testing::TestWithParam<bool>
{
};
} // namespace

TEST_P (LayerPictures, GridSpectraAndBandCurvesAtDesignSizeAndScaled)
{
    for (const float scale : {1.0f, 1.4f})
    {
        Stack stack (GetParam());
        const auto image = stack.render (scale);
        savePng (image, juce::String ("display-layers-") + (GetParam() ? "hardware" : "software") +
                            (scale == 1.0f ? "" : "-x1.4"));
        // Turns design coordinates into a pixel by scaling and cutting off the fraction: (514.6,
        // 117.3) is pixel (514, 117) at scale 1 and (720, 164) at 1.4.
        const auto at = [&] (float x, float y) { return image.getPixelAt ((int)(x * scale), (int)(y * scale)); };
        // Band 0's peak top (1 kHz, +6 dB) in its colour, drawn over the spectra; band 3's shelf floor on the left.
        const auto band0 = stack.ui.getColourMap1Colour (0);
        const auto band3 = stack.ui.getColourMap1Colour (3);
        const auto near = [] (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) < 40 && std::abs (a.getGreen() - b.getGreen()) < 40 &&
                   std::abs (a.getBlue() - b.getBlue()) < 40;
        };
        EXPECT_TRUE (near (at (514.6f, 117.3f), band0)) << at (514.6f, 117.3f).toString();
        EXPECT_TRUE (near (at (100.0f, 220.0f + 205.712f * 0.5f), band3)) << at (100.0f, 322.9f).toString();
    }
}

INSTANTIATE_TEST_SUITE_P (Renderers, LayerPictures, ::testing::Values (true, false), rendererName);
