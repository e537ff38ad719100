#include <gtest/gtest.h>

#include "PluginProcessor.h"

// Only the host tree is registered on the processor the host sees; the other two trees live on the
// inert dummy processor.
TEST (ParameterPublication, HostSeesExactlyTheHostTreeInOrder)
{
    PluginProcessor p;
    const auto& published = p.getParameters();
    ASSERT_EQ (published.size(), 283);

    const auto idAt = [&published] (int i)
    { return dynamic_cast<juce::AudioProcessorParameterWithID&> (*published[i]).paramID; };
    EXPECT_EQ (idAt (0), "bypass00");
    EXPECT_EQ (idAt (34), "bypass01");
    EXPECT_EQ (idAt (271), "releaseMixParam07");
    EXPECT_EQ (idAt (272), "side_chain");
    EXPECT_EQ (idAt (282), "zero_latency");

    EXPECT_EQ (p.dummyProcessor.getParameters().size(), 22 + 67);
    EXPECT_EQ (p.parameters.getParameter ("active00"), nullptr);
    EXPECT_NE (p.parametersNA.getParameter ("active00"), nullptr);
    EXPECT_NE (p.state.getParameter ("tool_tip_lang"), nullptr);
}
