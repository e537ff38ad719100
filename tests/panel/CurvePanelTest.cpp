#include "ThreadedTest.h"
#include "panel/CurvePanel.h"
#include "panel/PanelTestSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace orvane_test;
using namespace orvane_test::display;

namespace
{
enum SumChannel
{
    stereoSum,
    leftSum,
    rightSum
};

/** The whole response display at its design size on a real processor, every band off to begin with. frame() is
    one painted display frame as a window would make it: the frame driver, the paint that wakes the worker, and
    the worker's cycle. */
struct Display : ProcessorUIFixture
{
    explicit Display (bool hardware = true)
    {
        ui.isHardwareRenderer = hardware;
        ui.refreshRateIdx = 2; // 60 Hz
        for (size_t b = 0; b < 8; ++b)
            set (kwp::appendSuffix ("active", b), 0.0f);
        panel = std::make_unique<kwpanel::CurvePanel> (processor, ui);
        panel->setBounds (0, 0, (int)kWidth, (int)kHeight);
    }

    /** Waits (within a generous bound) until the worker has completed `count` cycles. */
    bool waitForCycles (std::uint64_t count) const
    {
        for (int i = 0; i < 5000 && panel->getCycleCount() < count; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return panel->getCycleCount() >= count;
    }

    /** One painted frame 20 ms after the last; returns the picture painted (showing the previous cycle's paths). */
    juce::Image frame()
    {
        time += 0.02;
        panel->repaintCallBack (time);
        const auto cycles = panel->getCycleCount();
        auto picture = paintComponent (*panel, ui.colours[1]);
        EXPECT_TRUE (waitForCycles (cycles + 1)) << "the painted frame woke the worker";
        return picture;
    }

    /** Frames with the message loop run between them, until handles, marks and paths have caught up. */
    juce::Image settle (int frames = 3)
    {
        juce::Image picture;
        for (int i = 0; i < frames; ++i)
        {
            // A poll and the posted work have run, however late a loaded machine runs them.
            runMessagesPastPostedWork();
            runMessagesPastTimersDueWithin (2 * kwstate::DeferredUpdate::kPollIntervalMs);
            picture = frame();
        }
        return picture;
    }

    bool isShown (size_t mode) { return !panel->getSumPanel().getShownCurve (mode).isEmpty(); }

    std::unique_ptr<kwpanel::CurvePanel> panel;
    double time = 1.0;
};

/** The bands of the curve container, bottom to top. */
std::vector<size_t> curveOrder (kwpanel::CurvePanel& panel)
{
    std::vector<size_t> order;
    for (auto* child : panel.getSinglePanelContainer().getChildren())
        order.push_back (dynamic_cast<kwpanel::SinglePanel&> (*child).bandIdx);
    return order;
}
} // namespace

ORVANE_THREADED_TEST (CurvePanel, LayersAreStackedForPaintingAndOnlyTheHandleLayerTakesTheMouse)
{
    Display d;
    auto& p = *d.panel;
    const std::vector<juce::Component*> expected{
        p.getChildComponent (0), // background
        &p.getFFTPanel(),        &p.getConflictPanel(), &p.getSinglePanelContainer(),
        &p.getSidePanel (0),     &p.getSidePanel (7),   &p.getSumPanel(),
        &p.getSoloPanel(),       &p.getButtonPanel(),   &p.getSidePanel (6),
        &p.getSidePanel (5),     &p.getSidePanel (4),   &p.getSidePanel (3),
        &p.getSidePanel (2),     &p.getSidePanel (1)};
    std::vector<juce::Component*> children (p.getChildren().begin(), p.getChildren().end());
    EXPECT_EQ (children, expected);
    EXPECT_EQ (curveOrder (p), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7}));

    for (auto* child : children)
    {
        EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (0, 0, 860, 440));
        bool self = false, inside = false;
        child->getInterceptsMouseClicks (self, inside);
        EXPECT_EQ (self, child == &p.getButtonPanel()) << child->getName();
    }
    EXPECT_FALSE (p.getConflictPanel().isVisible()) << "until the frame driver finds collision detection on";
    EXPECT_FALSE (p.getSoloPanel().isVisible());
}

ORVANE_THREADED_TEST (CurvePanel, FrameDriverActsOncePerRefreshPeriodAndRequestsOneRepaintPerPaintedFrame)
{
    Display d;
    auto& p = *d.panel;
    auto& band3 = p.getSinglePanel (3);
    ASSERT_TRUE (band3.isVisible()) << "curves start shown; the first gated frame hides inactive ones";

    p.repaintCallBack (1.000);
    EXPECT_TRUE (p.isRepaintPending());
    EXPECT_DOUBLE_EQ (p.getLastRepaintTime(), 1.000);
    EXPECT_FALSE (band3.isVisible());

    d.set ("active03", 1.0f);
    p.repaintCallBack (1.010); // 10 ms: within the 16 ms period, nothing happens
    EXPECT_FALSE (band3.isVisible());
    EXPECT_DOUBLE_EQ (p.getLastRepaintTime(), 1.000);

    p.repaintCallBack (1.017); // the refresh steps run, but the first repaint has not been painted yet
    EXPECT_TRUE (band3.isVisible());
    EXPECT_TRUE (p.isRepaintPending());
    EXPECT_DOUBLE_EQ (p.getLastRepaintTime(), 1.000) << "no second repaint request";

    paintComponent (p);
    EXPECT_FALSE (p.isRepaintPending());
    p.repaintCallBack (1.034);
    EXPECT_TRUE (p.isRepaintPending());
    EXPECT_DOUBLE_EQ (p.getLastRepaintTime(), 1.034);

    // Other rates: 30 Hz is 33 ms.
    paintComponent (p);
    d.ui.refreshRateIdx = 1;
    p.repaintCallBack (1.034 + 0.0329);
    EXPECT_FALSE (p.isRepaintPending());
    p.repaintCallBack (1.034 + 0.0331);
    EXPECT_TRUE (p.isRepaintPending());
}

ORVANE_THREADED_TEST (CurvePanel, WorkerRunsOncePerPaintedFrameAndNeverWithoutPaint)
{
    Display d;
    d.useBand (0, 0, 1000.0f, 6.0f, stereoSum);
    auto& p = *d.panel;

    // Control: a painted frame wakes the worker, which finishes its cycle within `reaction`. Each "nothing more"
    // below is read after twenty times that (at least 50 ms): a cycle woken by mistake would show by then, on a
    // loaded machine as on a quiet one.
    const auto started = std::chrono::steady_clock::now();
    d.frame();
    ASSERT_EQ (p.getCycleCount(), 1u);
    const auto reaction = std::chrono::steady_clock::now() - started;
    const auto quiet = [&] { std::this_thread::sleep_for (std::max<std::chrono::steady_clock::duration> (
                                 std::chrono::milliseconds (50), 20 * reaction)); };

    // Frames that are never painted (a hidden or closed display) compute nothing.
    for (int i = 0; i < 5; ++i)
        p.repaintCallBack (d.time += 0.02);
    quiet();
    EXPECT_EQ (p.getCycleCount(), 1u) << "the unpainted frames ran no cycle";

    // The paint that follows them starts exactly one cycle.
    paintComponent (p);
    ASSERT_TRUE (d.waitForCycles (2));
    quiet();
    EXPECT_EQ (p.getCycleCount(), 2u);

    // Paints without a new request (other windows, part repaints) wake nothing.
    paintComponent (p);
    paintComponent (p);
    quiet();
    EXPECT_EQ (p.getCycleCount(), 2u) << "paints without a request ran no cycle";

    d.frame();
    d.frame();
    d.frame();
    quiet();
    EXPECT_EQ (p.getCycleCount(), 5u) << "one cycle per painted frame";
}

// Not in the thread sanitizer's pass: there a cycle never stays open long enough for a destruction to begin inside
// it, so the test could not show what it is for; the address sanitizer's pass runs it.
TEST (CurvePanel, StopsItsWorkerBeforeItsLayersGoEvenWhileACycleRuns)
{
    // Destruction begins while the worker is inside a cycle of eight redesigned order-16 curves, sums and outlines
    // (begun, not finished); none of their layers may go before the cycle ends (the sanitizer builds see any that
    // does), and the destructor returns. Rounds go on until three destructions began mid-cycle (a loaded machine
    // may finish a cycle before the destruction begins, so some rounds do not count).
    constexpr int kMidCycleRounds = 3, kMaxRounds = 200;
    int midCycle = 0;
    for (int round = 0; round < kMaxRounds && midCycle < kMidCycleRounds; ++round)
    {
        Display d (round % 2 == 0);
        for (size_t b = 0; b < 8; ++b)
        {
            d.useBand (b, (int)b % 3, 40.0f * std::pow (2.3f, (float)b), b % 2 == 0 ? 6.0f : -4.5f, (SumChannel)(b % 3));
            d.set (kwp::appendSuffix ("slope", b), 5.0f);
        }
        d.frame();

        // The worker clears the analyzer's (the processor's, so it outlives the panel) ready flag first thing in a
        // cycle, so the flag going down marks a cycle that has begun; the count not yet up, one not finished.
        auto& ready = d.processor.controller.prePostAnalyzer.isPathReady;
        ready.store (true);
        const auto finished = d.panel->getCycleCount();
        d.panel->repaintCallBack (d.time + 0.02);
        paintComponent (*d.panel, juce::Colours::black, 2.0f);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        while (ready.load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        ASSERT_FALSE (ready.load()) << "the painted frame began a cycle";
        if (d.panel->getCycleCount() == finished)
            ++midCycle;
        d.panel.reset();
    }
    EXPECT_EQ (midCycle, kMidCycleRounds) << "destructions that began while a cycle ran";
}

ORVANE_THREADED_TEST (CurvePanel, SumsFollowBypassStereoModeAndRangeInTheNextCycle)
{
    Display d;
    d.set ("maximum_db", 1.0f); // 12 dB
    d.useBand (0, 0, 10000.0f, 6.0f, leftSum);
    d.useBand (4, 0, 30.0f, -6.0f, leftSum);
    d.frame();
    EXPECT_TRUE (d.isShown (leftSum));
    EXPECT_FALSE (d.isShown (stereoSum));

    d.set ("bypass00", 1.0f);
    d.set ("bypass04", 1.0f);
    d.frame();
    EXPECT_FALSE (d.isShown (leftSum)) << "every left band bypassed";

    d.set ("bypass00", 0.0f);
    d.set ("lr_type00", (float)stereoSum);
    d.frame();
    EXPECT_FALSE (d.isShown (leftSum));
    EXPECT_TRUE (d.isShown (stereoSum)) << "band 0 moved to the stereo sum";

    // Two +15 dB peaks at 1 kHz sum to +30 dB; a 0 dB band on the right channel is a flat sum.
    d.useBand (0, 0, 1000.0f, 15.0f, stereoSum);
    d.useBand (1, 0, 1000.0f, 15.0f, stereoSum);
    d.useBand (2, 0, 1000.0f, 0.0f, rightSum);
    d.frame();
    d.set ("maximum_db", 2.0f); // 30 dB
    d.frame();
    auto& sums = d.panel->getSumPanel();
    EXPECT_NEAR (sums.getShownCurve (stereoSum).getBounds().getY(), 14.288f, 0.01f);
    EXPECT_NEAR (sums.getShownCurve (rightSum).getBounds().getY(), 220.0f, 1e-3f);
    EXPECT_NEAR (sums.getShownCurve (rightSum).getBounds().getBottom(), 220.0f, 1e-3f);
    // The band curves take the same range: band 0's +15 dB halfway up.
    EXPECT_NEAR (d.panel->getSinglePanel (0).getShownCurve().getBounds().getY(), yOfDb (15.0, 30.0), 0.05f);
}

ORVANE_THREADED_TEST (CurvePanel, DisplayParametersReachTheLayers)
{
    Display d;
    d.useBand (0, 0, 1000.0f, 6.0f, stereoSum);
    d.set ("maximum_db", 1.0f);
    d.frame();
    auto& band0 = d.panel->getSinglePanel (0);
    EXPECT_NEAR (band0.getShownCurve().getBounds().getY(), yOfDb (6.0, 12.0), 0.05f);

    // The gain scale acts on the band curves at once (the sums follow the engine, which applies it too).
    d.set ("scale", 50.0f);
    d.frame();
    EXPECT_NEAR (band0.getShownCurve().getBounds().getY(), yOfDb (3.0, 12.0), 0.05f);

    const struct
    {
        float choice, floor;
    } floors[] = {{0.0f, -60.0f}, {1.0f, -72.0f}, {2.0f, -96.0f}, {3.0f, -120.0f}};
    for (const auto& c : floors)
    {
        d.set ("minimum_fft_db", c.choice);
        EXPECT_EQ (d.panel->getFFTPanel().minimumDB.load(), c.floor);
    }
    // Set on another thread, as a host or preset load may.
    onOtherThread ([&] { d.set ("maximum_db", 0.0f); });
    EXPECT_EQ (d.panel->getSumPanel().maximumDB.load(), 6.0f);
    EXPECT_EQ (band0.maximumDB.load(), 6.0f);
}

ORVANE_THREADED_TEST (CurvePanel, FrameDriverShowsCurvesSideBarSoloAndCollisionByTheirState)
{
    Display d;
    d.useBand (2, 0, 1000.0f, 3.0f, stereoSum);
    d.set ("dynamic_on02", 1.0f);
    d.set ("side_Q02", 0.707f);
    d.set ("selected_band_idx", 1.0f);
    d.settle();
    for (size_t b = 0; b < 8; ++b)
    {
        EXPECT_EQ (d.panel->getSinglePanel (b).isVisible(), b == 2) << b;
        EXPECT_FALSE (d.panel->getSidePanel (b).isVisible()) << "band 2 is not selected";
    }

    d.set ("selected_band_idx", 2.0f);
    d.settle();
    EXPECT_TRUE (d.panel->getSidePanel (2).isVisible());
    EXPECT_NEAR (d.panel->getSidePanel (2).getHalfWidth(), 73.59f, 0.01f);

    EXPECT_FALSE (d.panel->getSoloPanel().isVisible());
    d.set ("solo02", 1.0f);
    d.settle (1);
    EXPECT_TRUE (d.panel->getSoloPanel().isVisible());
    d.set ("solo02", 0.0f);
    d.settle (1);
    EXPECT_FALSE (d.panel->getSoloPanel().isVisible());

    d.processor.controller.conflictAnalyzer.setON (true);
    d.settle (1);
    EXPECT_TRUE (d.panel->getConflictPanel().isVisible());
    d.processor.controller.conflictAnalyzer.setON (false);
    d.settle (1);
    EXPECT_FALSE (d.panel->getConflictPanel().isVisible());

    d.set ("active02", 0.0f);
    d.settle (1);
    EXPECT_FALSE (d.panel->getSinglePanel (2).isVisible());
    EXPECT_FALSE (d.panel->getSidePanel (2).isVisible());
}

ORVANE_THREADED_TEST (CurvePanel, HoveredCurveComesToTheFrontAndTheSelectedKeepsItsPlace)
{
    Display d;
    const struct
    {
        float selected;
        const char* message;
        std::vector<size_t> bottomToTop;
    } cases[] = {
        {5.0f, "3", {5, 0, 1, 2, 3, 4, 6, 7}},
        {5.0f, "-1", {5, 0, 1, 2, 3, 4, 6, 7}},
        {5.0f, "5", {0, 1, 2, 3, 4, 5, 6, 7}},
        {0.0f, "7", {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases)
    {
        d.set ("selected_band_idx", c.selected);
        // Start from the reverse order, so every band that is not brought forward ends lowest.
        for (size_t b = 8; b-- > 0;)
            d.panel->getSinglePanel (b).toFront (false);
        d.panel->getButtonPanel().sendActionMessage (c.message);
        runMessagesPastPostedWork();
        runMessagesPastTimersDueWithin (2 * kwstate::DeferredUpdate::kPollIntervalMs);
        EXPECT_EQ (curveOrder (*d.panel), c.bottomToTop) << c.message;
    }

    // The frame driver brings the selected band's curve to the top.
    d.set ("selected_band_idx", 2.0f);
    d.frame();
    EXPECT_EQ (curveOrder (*d.panel).back(), 2u);
}

namespace
{
class WholeDisplay : public ::testing::TestWithParam<bool>
{
};
} // namespace

ORVANE_THREADED_TEST_P (WholeDisplay, PictureShowsGridSpectrumBandsSumAndHandles)
{
    Display d (GetParam());
    d.set ("maximum_db", 1.0f); // 12 dB
    d.useBand (0, 0, 1000.0f, 6.0f, stereoSum);
    d.useBand (3, 1, 200.0f, -6.0f, stereoSum);
    d.set ("selected_band_idx", 0.0f);

    // A fixed input spectrum, falling with frequency.
    auto& analyzer = d.processor.controller.prePostAnalyzer;
    for (size_t k = 0; k < analyzer.fftAnalyzer.resultDBs[0].size(); ++k)
        analyzer.fftAnalyzer.resultDBs[0][k] = -20.0f - 0.15f * (float)k + 3.0f * std::sin (0.3f * (float)k);
    analyzer.fftAnalyzer.isResultReady[0] = true;
    analyzer.isPathReady = true;

    const auto picture = d.settle (4);
    savePng (picture, juce::String ("curve_panel_") + (GetParam() ? "hardware" : "software"));

    const auto count = [&] (juce::Point<float> centre, juce::Colour colour, int size = 7)
    {
        const auto box = juce::Rectangle<int> (size, size).withCentre (centre.roundToInt());
        return countPixelsNear (picture.getClippedImage (box), colour, 30);
    };
    const auto band0 = d.ui.getColourMap1Colour (0), band3 = d.ui.getColourMap1Colour (3);
    EXPECT_GT (count ({514.6f, 117.1f}, band0), 0) << "band 0's peak top";
    // Where band 3 runs alone (far left and right) the stereo sum, drawn over the band curves, is the same line;
    // band 3's own layer shows it there, and the picture shows it where the two part, around 360 Hz.
    // (Twice the size, so the thin line at 0 dB, centred on a pixel edge, covers whole pixels.)
    const auto band3Layer = paintComponent (d.panel->getSinglePanel (3), juce::Colours::transparentBlack, 2.0f);
    const auto inBand3Layer = [&] (juce::Point<float> centre)
    {
        const auto box = juce::Rectangle<int> (14, 14).withCentre ((centre * 2.0f).roundToInt());
        return countPixelsNear (band3Layer.getClippedImage (box), band3, 30);
    };
    EXPECT_GT (inBand3Layer ({40.0f, 322.9f}), 0) << "band 3's shelf floor at -6 dB";
    EXPECT_GT (inBand3Layer ({820.0f, 220.0f}), 0) << "band 3 back at 0 dB on the right";
    EXPECT_GT (countPixelsNear (picture.getClippedImage ({395, 222, 10, 60}), band3, 30), 0);
    EXPECT_GT (countPixelsNear (picture, d.ui.getColourMap2Colour (stereoSum), 30), 200) << "the stereo sum";

    // Band 3's handle on its shelf's midpoint, -3 dB at 200 Hz.
    const auto handle = d.panel->getButtonPanel().filterButtonPanels[3]->mainDragger.getShownButtonPos();
    EXPECT_NEAR (handle.x, 334.753f, 3.0f);
    EXPECT_NEAR (handle.y, 271.43f, 3.0f);

    // Grid lines cross the 1 kHz column; the spectrum fills the lower left.
    const auto gridColumn = [&] (int y) { return picture.getPixelAt (515, y); };
    int gridPixels = 0;
    for (int y = 20; y < 100; ++y)
        gridPixels += gridColumn (y) != d.ui.colours[1] ? 1 : 0;
    EXPECT_GT (gridPixels, 0) << "the 1 kHz grid line";
    EXPECT_NE (picture.getPixelAt (60, 430), d.ui.colours[1]) << "the input spectrum";
}

INSTANTIATE_TEST_SUITE_P (Renderers, WholeDisplay, ::testing::Values (true, false), rendererName);

namespace
{
/** A software context whose path fills wait until released: a paint that reaches one keeps the painted layer's
    path lock meanwhile, as a stalled paint would. */
struct HeldContext final : juce::LowLevelGraphicsSoftwareRenderer
{
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        entered.signal();
        released.wait (-1);
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    juce::WaitableEvent entered{true}, released{true};
};

/** Collects what JUCE logs while it lives; a thread ended by force is announced there. */
struct LogRecorder final : juce::Logger
{
    LogRecorder() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~LogRecorder() override { juce::Logger::setCurrentLogger (previous); }

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock hold (lock);
        text << message << "\n";
    }
    juce::String getText() const
    {
        const juce::ScopedLock hold (lock);
        return text;
    }

    juce::Logger* previous;
    juce::CriticalSection lock;
    juce::String text;
};
} // namespace

// The worker allocates, so it must never be killed (it could die inside malloc and leave the host's allocator
// locked): the panel's end waits for a cycle however long it takes. Here the cycle is held in band 1's curve
// hand-over by a paint stalled on another thread for three seconds, longer than any stop limit would allow.
ORVANE_THREADED_TEST (CurvePanel, GoingAwayWaitsForAHeldCycleAndNeverKillsTheWorker)
{
    LogRecorder log;
    Display d (false);
    d.useBand (0, 0, 200.0f, 6.0f, stereoSum);
    d.useBand (1, 0, 2000.0f, -6.0f, stereoSum);
    d.settle();
    auto& band0 = d.panel->getSinglePanel (0);
    auto& band1 = d.panel->getSinglePanel (1);
    ASSERT_FALSE (band1.getShownCurve().isEmpty());

    juce::Image canvas (juce::Image::ARGB, (int)kWidth, (int)kHeight, true);
    HeldContext context (canvas);
    std::thread painter (
        [&]
        {
            juce::Graphics g (context);
            band1.paint (g);
        });
    // Whatever fails below, the paint ends and lets the worker go before the panel does.
    const juce::ScopeGuard endPaint{[&]
                                    {
                                        context.released.signal();
                                        if (painter.joinable())
                                            painter.join();
                                    }};
    ASSERT_TRUE (context.entered.wait (20000)) << "band 1's paint reached its fill";

    // The next cycle passes band 0 (its handle moves to the new frequency), then waits for band 1's lock.
    const auto handleBefore = band0.getButtonPos();
    d.set ("freq00", 400.0f);
    runMessages (2 * kwstate::DeferredUpdate::kPollIntervalMs);
    const auto cycles = d.panel->getCycleCount();
    d.time += 0.02;
    d.panel->repaintCallBack (d.time);
    paintComponent (*d.panel, d.ui.colours[1]);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 20000.0;
    while (band0.getButtonPos() == handleBefore && juce::Time::getMillisecondCounterHiRes() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    ASSERT_NE (band0.getButtonPos(), handleBefore) << "the cycle began";
    EXPECT_EQ (d.panel->getCycleCount(), cycles) << "and is held";

    std::thread releaser (
        [&]
        {
            std::this_thread::sleep_for (std::chrono::seconds (3));
            context.released.signal();
        });
    d.panel.reset();
    releaser.join();

    EXPECT_FALSE (log.getText().contains ("killing thread")) << log.getText();
}
