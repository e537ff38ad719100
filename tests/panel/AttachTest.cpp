/*
 * Checks that attaching controls to a parameter tree pairs them with identifiers by position,
 * appends one attachment per usable pair and skips the rest. Each test builds its own tree from
 * the same four-parameter layout, then reads the result from the array size, the control values or
 * a log of parameter gestures. Attachments are declared after the tree and the controls they bind,
 * so they are destroyed first.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "panel/Attach.h"
#include "parameters/HostParameters.h"
#include "parameters/TreeFixture.h"

namespace kwpanel
{
namespace
{
// Built anew on each call, because a tree takes ownership of the parameters in its layout.
juce::AudioProcessorValueTreeState::ParameterLayout layout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    l.add (kwp::bypass::get ("00"), kwp::solo::get ("00"), kwp::fType::get ("00"), kwp::gain::get ("00"));
    return l;
}

TEST (Attach, AppendsOneAttachmentPerPairInOrderAndKeepsWhatWasThere)
{
    orvane_test::Tree t{layout()};
    juce::ToggleButton power, solo;
    juce::OwnedArray<kwgui::ButtonCusAttachment<false>> buttons;

    attach ({&power, &solo}, {"bypass00", "solo00"}, t.tree, buttons);
    ASSERT_EQ (buttons.size(), 2);
    EXPECT_TRUE (power.getToggleState()) << "bypass starts on";
    EXPECT_FALSE (solo.getToggleState());

    attach ({&power, &solo}, {"bypass00", "solo00"}, t.tree, buttons);
    EXPECT_EQ (buttons.size(), 4) << "a second call without clearing adds, it does not replace";

    // Each overload makes its own kind of attachment.
    juce::ComboBox type;
    // Item ids start at 1 because a combo box reserves 0 for no selection; index 2 therefore has
    // id 3.
    type.addItemList (kwp::fType::choices, 1);
    juce::Slider gain;
    juce::OwnedArray<kwgui::ComboBoxAttachment> boxes;
    juce::OwnedArray<kwgui::SliderAttachment> sliders;
    juce::OwnedArray<kwgui::ButtonAttachment> notifying;
    // Both values are set before attaching, so the checks below prove that a new attachment brings
    // its control up to date.
    orvane_test::setPlain (t.tree, "f_type00", 2.0f);
    orvane_test::setPlain (t.tree, "gain00", -4.5f);
    attach ({&type}, {"f_type00"}, t.tree, boxes);
    attach ({&gain}, {"gain00"}, t.tree, sliders);
    attach ({&power}, {"bypass00"}, t.tree, notifying);
    EXPECT_EQ (type.getSelectedItemIndex(), 2);
    EXPECT_DOUBLE_EQ (gain.getValue(), -4.5);
    EXPECT_EQ (notifying.size(), 1);
}

TEST (Attach, UnknownIdentifiersAndMissingControlsAreSkipped)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "debug builds stop at the assertion that reports the unknown identifier";
#else
    orvane_test::Tree t{layout()};
    juce::ToggleButton a, b, c;
    juce::OwnedArray<kwgui::ButtonCusAttachment<false>> buttons;

    // "dynamic_bypass" is no parameter of any tree; a null control has nothing to bind.
    attach ({&a, &b, nullptr}, {"dynamic_bypass", "solo00", "bypass00"}, t.tree, buttons);
    // Of three pairs, only the one for "solo00" has both a control and a known parameter.
    ASSERT_EQ (buttons.size(), 1);

    // The skipped button stays unbound: clicking it writes nothing anywhere.
    orvane_test::GestureLog log (orvane_test::GestureLog::of (t.tree, {"bypass00", "solo00"}));
    // Synchronous notification runs the listeners before returning, so an empty log really means
    // nothing was written.
    a.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (log.events.empty());

    // An attachment built directly on an unknown identifier binds nothing either.
    kwgui::ButtonCusAttachment<false> direct (t.tree, "dyn_link", c);
    EXPECT_FALSE (direct.isBound());
    c.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (log.events.empty());

    juce::Slider s;
    kwgui::SliderAttachment slider (t.tree, "dyn_link", s);
    EXPECT_FALSE (slider.isBound());
    // A new slider sits at 0 in a range of 0 to 10, so 3 is a real change that would reach a bound
    // parameter.
    s.setValue (3.0, juce::sendNotificationSync);
    EXPECT_TRUE (log.events.empty());
#endif
}
} // namespace
} // namespace kwpanel
