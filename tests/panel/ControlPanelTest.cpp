/*
 * Binds a control strip to a real processor and checks how its left and right panels follow the
 * selected band: visibility, locking, dimming, rebinding, typed values and layout. A test writes
 * parameters, runs the message loop with settle() or pumpUntil(), then reads the controls; edits
 * made on a control are read back from the parameters at once. The loop must run in between
 * because parameter changes reach the controls through deferred updates, also when another thread
 * made them. The last tests need no strip: they check the knob drag settings as plain functions
 * and the gestures a band reset sends.
 */
#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "PanelTestSupport.h"
#include "TestSupport.h"
#include "panel/ControlPanel.h"
#include "panel/KnobSettings.h"

namespace kwpanel
{
namespace
{
using orvane_test::runMessages;
using orvane_test::setPlain;

/** Components keep their alpha in 8 bits. */
constexpr float kControlAlphaStep = 1.0f / 255.0f;

/** The strip at its place in the design (1100 × 135), on a real processor, bound to band 0. */
struct StripRig : orvane_test::ProcessorUIFixture
{
    // The strip already exists when this body runs, so these writes reach it as ordinary changes.
    // They give the tests a known start: no band dynamic, none bypassed, band 0 selected.
    StripRig()
    {
        for (int band = 0; band < 8; ++band)
        {
            setBandPlain ("dynamic_on", band, 0.0f);
            setBandPlain ("bypass", band, 0.0f);
        }
        select (0);
        strip.setSize (1100, 135);
        settle();
    }

    void setBandPlain (const char* stem, int band, float value)
    {
        setPlain (processor.parameters, kwp::appendSuffix (stem, (size_t)band), value);
    }
    float bandPlain (const char* stem, int band)
    {
        auto* p = processor.parameters.getParameter (kwp::appendSuffix (stem, (size_t)band));
        return p->convertFrom0to1 (p->getValue());
    }
    // The selection lives in parametersNA, while the band values above live in parameters.
    void select (int band) { setPlain (processor.parametersNA, "selected_band_idx", (float)band); }
    /** Lets updates and fades run their course. */
    static void settle()
    {
        // However late a loaded machine runs them, the posted work and a few polls have had their turn.
        orvane_test::runMessagesPastPostedWork();
        // Three poll intervals give a change that just missed one poll further turns to be picked
        // up.
        orvane_test::runMessagesPastTimersDueWithin (3 * kwstate::DeferredUpdate::kPollIntervalMs);
    }

    LeftControlPanel& left() { return strip.getLeftPanel(); }
    RightControlPanel& right() { return strip.getRightPanel(); }

    // Declared in the derived rig, so it is destroyed before the processor and ui it refers to.
    ControlPanel strip{processor, ui};
};

/** A flag that a one-shot timer started now raises after `ms`: once it is up, every timer that fell due sooner
    has run. */
std::shared_ptr<std::atomic<bool>> timerDueIn (int ms)
{
    // The timer's lambda shares ownership of the flag, so the flag stays valid even if the test
    // has ended before the timer fires.
    auto due = std::make_shared<std::atomic<bool>> (false);
    juce::Timer::callAfterDelay (ms, [due] { due->store (true); });
    return due;
}

/** Runs the message loop for up to `ms`, calling `probe` every 5 ms; stops early when it returns true. */
bool pumpUntil (int ms, const std::function<bool()>& probe)
{
    // The limit counts rounds, not measured time: 20000 means up to 4000 rounds of 5 ms, which may
    // last longer on a slow machine. The probe first runs after a round of messages, so with `ms`
    // at 0 it is not called and the result is false.
    for (int t = 0; t < ms; t += 5)
    {
        runMessages (5);
        if (probe())
            return true;
    }
    return false;
}

TEST (ControlPanel, DynamicsControlsShowOnlyForADynamicBand)
{
    StripRig rig;
    EXPECT_FALSE (rig.right().isVisible());

    // Dynamics switched on for the selected band: the panel fades in.
    rig.setBandPlain ("dynamic_on", 0, 1.0f);
    // Visibility alone would be true from the start of the fade, so the wait also asks for full
    // alpha.
    EXPECT_TRUE (pumpUntil (20000, [&] { return rig.right().isVisible() && rig.right().getAlpha() >= 1.0f; }));

    // Another band's switch changes nothing here.
    rig.setBandPlain ("dynamic_on", 4, 0.0f);
    // No change is expected, so there is no condition to wait for and a fixed wait is used.
    StripRig::settle();
    EXPECT_TRUE (rig.right().isVisible());

    // A switch between two dynamic bands never dims the panel.
    rig.setBandPlain ("dynamic_on", 2, 1.0f);
    // Band 2 is made dynamic before it is selected; in the other order the strip could meet a band
    // without dynamics and hide the panel.
    rig.select (2);
    // Watched until the switch has arrived and a fade would have run its course.
    float lowest = 1.0f;
    // The timer starts right after the selection, so the watch lasts at least 200 ms even if the
    // band switch arrives at once.
    const auto fadeTime = timerDueIn (200);
    // The probe samples as well as decides. A hidden panel counts as alpha 0, so a brief hide is
    // caught like a dip, and sampling stops only when the time is up and the right panel has
    // reached band 2.
    pumpUntil (20000,
               [&]
               {
                   lowest = std::min (lowest, rig.right().isVisible() ? rig.right().getAlpha() : 0.0f);
                   return fadeTime->load() && rig.right().getBand() == 2u;
               });
    EXPECT_EQ (lowest, 1.0f);
    EXPECT_EQ (rig.right().getBand(), 2u);

    // A band without dynamics hides it at the next update, without a fade.
    rig.select (3);
    // The left panel's band shows that the switch has arrived. The right panel is then checked
    // without further waiting, so a fade-out would fail here.
    pumpUntil (20000, [&] { return rig.left().getBand() == 3; });
    EXPECT_FALSE (rig.right().isVisible());

    // Switching dynamics off on the selected band hides it too.
    rig.select (2);
    EXPECT_TRUE (pumpUntil (20000, [&] { return rig.right().isVisible() && rig.right().getAlpha() >= 1.0f; }));
    rig.setBandPlain ("dynamic_on", 2, 0.0f);
    EXPECT_TRUE (pumpUntil (20000, [&] { return !rig.right().isVisible(); }));
}

TEST (ControlPanel, PassFiltersLockTheTypeBoxAndTheGainKnob)
{
    StripRig rig;
    auto& typeBox = rig.left().getFTypeBox();
    auto& gain = rig.left().getGainKnob();

    rig.setBandPlain ("f_type", 0, 3.0f);
    StripRig::settle();
    // Half alpha cannot be stored exactly in 8 bits: 127 / 255 is 0.498 and 128 / 255 is 0.502,
    // both within one step of 0.5.
    EXPECT_NEAR (typeBox.getAlpha(), 0.5f, kControlAlphaStep);
    // The lock counts if either the outer control or its inner box is disabled; unlocking below
    // needs both enabled.
    EXPECT_FALSE (typeBox.isEnabled() && typeBox.getBox().isEnabled());
    EXPECT_EQ (typeBox.getTooltip(), "Current filter type (not changeable)");
    // Both flags start as true, so a false afterwards can only come from the call.
    bool interceptsSelf = true, interceptsChildren = true;
    gain.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    // Only clicks on the knob itself are checked; what its children accept is left open.
    EXPECT_FALSE (interceptsSelf);

    rig.setBandPlain ("f_type", 0, 0.0f);
    StripRig::settle();
    EXPECT_EQ (typeBox.getAlpha(), 1.0f);
    EXPECT_TRUE (typeBox.isEnabled() && typeBox.getBox().isEnabled());
    EXPECT_EQ (typeBox.getTooltip(), "Select the filter type for this band.");
    gain.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_TRUE (interceptsSelf);
}

TEST (ControlPanel, BypassDimsTheShapeControlsButNotPowerAndSolo)
{
    StripRig rig;
    auto& left = rig.left();
    rig.setBandPlain ("bypass", 0, 1.0f);
    StripRig::settle();

    // The knobs' name and value labels join this list below, while the knobs themselves are
    // checked only for being disabled, not for their alpha.
    std::vector<juce::Component*> dimmed{&left.getFTypeBox(), &left.getSlopeBox(), &left.getLRTypeBox(),
                                         &left.getPitchLabel()};
    for (auto* knob : {&left.getFreqKnob(), &left.getGainKnob(), &left.getQKnob()})
    {
        dimmed.push_back (&knob->getNameLabel());
        dimmed.push_back (&knob->getValueLabel());
        EXPECT_FALSE (knob->isEnabled());
    }
    for (auto* c : dimmed)
    {
        EXPECT_NEAR (c->getAlpha(), 0.5f, kControlAlphaStep) << c->getName();
        EXPECT_FALSE (c->isEnabled());
    }
    for (auto* b : {left.getBypassButton(), left.getSoloButton()})
    {
        // The button comes as a pointer, so a null ends the test here before it is used.
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (b->getAlpha(), 1.0f);
        EXPECT_TRUE (b->isEnabled());
    }
    EXPECT_TRUE (left.getBypassButton()->getToggleState());

    rig.setBandPlain ("bypass", 0, 0.0f);
    StripRig::settle();
    // The same pointers are used again, so changing the bypass must keep these controls alive and
    // not rebuild them.
    for (auto* c : dimmed)
    {
        EXPECT_EQ (c->getAlpha(), 1.0f);
        EXPECT_TRUE (c->isEnabled());
    }
}

ORVANE_THREADED_TEST (ControlPanel, AutomaticTimesLockTheirDialsOnly)
{
    StripRig rig;
    rig.setBandPlain ("dynamic_on", 0, 1.0f);
    rig.setBandPlain ("autoAttack", 0, 0.0f);
    rig.setBandPlain ("autoRelease", 0, 0.0f);
    StripRig::settle();
    // The checks go to the slider inside each knob, since it is the dial that gets dimmed and
    // disabled.
    auto& attack = rig.right().getAttackKnob().getSlider();
    auto& release = rig.right().getReleaseKnob().getSlider();
    EXPECT_EQ (attack.getAlpha(), 1.0f);

    rig.setBandPlain ("autoAttack", 0, 1.0f);
    StripRig::settle();
    EXPECT_NEAR (attack.getAlpha(), 0.5f, kControlAlphaStep);
    EXPECT_FALSE (attack.isEnabled());
    // Attack and release lock separately: the release dial must stay untouched while only attack
    // is automatic.
    EXPECT_EQ (release.getAlpha(), 1.0f);
    EXPECT_TRUE (release.isEnabled());
    EXPECT_TRUE (rig.right().getAutoAttackButton().getToggleState());

    // Automation arriving on the audio thread reaches the dial on the message thread.
    std::thread ([&] { rig.setBandPlain ("autoRelease", 0, 1.0f); }).join();
    // The thread has been joined, so the parameter is already written; what remains is for this
    // message loop to carry it to the dial.
    StripRig::settle();
    EXPECT_NEAR (release.getAlpha(), 0.5f, kControlAlphaStep);
    EXPECT_FALSE (release.isEnabled());

    rig.setBandPlain ("autoAttack", 0, 0.0f);
    StripRig::settle();
    // Attack unlocks while release is still automatic, so the two are told apart in this direction
    // too.
    EXPECT_EQ (attack.getAlpha(), 1.0f);
    EXPECT_TRUE (attack.isEnabled());
}

TEST (ControlPanel, ABandSwitchRebindsEveryControl)
{
    StripRig rig;
    // Band 2 gets its values before it is selected, so the switch itself has to load them into the
    // controls.
    rig.setBandPlain ("solo", 2, 1.0f);
    rig.setBandPlain ("freq", 2, 250.0f);
    rig.setBandPlain ("threshold", 2, -20.0f);
    // 99 is no band index, so a 2 afterwards proves that the callback ran.
    size_t reported = 99;
    rig.strip.func1 = [&] (size_t band) { reported = band; };

    rig.select (2);
    StripRig::settle();
    EXPECT_EQ (reported, 2u);
    auto& left = rig.left();
    ASSERT_NE (left.getBypassButton(), nullptr);

    // The buttons show band 2's pictures (power pair 8 + 2, solo pair 16 + 2) and its values.
    kwgui::ImageToggleButton power (rig.ui, kwgui::ImageToggleButton::Type{10}, kwgui::multilingual::kNoTooltip);
    kwgui::ImageToggleButton solo (rig.ui, kwgui::ImageToggleButton::Type{18}, kwgui::multilingual::kNoTooltip);
    // The picture depends on the toggle state, so the reference must be switched on like band 2's
    // solo. The power reference stays off, as band 2 is not bypassed.
    solo.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (orvane_test::samePicture (*left.getBypassButton(), power));
    EXPECT_TRUE (orvane_test::samePicture (*left.getSoloButton(), solo));
    // Band 1's solo picture differs, so the comparison tells bands apart.
    kwgui::ImageToggleButton otherSolo (rig.ui, kwgui::ImageToggleButton::Type{17}, kwgui::multilingual::kNoTooltip);
    otherSolo.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (orvane_test::samePicture (*left.getSoloButton(), otherSolo));
    EXPECT_FALSE (left.getBypassButton()->getToggleState());
    EXPECT_TRUE (left.getSoloButton()->getToggleState());

    // The tolerance allows for rounding on the way through the parameter's float 0 to 1 value.
    EXPECT_NEAR (left.getFreqKnob().getSlider().getValue(), 250.0, 0.05);
    // The nearest semitone is named: 250 Hz lies between B3 at 246.9 Hz and the next note at 261.6
    // Hz, and is closer to B3.
    EXPECT_EQ (left.getPitchLabel().getLabel().getText(), "B3");
    EXPECT_DOUBLE_EQ (rig.right().getThresholdKnob().getSlider().getValue(), -20.0);

    // Edits now reach band 2, and band 0 is left alone.
    left.getFreqKnob().getSlider().setValue (500.0, juce::sendNotificationSync);
    EXPECT_NEAR (rig.bandPlain ("freq", 2), 500.0f, 0.05f);
    EXPECT_NE (rig.bandPlain ("freq", 0), 500.0f);
    left.getBypassButton()->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (rig.bandPlain ("bypass", 2), 1.0f);
    // The bypass of band 0 was cleared by the rig, so a button still bound to the old band would
    // show up as 1 here.
    EXPECT_EQ (rig.bandPlain ("bypass", 0), 0.0f);
}

TEST (ControlPanel, TypedEntriesReachTheBand)
{
    StripRig rig;
    rig.setBandPlain ("dynamic_on", 0, 1.0f);
    StripRig::settle();

    // Does what typed entry comes down to without opening an editor: the knob turns the text into
    // a value, and the slider passes it on synchronously.
    const auto enter = [] (kwgui::TwoValueRotarySlider& knob, const char* text)
    { knob.getSlider().setValue (knob.valueFromTypedText (text), juce::sendNotificationSync); };

    // The suffix k works in either case, and so do note names. Octave numbers step at A, not at C:
    // A4 is 440 Hz, yet c3 is 261.6 Hz, one semitone above the B3 expected in the band switch
    // test.
    const struct
    {
        const char* text;
        float hz;
    } frequencies[] = {{"2k", 2000.0f}, {"1.5K", 1500.0f}, {"A4", 440.0f}, {"250", 250.0f}, {"c3", 261.6f}};
    for (const auto& c : frequencies)
    {
        enter (rig.left().getFreqKnob(), c.text);
        // The tolerance also covers the rounded note value, as middle C is nearer 261.63 Hz.
        EXPECT_NEAR (rig.bandPlain ("freq", 0), c.hz, 0.06f) << c.text;
    }

    // The ratio knob takes a percentage of its range: "flux" runs 0 to 1.
    enter (rig.right().getRatioKnob(), "50");
    EXPECT_FLOAT_EQ (rig.bandPlain ("flux", 0), 0.5f);
    // An entry above 100 per cent ends at the top of the range: 150 gives 1.0, not 1.5.
    enter (rig.right().getRatioKnob(), "150");
    EXPECT_FLOAT_EQ (rig.bandPlain ("flux", 0), 1.0f);
}

TEST (ControlPanel, LayoutInDesignUnits)
{
    StripRig rig;
    // The right panel shows only for a dynamic band, and the pictures saved below should include
    // it.
    rig.setBandPlain ("dynamic_on", 0, 1.0f);
    StripRig::settle();
    auto& l = rig.left();
    auto& r = rig.right();

    const struct
    {
        juce::Component* component;
        // Bounds are relative to each component's parent, so the controls of the right panel count
        // from its own left edge, not from 387.
        juce::Rectangle<int> bounds;
    } cases[] = {{&l, {0, 7, 370, 130}},
                 {&r, {387, 0, 370, 135}},
                 {l.getBypassButton(), {15, 31, 20, 20}},
                 {l.getSoloButton(), {14, 97, 22, 22}},
                 {&l.getFTypeBox(), {274, 28, 80, 20}},
                 {&l.getSlopeBox(), {274, 64, 80, 20}},
                 {&l.getLRTypeBox(), {274, 100, 80, 20}},
                 {&l.getFreqKnob(), {46, 25, 73, 95}},
                 {&l.getQKnob(), {117, 25, 73, 95}},
                 {&l.getGainKnob(), {188, 25, 73, 95}},
                 {&l.getPitchLabel(), {10, 63, 30, 22}},
                 {&l.getResetComponent(), {0, 0, 0, 0}},
                 {&r.getDirectionButton(), {130, 0, 54, 23}},
                 {&r.getAutoAttackButton(), {213, 0, 54, 23}},
                 {&r.getAutoReleaseButton(), {296, 0, 54, 23}},
                 {&r.getThresholdKnob(), {25, 24, 76, 103}},
                 {&r.getRatioKnob(), {124, 33, 67, 94}},
                 {&r.getAttackKnob(), {207, 33, 67, 94}},
                 {&r.getReleaseKnob(), {290, 33, 67, 94}}};
    for (const auto& c : cases)
    {
        ASSERT_NE (c.component, nullptr);
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.bounds.toString();
    }
    // Component bounds are whole pixels and leave the transform out, so the extra half pixel down
    // has to be checked separately.
    EXPECT_TRUE (l.getSlopeBox().getTransform() == juce::AffineTransform::translation (0.0f, 0.5f));

    // Knobs follow the drag sensitivity and style of the interface state at every restyle.
    rig.ui.dragSensitivity = 0.5f;
    rig.ui.rotaryStyleIdx = 1;
    // The new settings are plain fields of the interface state; this call is what makes the knobs
    // read them.
    rig.strip.sendLookAndFeelChange();
    for (auto* knob : {&l.getFreqKnob(), &l.getQKnob(), &r.getAttackKnob(), &r.getThresholdKnob()})
    {
        // 500 pixels at sensitivity 1 become 500 / 0.5 = 1000 at half the sensitivity.
        EXPECT_EQ (knob->getSlider().getMouseDragSensitivity(), 1000);
        EXPECT_EQ (knob->getSlider().getSliderStyle(), juce::Slider::RotaryHorizontalDrag);
    }

    auto picture = orvane_test::paintComponent (rig.strip, rig.ui.colours[1]);
    // The picture is saved for viewing and not compared with anything.
    orvane_test::savePng (picture, "control_strip");
    rig.setBandPlain ("bypass", 0, 1.0f);
    rig.setBandPlain ("autoAttack", 0, 1.0f);
    StripRig::settle();
    orvane_test::savePng (orvane_test::paintComponent (rig.strip, rig.ui.colours[1]), "control_strip_bypassed");
}

TEST (KnobSettings, DragDistanceStaysFiniteAndPositive)
{
    // The distance is 500 divided by the sensitivity, kept within 1 to 50000 pixels. Zero,
    // negative and tiny values end at the same 50000 as 0.01, infinity ends at 1, and a NaN counts
    // as sensitivity 1.
    const struct
    {
        float sensitivity;
        int pixels;
    } cases[] = {{1.0f, 500},
                 {0.5f, 1000},
                 {2.0f, 250},
                 {0.01f, 50000},
                 {0.0f, 50000},
                 {-3.0f, 50000},
                 {std::numeric_limits<float>::quiet_NaN(), 500},
                 {std::numeric_limits<float>::infinity(), 1},
                 {1.0e-30f, 50000}};
    for (const auto& c : cases)
        EXPECT_EQ (knobDragDistance (c.sensitivity), c.pixels) << c.sensitivity;

    EXPECT_EQ (knobStyleFor (0), juce::Slider::Rotary);
    EXPECT_EQ (knobStyleFor (2), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knobStyleFor (4), juce::Slider::RotaryHorizontalVerticalDrag) << "outside the table: the default";
    // Converting -1 to size_t gives the largest index there is, so a "none" value of -1 also falls
    // back to the default style.
    EXPECT_EQ (knobStyleFor (size_t (-1)), juce::Slider::RotaryHorizontalVerticalDrag);
}
} // namespace
} // namespace kwpanel

namespace kwpanel
{
namespace
{
TEST (ResetComponent, ResetsTheBandOrItsWholeLassoGroup)
{
    orvane_test::ProcessorUIFixture f;
    for (size_t band = 0; band < 8; ++band)
        orvane_test::setPlain (f.processor.parametersNA, kwstate::appendSuffix ("active", band), 1.0f);
    std::vector<juce::RangedAudioParameter*> actives;
    for (size_t band = 0; band < 8; ++band)
        actives.push_back (f.processor.parametersNA.getParameter (kwstate::appendSuffix ("active", band)));
    // The log watches all eight bands and starts after they were switched on, so it holds nothing
    // but the resets, and a reset of a wrong band would appear in it.
    orvane_test::GestureLog log (actives);
    ResetComponent reset (f.processor.parameters, f.processor.parametersNA, f.ui);

    // Band 4 outside any group: only its own band.
    reset.bandIdx = 4;
    // The events are checked without running messages, so the whole gesture has to happen inside
    // the call.
    reset.resetBands();
    EXPECT_EQ (log.events, (std::vector<std::string>{"begin active04", "value active04", "end active04"}));

    // Band 5 in a group with 1 and 6: all three, in band order, one gesture each.
    log.events.clear();
    for (const size_t band : {1u, 5u, 6u})
        f.ui.isBandInLasso[band].store (true);
    // The reset starts from band 5, yet band 1 comes first in the log: the order follows the band
    // index, not the band that was asked for.
    reset.bandIdx = 5;
    reset.resetBands();
    EXPECT_EQ (log.events, (std::vector<std::string>{"begin active01", "value active01", "end active01",
                                                     "begin active05", "value active05", "end active05",
                                                     "begin active06", "value active06", "end active06"}));
    // A reset writes 0 to `active`, switching the band off, while band 2, outside the group, keeps
    // its 1.
    EXPECT_EQ (actives[6]->getValue(), 0.0f);
    EXPECT_EQ (actives[2]->getValue(), 1.0f);
}
} // namespace
} // namespace kwpanel
