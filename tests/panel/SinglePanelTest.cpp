/*
 * Checks one band's curve layer: the curve's shape, the main and target handle positions, and the
 * painted picture, with both the hardware and the software renderer. BandCurve joins a SinglePanel
 * to the processor's parameters and to a set of filters that the tests can read as well. A test
 * sets parameters and the level range, calls run to rebuild the filters, handles and curve, and
 * then reads the results or paints the layer. The two renderers hand over different paths, a
 * polyline or a stroke outline, so the shape checks branch on the renderer.
 */
#include "panel/PanelTestSupport.h"
#include "panel/SinglePanel.h"

#include <cmath>

using namespace orvane_test;
using namespace orvane_test::display;
using kwpanel::SinglePanel;

namespace
{
// Collects the points of an open polyline. A curved or closing element records a failure but does
// not stop the walk, so the test still reports its other results.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
        else
            ADD_FAILURE() << "a band curve is made of straight lines only";
    }
    return points;
}

/** The height of a polyline at x, by linear interpolation between its points. */
float yAtX (const std::vector<juce::Point<float>>& points, float x)
{
    // Takes the first segment that contains x, so the points must run from left to right. The 1e-6
    // floor keeps a vertical segment from dividing by zero. If x lies outside the points, or there
    // are fewer than two, the result is NaN, which fails an EXPECT_NEAR.
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i - 1].x <= x && x <= points[i].x)
        {
            const auto t = (x - points[i - 1].x) / std::max (1e-6f, points[i].x - points[i - 1].x);
            return points[i - 1].y + t * (points[i].y - points[i - 1].y);
        }
    return std::numeric_limits<float>::quiet_NaN();
}

/** One band's curve layer on the real processor's trees, at the display's size, sized like the curve panel. */
struct BandCurve : ProcessorUIFixture
{
    // Leaves the band active, not bypassed and on a 12 dB range, so that a test has to set only
    // what it is about. The renderer flag is set before the panel is built.
    explicit BandCurve (size_t b = 0, bool hardware = true) : band (b)
    {
        ui.isHardwareRenderer = hardware;
        set (id ("active"), 1.0f);
        set (id ("bypass"), 0.0f);
        panel = std::make_unique<SinglePanel> (band, processor.parameters, processor.parametersNA, ui,
                                               filters.base[band], filters.target[band], filters.main[band]);
        panel->setBounds (0, 0, (int)kWidth, (int)kHeight);
        panel->maximumDB = 12.0f;
    }

    // Joins stem and band number: "active" and band 0 give "active00".
    juce::String id (const char* stem) const { return kwp::appendSuffix (stem, band); }
    void setBand (const char* stem, float plain) { set (id (stem), plain); }

    size_t band;
    // Declared before the panel, which works on these filters, so that they outlive it.
    DisplayFilters filters;
    std::unique_ptr<SinglePanel> panel;
};

// One band setting with its expected result; maximum is the level range in dB that goes into
// maximumDB.
struct CurveCase
{
    const char* name;
    int type;
    float gain;
    float maximum;
    float handleY; // expected main handle height
};

// The parameter is true for the hardware renderer and false for the software one.
class BandCurveRenderers : public ::testing::TestWithParam<bool>
{
};
} // namespace

TEST_P (BandCurveRenderers, CurvesAndHandlesFollowTheBandSettings)
{
    const bool hardware = GetParam();
    // The centre line is at y 220 and 12 dB take 205.7 px, so 6 dB lie 102.86 px above the centre,
    // at 117.144.
    const auto peakY = yOfDb (6.0, 12.0);
    // Expected heights from the axis arithmetic: +6 dB at 12 dB maximum lies 6/12 of half the level area above
    // the centre; a shelf's handle sits at half its gain; a pass filter's on the 0 dB line.
    const CurveCase cases[] = {
        {"flat", 0, 0.0f, 12.0f, kCentreY},
        {"peak", 0, 6.0f, 12.0f, peakY},
        {"low shelf", 1, 6.0f, 12.0f, yOfDb (3.0, 12.0)},
        {"low pass", 3, 6.0f, 12.0f, kCentreY},
        {"maximum 0", 0, 6.0f, 0.0f, 100000.0f},
    };
    EXPECT_NEAR (peakY, 117.144f, 0.001f);
    EXPECT_NEAR (yOfDb (3.0, 12.0), 168.572f, 0.001f);
    EXPECT_NEAR (xOfHz (1000.0), 514.597f, 0.001f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BandCurve curve (0, hardware);
        curve.setBand ("freq", 1000.0f);
        curve.setBand ("Q", 0.707f);
        curve.setBand ("slope", 0.0f);
        curve.setBand ("target_gain", 4.0f);
        curve.setBand ("gain", c.gain);
        // The first run uses the peak type at the 12 dB range, to give the target handle a known
        // place before the case's own type and range come in. The pass filter case then shows that
        // the second run leaves that handle where it was.
        curve.setBand ("f_type", 0.0f);
        curve.panel->run (1.0f);
        const auto targetBefore = curve.panel->getTargetButtonPos();
        curve.setBand ("f_type", (float)c.type);
        curve.panel->maximumDB = c.maximum;
        curve.panel->run (1.0f);

        const auto handle = curve.panel->getButtonPos();
        EXPECT_NEAR (handle.x, 514.597f, 0.01f);
        EXPECT_NEAR (handle.y, c.handleY, 0.01f);
        if (c.type == 3)
        {
            EXPECT_EQ (curve.panel->getTargetButtonPos(), targetBefore) << "a pass filter has no target handle";
        }
        else if (c.maximum > 0.0f)
        {
            // The target handle follows the same rule as the main one: a target gain of 4 dB puts
            // a peak's handle at 4 dB, about y 151.4, and a shelf's at 2 dB, about y 185.7.
            EXPECT_NEAR (curve.panel->getTargetButtonPos().y, yOfDb (c.type == 1 ? 2.0 : 4.0, 12.0), 0.01f);
        }

        const auto shown = curve.panel->getShownCurve();
        const auto thickness = curve.panel->getCurveThickness();
        if (hardware)
        {
            const auto points = pointsOf (shown);
            // Stops here on an empty curve, since front and back below need points.
            ASSERT_GE (points.size(), 2u);
            EXPECT_EQ (points.front().x, 0.0f);
            EXPECT_EQ (points.back().x, kWidth);
            // A range of 0 dB gives no usable scale. Handle and curve are then expected at y
            // 100000, far below the layer, and not at infinity or NaN.
            if (c.maximum == 0.0f)
            {
                for (const auto& p : points)
                    EXPECT_EQ (p.y, 100000.0f);
            }
            else if (c.gain == 0.0f)
            {
                EXPECT_EQ (points.size(), 2u) << "a flat response needs only its two ends";
                EXPECT_NEAR (points.front().y, kCentreY, 1e-3f);
                EXPECT_NEAR (points.back().y, kCentreY, 1e-3f);
            }
            else if (c.type == 0)
            {
                // Turns the height back into dB, the reverse of yOfDb: (220 - 117.144) / 205.7 *
                // 12 = 6.
                const auto dBAt1k = (kCentreY - yAtX (points, xOfHz (1000.0))) / (kAreaHeight / 2.0f) * 12.0f;
                EXPECT_NEAR (dBAt1k, 6.0f, 0.05f);
                EXPECT_LT (points.size(), 200u) << "thinned";
            }
        }
        else
        {
            // The software branch hands over the stroke outline: the curve widened by half the thickness.
            ASSERT_FALSE (shown.isEmpty());
            const auto bounds = shown.getBounds();
            // (a steep end's curved joints may reach a little further)
            EXPECT_NEAR (bounds.getX(), -thickness / 2.0f, 0.2f);
            // The outline reaches half the thickness past both ends of the curve, which itself
            // runs from 0 to the full width.
            EXPECT_NEAR (bounds.getRight(), kWidth + thickness / 2.0f, 0.2f);
            if (c.maximum == 0.0f)
            {
                EXPECT_NEAR (bounds.getCentreY(), 100000.0f, 1.0f);
            }
            else if (c.gain == 0.0f)
            {
                // A flat curve has no height of its own, so the outline is exactly as high as the
                // stroke is thick.
                EXPECT_NEAR (bounds.getHeight(), thickness, 0.05f);
            }
            else if (c.type == 0)
            {
                EXPECT_NEAR (bounds.getY(), peakY - thickness / 2.0f, 0.05f) << "the peak is the top of the outline";
            }
        }
    }
}

TEST_P (BandCurveRenderers, PictureShowsTheBandColourOnItsCurve)
{
    BandCurve curve (0, GetParam());
    curve.setBand ("freq", 1000.0f);
    curve.setBand ("gain", 6.0f);
    curve.setBand ("Q", 0.707f);
    curve.panel->run (1.0f);
    curve.panel->setVisible (true);

    const auto colour = curve.ui.getColourMap1Colour (0);
    const auto image = paintComponent (*curve.panel);
    savePng (image, juce::String ("single-panel-peak-") + (GetParam() ? "hardware" : "software"));
    EXPECT_TRUE (image.getPixelAt (515, 117).getAlpha() > 100) << "the curve passes through its peak";
    // Row 160 is some 43 px below the peak, well clear of the line, so colour here would mean a
    // filled area.
    EXPECT_EQ (image.getPixelAt (515, 160).getAlpha(), 0) << "nothing under the curve";
    EXPECT_GT (countPixelsNear (image, colour), 500);

    const auto scaled = paintComponent (*curve.panel, juce::Colours::transparentBlack, 1.4f);
    savePng (scaled, juce::String ("single-panel-peak-x1.4-") + (GetParam() ? "hardware" : "software"));
    // The peak at (514.6, 117.144) moves to pixel (720, 164) at scale 1.4.
    EXPECT_TRUE (scaled.getPixelAt (juce::roundToInt (514.6f * 1.4f), juce::roundToInt (117.144f * 1.4f)).getAlpha() >
                 100);
}

INSTANTIATE_TEST_SUITE_P (Renderers, BandCurveRenderers, ::testing::Values (true, false), rendererName);

// Uses band 2, so selecting it or another band is told apart from a selection left at 0.
TEST (SinglePanel, BypassDimsAndSelectionThickensAndShowsTheThreshold)
{
    BandCurve curve (2);
    curve.setBand ("freq", 200.0f);
    curve.setBand ("gain", -6.0f);
    curve.setBand ("threshold", -9.0f);
    curve.set ("selected_band_idx", 0.0f);
    curve.panel->run (1.0f);
    const auto thin = curve.panel->getCurveThickness();
    EXPECT_NEAR (thin, kDesignFontSize * 0.075f, 1e-4f);

    curve.set ("selected_band_idx", 2.0f);
    // Read before the next run: the thickness follows the selection at once, while the curve
    // itself is rebuilt by run.
    EXPECT_NEAR (curve.panel->getCurveThickness(), 2.0f * thin, 1e-4f);
    curve.panel->run (1.0f);
    auto image = paintComponent (*curve.panel);
    savePng (image, "single-panel-selected-threshold");
    // -9 dB lie 154.3 px below the centre, in row 374. The curve's lowest point is -6 dB, near row
    // 322, so colour in this row at x 800 comes from the threshold line.
    const auto thresholdRow = (int)yOfDb (-9.0, 12.0);
    EXPECT_GT (image.getPixelAt (800, thresholdRow).getAlpha(), 0) << "threshold line of the selected band";
    // The bottom of the dip, where the 2-pixel line covers the whole pixel.
    const juce::Point<int> dip ((int)xOfHz (200.0), (int)yOfDb (-6.0, 12.0));
    const auto activeAlpha = image.getPixelAt (dip.x, dip.y).getAlpha();
    EXPECT_GT (activeAlpha, 200);

    // There is no run between this change and the picture, so painting alone has to show the
    // dimming.
    curve.setBand ("bypass", 1.0f);
    image = paintComponent (*curve.panel);
    const auto bypassedAlpha = image.getPixelAt (dip.x, dip.y).getAlpha();
    // Bypass leaves a fifth of the alpha: 255 would become 51.
    EXPECT_NEAR (bypassedAlpha, activeAlpha * 0.2f, 3.0f);

    curve.set ("selected_band_idx", 3.0f);
    image = paintComponent (*curve.panel);
    EXPECT_EQ (image.getPixelAt (800, thresholdRow).getAlpha(), 0) << "no threshold line once deselected";
}

TEST (SinglePanel, ScaleMovesTheCurveButNotTheHandles)
{
    BandCurve curve;
    curve.setBand ("freq", 1000.0f);
    curve.setBand ("gain", 6.0f);
    // The scale is set before run, which multiplies it into the main filter's gain: 6 dB * 0.5 = 3
    // dB. The handle stays at the parameter's 6 dB, so it no longer sits on the curve's top.
    curve.panel->setScale (0.5);
    curve.panel->run (1.0f);
    EXPECT_NEAR (curve.filters.main[0].getGain(), 3.0, 1e-6);
    EXPECT_NEAR (curve.panel->getButtonPos().y, yOfDb (6.0, 12.0), 0.01f);
    const auto top = pointsOf (curve.panel->getShownCurve());
    EXPECT_NEAR (yAtX (top, xOfHz (1000.0)), yOfDb (3.0, 12.0), 0.3f);
}

TEST (SinglePanel, InactiveBandPublishesHandlesButDrawsNoCurve)
{
    BandCurve curve;
    // Switches off what the fixture switched on. run must still move the handle to 100 Hz although
    // it builds no curve.
    curve.set ("active00", 0.0f);
    curve.setBand ("freq", 100.0f);
    curve.panel->run (1.0f);
    EXPECT_TRUE (curve.panel->getShownCurve().isEmpty());
    EXPECT_NEAR (curve.panel->getButtonPos().x, xOfHz (100.0), 0.01f);
}
