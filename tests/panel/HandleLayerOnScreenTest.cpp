/*
 * Drives the handle layer through a real desktop window, so that hover, press and release arrive
 * as window events instead of direct calls to the layer's handlers. OnScreenLayer sets up two
 * bands, puts the layer in the window and offers pointer moves and clicks in layer coordinates;
 * both run the message loop afterwards, so that posted reactions are done before the checks. The
 * tests compare logged messages, parameter gestures and the pop-ups' visibility, and skip without
 * a display.
 */
#include "panel/HandleLayerTestSupport.h"

using namespace orvane_test;

namespace
{
/** The handle layer in a real window, the pointer driven through the window as the window system would. */
struct OnScreenLayer
{
    OnScreenLayer()
    {
        h.setBand (0, 0, 300.0f, 0.0f);
        h.setBand (4, 0, 3000.0f, 6.0f);
        h.set ("selected_band_idx", 0.0f);
        h.settle();
        window.content.addAndMakeVisible (h.layer);
        window.show();
        h.settle();
    }

    juce::Point<int> handleOf (size_t b) { return h.band (b).mainDragger.getShownButtonPos().roundToInt(); }

    void pointerTo (juce::Point<int> p)
    {
        ASSERT_TRUE (window.movePointer (h.layer, p));
        runMessagesPastPostedWork();
    }

    /** A press and release of the left button where the pointer is. */
    void click (juce::Point<int> p)
    {
        auto* peer = window.window.getPeer();
        const auto at = window.window.getLocalPoint (&h.layer, p).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        // Press and release go to the peer in window coordinates at the same spot, the release
        // stamped 30 ms later without waiting, so the pair counts as a click and not as a drag.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                now + 30);
        runMessagesPastPostedWork();
    }

    // Declared before the window, so the window goes first on destruction while the layer it shows
    // still exists.
    HandleLayer h;
    OnScreenWindow window{{100, 100, 860, 440}};
};
} // namespace

TEST (HandleLayerOnScreen, HoverShowsThePopUpAndTheBandAndLeavingFadesItOut)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    OnScreenLayer s;
    ActionLog log (s.h.layer);

    // Starts on an empty spot and drops what that logs, so the next move is a real entry into the
    // handle.
    s.pointerTo ({20, 20});
    log.messages.clear();
    s.pointerTo (s.handleOf (4));
    EXPECT_EQ (log.messages, juce::StringArray ("-1", "4")) << log.messages.joinIntoString (" ");
    auto& popUp = s.h.band (4).buttonPopUp;
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_FALSE (s.h.band (0).buttonPopUp.isVisible());
    EXPECT_EQ (s.h.layer.getWheelBandIdx(), 4u);
    ASSERT_NE (s.h.layer.getWheelParameter (0), nullptr);
    EXPECT_EQ (s.h.layer.getWheelParameter (0)->getParameterID(), "Q04") << "the wheel follows the hovered band";

    log.messages.clear();
    s.pointerTo ({20, 420});
    EXPECT_EQ (log.messages, juce::StringArray ("-1")) << "leaving sends -1 only";
    EXPECT_TRUE (popUp.isVisible()) << "not before the check";
    runMessagesPastTimersDueWithin (kwpanel::ButtonPanel::kPopUpCheckDelayMs + 150);
    EXPECT_FALSE (popUp.isVisible()) << "hidden once the pointer left handle and pop-up";
}

TEST (HandleLayerOnScreen, PressingAHandleSelectsItsBandOnceAndShowsItsPopUp)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    OnScreenLayer s;
    GestureLog log (GestureLog::of (s.h.processor.parametersNA, {"selected_band_idx"}));

    // The constructor already selected band 0, so this click must leave the parameter without a
    // gesture; the click on band 4 below has to begin exactly one.
    s.pointerTo (s.handleOf (0));
    s.click (s.handleOf (0));
    EXPECT_TRUE (log.events.empty()) << "the selected band's handle writes nothing";

    s.pointerTo (s.handleOf (4));
    s.click (s.handleOf (4));
    EXPECT_EQ ((size_t)s.h.get ("selected_band_idx"), 4u);
    EXPECT_EQ (log.count ("begin selected_band_idx"), 1);
    EXPECT_TRUE (s.h.band (4).buttonPopUp.isVisible());
    s.h.settle();
    EXPECT_TRUE (s.h.band (4).mainDragger.getButton().getToggleState());
    EXPECT_FALSE (s.h.band (0).mainDragger.getButton().getToggleState());
}
