#include "ThreadedTest.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>

namespace
{
/** The part of a full test name ("Prefix/Suite.Name/Param") that a threaded declaration names ("Suite.Name"). */
std::string declaredName (std::string suite, std::string name)
{
    if (const auto slash = suite.find ('/'); slash != std::string::npos)
        suite.erase (0, slash + 1);
    if (const auto slash = name.find ('/'); slash != std::string::npos)
        name.erase (slash);
    return suite + "." + name;
}

/** Prints the full name of every registered test declared threaded, one a line, as ctest names them. */
int listThreadedTests()
{
    const auto& marked = orvane_test::threadedTests();
    const auto& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s)
    {
        const auto& suite = *unit.GetTestSuite (s);
        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const auto& test = *suite.GetTestInfo (t);
            if (marked.count (declaredName (suite.name(), test.name())) == 0)
                continue;
            // ctest's discovery keeps a parameterised test's value in its name.
            std::cout << suite.name() << "." << test.name();
            if (test.value_param() != nullptr)
                std::cout << "  # GetParam() = " << test.value_param();
            std::cout << "\n";
        }
    }
    return 0;
}
} // namespace

// One JUCE message system for the whole test run: listeners, async updaters and
// timers need it, and creating it per test would leak singletons between tests.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--orvane_list_threaded") == 0)
            return listThreadedTests();

    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
