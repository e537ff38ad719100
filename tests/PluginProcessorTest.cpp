#include <gtest/gtest.h>

#include "PluginProcessor.h"

TEST (PluginProcessor, HasTheThreeBusesAndName)
{
    PluginProcessor p;
    EXPECT_EQ (p.getName(), "Orvane");
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Aux");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.parameters.state.getType().toString(), "OrvaneParameters");
    EXPECT_EQ (p.parametersNA.state.getType().toString(), "OrvaneParametersNA");
    EXPECT_EQ (p.state.state.getType().toString(), "OrvaneState");
}
