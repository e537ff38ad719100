#pragma once

#include "PluginProcessor.h"
#include "gui/GuiTestSupport.h"

namespace orvane_test
{
/** A real processor (factory "Default" loaded by its constructor) with the interface state an editor would build
    from its "OrvaneState" tree, at the design font size, in English. Panels under test take both by reference. */
struct ProcessorUIFixture
{
    ProcessorUIFixture() { ui.fontSize = kDesignFontSize; }

    PluginProcessor processor;
    kwgui::UIBase ui{processor.state, [] { return juce::String(); }};
};
} // namespace orvane_test
