#include "panel/PanelTestSupport.h"
#include "panel/SinglePanel.h"
#include "panel/SumPanel.h"

using namespace orvane_test;
using namespace orvane_test::display;
using kwpanel::SumPanel;

namespace
{
enum Mode
{
    stereo,
    left,
    right,
    mid,
    side
};

/** The sum layer with the eight band curves that feed the display filters, as the curve panel builds them, on
    the real processor's trees, every band bypassed to begin with. cycle() is one display worker cycle. */
struct SumRig : ProcessorUIFixture
{
    explicit SumRig (bool hardware = true)
    {
        ui.isHardwareRenderer = hardware;
        for (size_t b = 0; b < 8; ++b)
            set (kwp::appendSuffix ("bypass", b), 1.0f);
        sum = std::make_unique<SumPanel> (processor.parameters, ui, processor.controller, filters.main);
        sum->setBounds (0, 0, (int)kWidth, (int)kHeight);
        for (size_t b = 0; b < 8; ++b)
        {
            singles[b] = std::make_unique<kwpanel::SinglePanel> (b, processor.parameters, processor.parametersNA, ui,
                                                                 filters.base[b], filters.target[b], filters.main[b]);
            singles[b]->setBounds (0, 0, (int)kWidth, (int)kHeight);
        }
        setMaximum (12.0f);
    }

    void setMaximum (float dB)
    {
        sum->maximumDB = dB;
        for (auto& single : singles)
            single->maximumDB = dB;
    }

    void cycle()
    {
        for (auto& single : singles)
            if (single->isActive.load())
                single->run (1.0f);
        sum->run (1.0f);
    }

    std::array<bool, SumPanel::kNumModes> shownModes() const
    {
        std::array<bool, SumPanel::kNumModes> shown{};
        for (size_t m = 0; m < shown.size(); ++m)
            shown[m] = !sum->getShownCurve (m).isEmpty();
        return shown;
    }

    float thickness() const { return ui.sumCurveThickness.load() * kDesignFontSize * 0.125f; }

    DisplayFilters filters;
    std::unique_ptr<SumPanel> sum;
    std::array<std::unique_ptr<kwpanel::SinglePanel>, 8> singles;
};

using Modes = std::array<bool, SumPanel::kNumModes>;

class SumRenderers : public ::testing::TestWithParam<bool>
{
};
} // namespace

TEST_P (SumRenderers, OneSumPerStereoModeInUse)
{
    SumRig rig (GetParam());
    rig.cycle();
    EXPECT_EQ (rig.shownModes(), (Modes{false, false, false, false, false})) << "every band bypassed";

    // Two peaks more than eight octaves apart, so each sum extreme is one band's gain.
    rig.useBand (0, 0, 10000.0f, 6.0f, left);
    rig.useBand (4, 0, 30.0f, -6.0f, left);
    rig.cycle();
    EXPECT_EQ (rig.shownModes(), (Modes{false, true, false, false, false}));
    // 6 of 12 dB above and below the centre. The software branch hands over the stroke outline.
    const auto outlineMargin = GetParam() ? 0.0f : rig.thickness() / 2.0f;
    EXPECT_NEAR (rig.sum->getShownCurve (left).getBounds().getY(), yOfDb (6.0, 12.0) - outlineMargin, 0.05f);
    EXPECT_NEAR (rig.sum->getShownCurve (left).getBounds().getBottom(), yOfDb (-6.0, 12.0) + outlineMargin, 0.05f)
        << "both bands are in the sum";

    rig.set ("bypass00", 1.0f);
    rig.set ("bypass04", 1.0f);
    rig.cycle();
    EXPECT_EQ (rig.shownModes(), (Modes{false, false, false, false, false})) << "all left bands bypassed";

    rig.set ("bypass00", 0.0f);
    rig.set ("lr_type00", (float)stereo);
    rig.cycle();
    EXPECT_EQ (rig.shownModes(), (Modes{true, false, false, false, false})) << "band 0 moved to the stereo sum";
    EXPECT_NEAR (rig.sum->getShownCurve (stereo).getBounds().getY(), yOfDb (6.0, 12.0) - outlineMargin, 0.05f);
}

TEST_P (SumRenderers, PictureDrawsEachModeInItsColour)
{
    SumRig rig (GetParam());
    rig.useBand (0, 0, 1000.0f, 6.0f, stereo);
    rig.useBand (3, 1, 200.0f, -6.0f, left);
    rig.cycle();

    const auto name = juce::String (GetParam() ? "hardware" : "software");
    savePng (paintComponent (*rig.sum, rig.ui.colours[1]), "sum_layer_" + name);
    const auto picture = paintComponent (*rig.sum);
    const auto near = [&] (juce::Point<float> centre, size_t mode)
    {
        const auto box = juce::Rectangle<int> (7, 7).withCentre (centre.roundToInt());
        return countPixelsNear (picture.getClippedImage (box), rig.ui.getColourMap2Colour (mode), 30);
    };
    // Stereo: band 0's peak at 1 kHz (x 514.6), +6 dB. Left: the shelf's floor at -6 dB left, 0 dB right.
    EXPECT_GT (near ({514.6f, yOfDb (6.0, 12.0)}, stereo), 0);
    EXPECT_GT (near ({30.0f, yOfDb (-6.0, 12.0)}, left), 0);
    EXPECT_GT (near ({830.0f, kCentreY}, left), 0);
    EXPECT_EQ (near ({514.6f, yOfDb (6.0, 12.0)}, left), 0);
    for (const auto unused : {right, mid, side})
        EXPECT_EQ (countPixelsNear (picture, rig.ui.getColourMap2Colour (unused), 10), 0) << unused;
}

INSTANTIATE_TEST_SUITE_P (Renderers, SumRenderers, ::testing::Values (true, false), rendererName);

TEST (SumPanel, RangeChangeKeepsTheCentre)
{
    SumRig rig;
    // Two +15 dB peaks at 1 kHz add up to +30 dB; a flat band sums to 0 dB.
    rig.useBand (0, 0, 1000.0f, 15.0f, stereo);
    rig.useBand (1, 0, 1000.0f, 15.0f, stereo);
    rig.useBand (2, 0, 1000.0f, 0.0f, right);
    rig.cycle();
    EXPECT_NEAR (rig.sum->getShownCurve (stereo).getBounds().getY(), yOfDb (30.0, 12.0), 0.1f);

    rig.setMaximum (30.0f);
    rig.cycle();
    const auto peak = rig.sum->getShownCurve (stereo).getBounds();
    EXPECT_NEAR (peak.getY(), 14.288f, 0.01f) << "+30 dB at the top of the level area";
    EXPECT_NEAR (peak.getBottom(), 220.0f, 0.1f) << "the peaks' skirts at the ends are a hundredth of a dB";
    EXPECT_NEAR (peak.getX(), 0.0f, 1e-3f);
    EXPECT_NEAR (peak.getRight(), kWidth, 1e-3f);
    const auto flat = rig.sum->getShownCurve (right).getBounds();
    EXPECT_NEAR (flat.getY(), 220.0f, 1e-3f);
    EXPECT_NEAR (flat.getBottom(), 220.0f, 1e-3f);
}

TEST (SumPanel, SumsTheEnginesLiveGain)
{
    SumRig rig;
    rig.useBand (0, 0, 1000.0f, 6.0f, stereo);
    rig.cycle();
    EXPECT_NEAR (rig.sum->getShownCurve (stereo).getBounds().getY(), yOfDb (6.0, 12.0), 0.05f);

    // A dynamic band: the audio thread moves the engine's display copy; the next cycle draws that gain.
    rig.processor.controller.idealFilters[0].setGain (12.0);
    rig.cycle();
    EXPECT_DOUBLE_EQ (rig.filters.main[0].getGain(), 12.0);
    EXPECT_NEAR (rig.sum->getShownCurve (stereo).getBounds().getY(), yOfDb (12.0, 12.0), 0.05f);

    // The global gain scale reaches the sum through the engine too: 50 % of +6 dB.
    rig.set ("scale", 50.0f);
    rig.cycle();
    EXPECT_NEAR (rig.sum->getShownCurve (stereo).getBounds().getY(), yOfDb (3.0, 12.0), 0.05f);
}
