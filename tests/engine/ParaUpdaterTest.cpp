#include <gtest/gtest.h>

#include "engine/ParaUpdater.h"
#include "state/DummyProcessor.h"

namespace
{
/** Records every gesture and value change of one parameter, in order. */
struct GestureRecorder final : juce::AudioProcessorParameter::Listener
{
    std::vector<juce::String> events;
    void parameterValueChanged (int, float v) override { events.push_back ("value " + juce::String (v, 2)); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }
};

struct Fixture
{
    Fixture()
        : tree (processor, nullptr, "T",
                { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "side_freq00", 1 }, "Side Freq",
                                                               juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f) })
    {
        tree.getParameter ("side_freq00")->addListener (&recorder);
    }
    ~Fixture() { tree.getParameter ("side_freq00")->removeListener (&recorder); }

    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree;
    GestureRecorder recorder;
};

void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
} // namespace

TEST (ParaUpdater, CoalescesUpdatesIntoOneGestureWithTheLastValue)
{
    Fixture f;
    kwp::ParaUpdater updater (f.tree, "side_freq00");
    updater.update (0.2f);
    updater.update (0.7f);
    EXPECT_TRUE (f.recorder.events.empty()); // nothing happens before the message thread runs
    deliverMessages();

    // setValue and the explicit notification each reach a parameter listener once.
    ASSERT_GE (f.recorder.events.size(), 3u);
    EXPECT_EQ (f.recorder.events.front(), "begin");
    EXPECT_EQ (f.recorder.events.back(), "end");
    for (size_t i = 1; i + 1 < f.recorder.events.size(); ++i)
        EXPECT_EQ (f.recorder.events[i], "value 0.70");
    EXPECT_FLOAT_EQ (f.tree.getParameter ("side_freq00")->getValue(), 0.7f);
}

TEST (ParaUpdater, DestroyedBeforeDeliverySetsNothing)
{
    Fixture f;
    {
        kwp::ParaUpdater updater (f.tree, "side_freq00");
        updater.update (0.9f);
    }
    deliverMessages();
    EXPECT_TRUE (f.recorder.events.empty());
    EXPECT_FLOAT_EQ (f.tree.getParameter ("side_freq00")->getValue(), 0.0f);
}

TEST (ParaUpdater, UnknownParameterDoesNothing)
{
    Fixture f;
    kwp::ParaUpdater updater (f.tree, "no_such_id");
    updater.update (0.5f);
    deliverMessages();
    EXPECT_TRUE (f.recorder.events.empty());
}
