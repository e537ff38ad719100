/*
 * Drives a Dragger with made-up mouse events and checks which gestures and values its attachment
 * passes on to two host parameters. A press begins a gesture on both, drag events turn the x and y
 * portions into parameter values, and a release ends both gestures. HostLog listens to the
 * parameters and records the events in order, so tests can compare whole sequences. The button
 * area is 100 pixels square, so one pixel is 1 unit of x and 0.6 of y, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui/DraggerParameterAttach.h"
#include "gui/ValueControlTestSupport.h"
#include "state/DummyProcessor.h"

namespace kwgui
{
namespace
{
using valuecontrol_test::mouseAt;

/** Two parameters on an inert processor (x: 0..100 in steps of 1, y: -30..30) and a log of what a
    host would see, in order. */
struct HostLog : juce::AudioProcessorParameter::Listener
{
    HostLog()
        : tree (processor, nullptr, "T",
                {std::make_unique<juce::AudioParameterFloat> (
                     juce::ParameterID{"x", 1}, "x", juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f), 50.0f),
                 std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"y", 1}, "y",
                                                              juce::NormalisableRange<float> (-30.0f, 30.0f), 0.0f)})
    {
        // The tree has handed both parameters to the processor by now, so they can be looked up by
        // ID; the destructor takes the listener off while they still exist.
        x().addListener (this);
        y().addListener (this);
    }
    ~HostLog() override
    {
        x().removeListener (this);
        y().removeListener (this);
    }

    juce::RangedAudioParameter& x() { return *tree.getParameter ("x"); }
    juce::RangedAudioParameter& y() { return *tree.getParameter ("y"); }
    const char* name (int index) { return index == x().getParameterIndex() ? "x" : "y"; }

    void parameterValueChanged (int index, float) override { log.push_back (std::string ("value ") + name (index)); }
    void parameterGestureChanged (int index, bool starting) override
    {
        log.push_back (std::string (starting ? "begin " : "end ") + name (index));
    }

    // Declared before the tree, which refers to it: members are built in this order and destroyed
    // in reverse.
    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree;
    std::vector<std::string> log;
};

struct AttachFixture : ::testing::Test
{
    AttachFixture()
    {
        // The attachment already listens here, and the exact logs in the tests rely on this setup
        // adding no entries.
        dragger.setButtonArea ({0.0f, 0.0f, 100.0f, 100.0f});
        dragger.updateButton ({50.0f, 50.0f});
    }

    void press() { dragger.mouseDown (mouseAt (dragger.getButton(), {0.0f, 0.0f})); }
    /** Drags by (dx, dy) pixels from the press point. */
    void dragBy (float dx, float dy) { dragger.mouseDrag (mouseAt (dragger.getButton(), {dx, dy})); }
    void release() { dragger.mouseUp (mouseAt (dragger.getButton(), {0.0f, 0.0f})); }

    valuecontrol_test::UIState state;
    HostLog host;
    Dragger dragger{state.ui};
    // Declared last, so it goes before the dragger and the parameters it is tied to; held by
    // pointer, so a test can destroy it early.
    std::unique_ptr<DraggerParameterAttach> attach =
        std::make_unique<DraggerParameterAttach> (host.x(), juce::NormalisableRange<float> (0.0f, 100.0f), host.y(),
                                                  juce::NormalisableRange<float> (-30.0f, 30.0f), dragger);
};

TEST_F (AttachFixture, OneGesturePerDragInHostOrder)
{
    press();
    dragBy (10.0f, -10.0f);
    dragBy (10.0f, -10.0f); // same place again: nothing to write
    release();

    EXPECT_EQ (host.log, (std::vector<std::string>{"begin x", "begin y", "value x", "value y", "end x", "end y"}));
    // Ten pixels right and up bring both portions from 0.5 to 0.6: x is 60 and y is -30 + 0.6 * 60
    // = 6.
    EXPECT_FLOAT_EQ (host.x().convertFrom0to1 (host.x().getValue()), 60.0f);
    EXPECT_NEAR (host.y().convertFrom0to1 (host.y().getValue()), 6.0f, 1e-4f);
}

TEST_F (AttachFixture, ParameterIntervalSnapsTheWrittenValue)
{
    // A portion of 0.333 of 0..100 is 33.3, which the parameter's interval of 1 makes 33.
    EXPECT_FLOAT_EQ (
        DraggerParameterAttach::normalisedFor (host.x(), juce::NormalisableRange<float> (0.0f, 100.0f), 0.333f), 0.33f);

    press();
    dragBy (-16.7f, 0.0f); // from the centre (portion 0.5) to 0.333
    release();
    EXPECT_FLOAT_EQ (host.x().getValue(), 0.33f);
}

TEST_F (AttachFixture, PortionsOutsideTheUnitRangeWriteTheRangeEnds)
{
    const juce::NormalisableRange<float> range (0.0f, 100.0f);
    EXPECT_FLOAT_EQ (DraggerParameterAttach::normalisedFor (host.x(), range, -0.2f), 0.0f);
    EXPECT_FLOAT_EQ (DraggerParameterAttach::normalisedFor (host.x(), range, 1.3f), 1.0f);

    press();
    // The drag by nothing still sends an event. A centred handle would give 0, so 30 shows the
    // portion set here being limited to the range end.
    dragger.setYPortion (1.3f);
    dragBy (0.0f, 0.0f);
    EXPECT_FLOAT_EQ (host.y().convertFrom0to1 (host.y().getValue()), 30.0f);
    dragger.setYPortion (-0.2f);
    dragBy (0.0f, 0.0f);
    EXPECT_FLOAT_EQ (host.y().convertFrom0to1 (host.y().getValue()), -30.0f);
    release();
}

TEST_F (AttachFixture, NonFinitePortionsNeverReachTheParameter)
{
    press();
    dragger.setYPortion (std::nanf (""));
    // Drops the gesture starts, then calls the attachment directly so that it meets the NaN
    // itself. Ordered comparisons with NaN are false, so range limits alone may not stop it.
    host.log.clear();
    attach->draggerValueChanged (&dragger);
    release();
    EXPECT_TRUE (std::isfinite (host.y().getValue()));
    EXPECT_EQ (std::count (host.log.begin(), host.log.end(), std::string ("value y")), 0);
}

TEST_F (AttachFixture, DisabledAxisStillGetsItsGesture)
{
    attach->enableY (false);
    const float yBefore = host.y().getValue();
    press();
    dragBy (20.0f, 20.0f);
    release();

    EXPECT_EQ (host.log, (std::vector<std::string>{"begin x", "begin y", "value x", "end x", "end y"}));
    EXPECT_EQ (host.y().getValue(), yBefore);
}

TEST_F (AttachFixture, InitialUpdateAndHostChangesMoveNothing)
{
    const auto pos = dragger.getButtonPos();
    const float y = host.y().getValue();
    attach->sendInitialUpdate();
    host.x().setValueNotifyingHost (0.9f);
    // Delivers anything the change has posted, so a late move of the button would show in the
    // checks.
    valuecontrol_test::drainMessages();

    EXPECT_EQ (dragger.getButtonPos(), pos);
    EXPECT_EQ (dragger.getShownButtonPos(), juce::Point<float> (50.0f, 50.0f));
    EXPECT_EQ (host.y().getValue(), y);
}

TEST_F (AttachFixture, DestroyedAttachmentStopsListening)
{
    attach.reset();
    // The dragger outlives its attachment, so a listener left registered would be called here
    // after its destruction.
    press();
    dragBy (20.0f, 20.0f);
    release();
    EXPECT_TRUE (host.log.empty());
}
} // namespace
} // namespace kwgui
