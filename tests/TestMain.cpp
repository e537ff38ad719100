#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// One JUCE message system for the whole test run: listeners, async updaters and
// timers need it, and creating it per test would leak singletons between tests.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
