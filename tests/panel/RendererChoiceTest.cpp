#include <gtest/gtest.h>

#include "panel/RendererChoice.h"

namespace kwpanel
{
namespace
{
TEST (RendererChoice, StoredChoiceMapsToTheWindowsEngines)
{
    const auto oneEngine = RendererChoice::namesFor ({"Software Renderer"});
    const auto two = RendererChoice::namesFor ({"Software Renderer", "CoreGraphics Renderer"});
    ASSERT_EQ (two, juce::StringArray ({"Auto", "Software Renderer", "CoreGraphics Renderer"}));

    struct Case
    {
        const juce::StringArray& names;
        int stored, current;
        int engineToSet, rendererIdx;
        bool saved, hardware;
    };
    const Case cases[] = {
        // "Auto" keeps the window's engine and reports what that engine is.
        {oneEngine, 0, 0, -1, 0, false, false},
        {two, 0, 1, -1, 0, false, true},
        {two, 0, 0, -1, 0, false, false},
        // A named engine is selected.
        {two, 1, 1, 0, 1, false, false},
        {two, 2, 0, 1, 2, false, true},
        // Past the last engine means the last one, stored back.
        {two, 5, 0, 1, 2, true, true},
        {oneEngine, 2, 0, 0, 1, true, false},
    };
    for (const auto& c : cases)
    {
        const auto choice = RendererChoice::choose (c.names, c.stored, c.current);
        const auto where = c.names.joinIntoString (",") + " stored " + juce::String (c.stored);
        EXPECT_EQ (choice.engineToSet, c.engineToSet) << where;
        EXPECT_EQ (choice.rendererIdx, c.rendererIdx) << where;
        EXPECT_EQ (choice.isSettingChanged, c.saved) << where;
        EXPECT_EQ (choice.isHardware, c.hardware) << where;
    }
}
} // namespace
} // namespace kwpanel
