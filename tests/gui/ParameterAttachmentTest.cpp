/*
 * Checks that the button, slider and combo box attachments keep a control and its host parameter
 * in step in both directions. A test builds a Rig, binds controls to its parameters, changes one
 * side and reads the other, while a gesture log records what reached the host as begin, value and
 * end events. Changes made on the test's own thread are expected in the control at once; changes
 * made on another thread are expected only after the message loop has run. The log also shows that
 * a control following its parameter writes nothing back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "ThreadedTest.h"
#include "gui/ButtonCusAttachment.h"
#include "gui/ComboBoxAttachment.h"
#include "gui/SliderAttachment.h"
#include "parameters/HostParameters.h"
#include "parameters/TreeFixture.h"

namespace kwgui
{
namespace
{
using orvane_test::GestureLog;
using orvane_test::runMessages;

// Rig's gesture log names the same four ids, so a parameter added here goes unlogged until its id
// is added there too.
juce::AudioProcessorValueTreeState::ParameterLayout bandLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (kwp::bypass::get ("00"), kwp::flux::get ("00"), kwp::lrType::get ("00"), kwp::freq::get ("00"));
    return layout;
}

// Members initialise in declaration order, so the tree exists before the references into it are
// taken and before the log attaches to it.
struct Rig
{
    orvane_test::Tree t{bandLayout()};
    juce::RangedAudioParameter& flux = t.at ("flux00");
    juce::RangedAudioParameter& bypass = t.at ("bypass00");
    GestureLog log{GestureLog::of (t.tree, {"flux00", "bypass00", "lr_type00", "freq00"})};
};

/** Sets a plain value from another thread, as a host's automation arrives inside the audio callback. */
void setFromAudioThread (juce::RangedAudioParameter& p, float plain)
{
    // The join means the write is over on return, so what is still outstanding afterwards is
    // message-thread work.
    std::thread ([&p, plain] { p.setValueNotifyingHost (p.convertTo0to1 (plain)); }).join();
}

TEST (ButtonCusAttachment, FollowsTheParameterSilentlyAndWritesClicksAsOneGesture)
{
    Rig rig;
    juce::ToggleButton button;
    button.setClickingTogglesState (true);
    int clicks = 0, stateChanges = 0;
    // Both counters are in place before the attachment is built, so a notification from its first
    // update would be counted as well.
    button.onClick = [&] { ++clicks; };
    button.onStateChange = [&] { ++stateChanges; };

    ButtonCusAttachment<false> attachment (rig.t.tree, "flux00", button);
    EXPECT_TRUE (button.getToggleState()) << "the initial 0.5 reaches the button at once";

    const struct
    {
        float plain;
        bool on;
    } cases[] = {{0.49f, false}, {0.5f, true}, {0.0f, false}, {1.0f, true}};
    // The button starts on, so each case has to flip it. The limit counts as on: 0.49 gives off,
    // 0.5 gives on.
    for (const auto& c : cases)
    {
        orvane_test::setPlain (rig.t.tree, "flux00", c.plain);
        EXPECT_EQ (button.getToggleState(), c.on) << c.plain;
    }
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (stateChanges, 0);
    // Drops the value events of the cases above, so that the comparison below sees the click
    // alone.
    rig.log.events.clear();

    // A user click on a button that is on turns it off and writes 0 as one complete gesture.
    button.triggerClick();
    // triggerClick() only posts the click, so the message loop has to run before anything can be
    // checked.
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return clicks > 0; }, 20000)) << "the click arrives";
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (rig.flux.getValue(), 0.0f);
    EXPECT_EQ (rig.log.events, (std::vector<std::string>{"begin flux00", "value flux00", "end flux00"}));
    EXPECT_EQ (clicks, 1);
}

TEST (ButtonCusAttachment, NotifyingVariantTellsTheButtonsListeners)
{
    Rig rig;
    juce::ToggleButton button;
    int stateChanges = 0;
    button.onStateChange = [&] { ++stateChanges; };
    ButtonAttachment attachment (rig.t.tree, "bypass00", button);
    ASSERT_TRUE (button.getToggleState()); // bands start bypassed
    stateChanges = 0;

    orvane_test::setPlain (rig.t.tree, "bypass00", 0.0f);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_GT (stateChanges, 0);
    EXPECT_TRUE (rig.log.events == std::vector<std::string>{"value bypass00"}) << "the setter writes nothing back";
}

ORVANE_THREADED_TEST (ParameterAttachment, ChangesFromTheAudioThreadArriveOnTheMessageThreadWithinAPoll)
{
    Rig rig;
    juce::ToggleButton button;
    juce::Slider slider;
    juce::ComboBox box;
    box.addItemList (kwp::lrType::choices, 1);
    ButtonCusAttachment<false> buttonAttachment (rig.t.tree, "bypass00", button);
    SliderAttachment sliderAttachment (rig.t.tree, "freq00", slider);
    ComboBoxAttachment boxAttachment (rig.t.tree, "lr_type00", box);

    setFromAudioThread (rig.bypass, 0.0f);
    setFromAudioThread (rig.t.at ("freq00"), 250.0f);
    setFromAudioThread (rig.t.at ("lr_type00"), 3.0f);
    // Nothing was run on the audio thread: the controls still show the old values.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_DOUBLE_EQ (slider.getValue(), 1000.0);
    EXPECT_EQ (box.getSelectedItemIndex(), 0);

    // The poll brings them; a loaded machine may run it late.
    EXPECT_TRUE (orvane_test::runMessagesUntil (
        [&] { return !button.getToggleState() && slider.getValue() < 1000.0 && box.getSelectedItemIndex() == 3; },
        20000));
    EXPECT_FALSE (button.getToggleState());
    // The value went to 0..1 and back in float, hence the tolerance.
    EXPECT_NEAR (slider.getValue(), 250.0, 0.05);
    EXPECT_EQ (box.getSelectedItemIndex(), 3);
    // One value event per parameter makes three; a control writing back would add more.
    EXPECT_EQ (rig.log.events.size(), 3u) << "the controls wrote nothing back";
}

TEST (SliderAttachment, EveryEditReachesTheHostInsideAGesture)
{
    Rig rig;
    juce::Slider slider;
    SliderAttachment attachment (rig.t.tree, "freq00", slider);
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 10.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 20000.0);
    // The arithmetic middle of 10 to 20000 is 10005, so 1000 at half the travel shows a skewed
    // mapping.
    EXPECT_NEAR (slider.valueToProportionOfLength (1000.0), 0.5, 1e-6) << "the parameter's own mapping";

    // Typed entry and code set the value outside a drag: one complete gesture each.
    slider.setValue (2000.0, juce::sendNotificationSync);
    EXPECT_EQ (rig.log.events, (std::vector<std::string>{"begin freq00", "value freq00", "end freq00"}));

    // A drag: one gesture around all of its values.
    rig.log.events.clear();
    {
        // The drag begins when this object is built and ends when it is destroyed, so the block
        // must close before the log is compared.
        const juce::Slider::ScopedDragNotification drag (slider);
        slider.setValue (3000.0, juce::sendNotificationSync);
        slider.setValue (4000.0, juce::sendNotificationSync);
    }
    EXPECT_EQ (rig.log.events,
               (std::vector<std::string>{"begin freq00", "value freq00", "value freq00", "end freq00"}));
}

TEST (ComboBoxAttachment, SelectionWritesItsIndexAsOneGesture)
{
    Rig rig;
    juce::ComboBox box;
    box.addItemList (kwp::lrType::choices, 1);
    ComboBoxAttachment attachment (rig.t.tree, "lr_type00", box);
    EXPECT_EQ (box.getSelectedItemIndex(), 0);

    box.setSelectedItemIndex (4, juce::sendNotificationSync);
    // Choices normalise as index / (count - 1): with five choices, index 4 gives 4 / 4 = 1.
    EXPECT_EQ (rig.t.at ("lr_type00").getValue(), 1.0f);
    EXPECT_EQ (rig.log.events, (std::vector<std::string>{"begin lr_type00", "value lr_type00", "end lr_type00"}));
}
} // namespace
} // namespace kwgui
