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

} // namespace

// The value is there at once (engine and saved state see it); the host and listeners hear of it only when the
// message thread delivers: one gesture with the value the parameter holds then, however many updates came first.
TEST (ParaUpdater, SetsAtOnceAndAnnouncesOnceInAGesture)
{
    Fixture f;
    auto* parameter = f.tree.getParameter ("side_freq00");
    kwp::ParaUpdater updater (f.tree, "side_freq00");
    updater.update (0.2f);
    updater.update (0.7f);
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.7f);
    EXPECT_TRUE (f.recorder.events.empty()) << "nothing is told before the message thread delivers";
    EXPECT_EQ (f.tree.getRawParameterValue ("side_freq00")->load(), 0.0f);

    EXPECT_TRUE (updater.deliver());
    EXPECT_EQ (f.recorder.events, (std::vector<juce::String> { "begin", "value 0.70", "end" }));
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("side_freq00")->load(), 0.7f) << "the tree's listeners heard it";

    f.recorder.events.clear();
    EXPECT_FALSE (updater.deliver()) << "nothing new to announce";
    updater.update (0.7f);
    EXPECT_FALSE (updater.deliver()) << "the same value is not announced again";
    EXPECT_TRUE (f.recorder.events.empty());
}

TEST (ParaUpdater, CancelledOrUnboundUpdatesAnnounceNothing)
{
    Fixture f;
    kwp::ParaUpdater updater (f.tree, "side_freq00");
    updater.update (0.9f);
    updater.cancel();
    EXPECT_FALSE (updater.deliver());
    EXPECT_TRUE (f.recorder.events.empty());
    EXPECT_FLOAT_EQ (f.tree.getParameter ("side_freq00")->getValue(), 0.9f) << "the value stays set";

    kwp::ParaUpdater unknown (f.tree, "no_such_id");
    unknown.update (0.5f);
    EXPECT_FALSE (unknown.deliver());
    EXPECT_TRUE (f.recorder.events.empty());
}
