#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "TestSupport.h"
#include "panel/BandButtonPanel.h"
#include "panel/ControlPanel.h"

namespace
{
using orvane_test::runMessages;

/** The band row and the control strip in a real window, placed as in the editor's design (row at (36, 514),
    strip at (38, 526), here shifted up by 500), driven by mouse events through the window. */
struct OnScreenControls : orvane_test::ProcessorUIFixture
{
    OnScreenControls()
    {
        content.setBounds (100, 100, 800, 170);
        content.addAndMakeVisible (row);
        content.addAndMakeVisible (strip);
        row.setBounds (36, 14, 370, 25);
        strip.setBounds (38, 26, 760, 135);
        content.addToDesktop (0);
        content.setVisible (true);
        runMessages (200);
    }
    ~OnScreenControls() { content.removeFromDesktop(); }

    /** A mouse event at a point of `target`, as the window system reports it to the window. */
    void mouse (juce::Component& target, juce::Point<int> local, juce::ModifierKeys mods)
    {
        const auto inWindow = content.getLocalPoint (&target, local).toFloat();
        now += 30;
        content.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, mods,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, now);
    }
    /** The pointer arrives, then the button goes down: the window system reports the move first. */
    void press (juce::Component& target, juce::Point<int> at)
    {
        mouse (target, at, {});
        mouse (target, at, juce::ModifierKeys::leftButtonModifier);
    }
    void release (juce::Component& target, juce::Point<int> at) { mouse (target, at, {}); }
    void click (juce::Component& target, juce::Point<int> at)
    {
        press (target, at);
        release (target, at);
    }

    float bandPlain (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    juce::Component content;
    BandButtonPanel row{processor.parameters, processor.parametersNA, ui};
    kwpanel::ControlPanel strip{processor, ui};
    juce::int64 now = juce::Time::currentTimeMillis();
};

TEST (BandControlsOnScreen, ClickADragAndADoubleClickReachTheRightBand)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    OnScreenControls s;
    orvane_test::setPlain (s.processor.parameters, "bypass03", 0.0f);
    orvane_test::setPlain (s.processor.parameters, "dynamic_on03", 1.0f);

    // A click on band 4's button selects band 3; the strip follows.
    s.click (s.row.getBandButton (3), {20, 12});
    orvane_test::runMessagesUntil ([&] { return s.strip.getLeftPanel().getBand() == 3u && s.strip.getRightPanel().isVisible(); },
                                   20000);
    EXPECT_EQ (s.strip.getLeftPanel().getBand(), 3u);
    EXPECT_TRUE (s.strip.getRightPanel().isVisible());

    // Dragging the frequency knob up moves band 3's frequency in one gesture.
    auto& knob = s.strip.getLeftPanel().getFreqKnob();
    orvane_test::GestureLog log (orvane_test::GestureLog::of (s.processor.parameters, {"freq03", "freq00"}));
    const float before = s.bandPlain ("freq03");
    const juce::Point<int> centre (36, 36);
    s.press (knob, centre);
    for (int dy = 10; dy <= 100; dy += 10)
        s.mouse (knob, centre.translated (0, -dy), juce::ModifierKeys::leftButtonModifier);
    s.release (knob, centre.translated (0, -100));
    orvane_test::runMessagesPastPostedWork();
    EXPECT_GT (s.bandPlain ("freq03"), before * 1.5f);
    ASSERT_GE (log.events.size(), 3u);
    EXPECT_EQ (log.events.front(), "begin freq03");
    EXPECT_EQ (log.events.back(), "end freq03");
    EXPECT_EQ (std::count (log.events.begin(), log.events.end(), "begin freq03"), 1);
    EXPECT_EQ (std::count (log.events.begin(), log.events.end(), "value freq00"), 0);

    // A double-click on band 6's button selects it and bypasses it.
    auto& six = s.row.getBandButton (5);
    const bool wasBypassed = s.bandPlain ("bypass05") >= 0.5f;
    s.click (six, {20, 12});
    s.click (six, {20, 12});
    orvane_test::runMessagesUntil (
        [&] { return s.strip.getLeftPanel().getBand() == 5u && (s.bandPlain ("bypass05") >= 0.5f) != wasBypassed; }, 20000);
    EXPECT_EQ (s.strip.getLeftPanel().getBand(), 5u);
    EXPECT_EQ (s.bandPlain ("bypass05") >= 0.5f, !wasBypassed);

    orvane_test::savePng (s.content.createComponentSnapshot (s.content.getLocalBounds()), "band_controls_on_screen");
}
} // namespace
