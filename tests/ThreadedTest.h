#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

/*  Tests whose code runs on more than one thread (audio, analyzer, worker or display threads, threads of the test's
    own, or the message thread of a hosted plug-in) are declared with ORVANE_THREADED_TEST, _F or _P instead of TEST,
    TEST_F or TEST_P. The test binary lists them with --orvane_list_threaded, and ctest gives them the label
    "threaded", which picks the thread sanitizer's pass: a new threaded test joins it where it is declared.

    That pass covers the threaded tests that run the library in the test process (processor, engine, editor). It
    builds no plug-in bundles, as neither sanitizer pass does, so the tests that host the built VST3 or LV2 (the files
    guarded by ORVANE_HAS_PLUGIN_BUNDLES) compile to nothing there: they run in the normal pass only, without a
    sanitizer. They are declared threaded all the same, for what they are. */

namespace orvane_test
{
/** The "Suite.Name" of every test declared threaded (without a parameterised suite's prefix or suffix). */
inline std::set<std::string>& threadedTests()
{
    static std::set<std::string> names;
    return names;
}

inline bool markThreaded (const char* suite, const char* name)
{
    threadedTests().insert (std::string (suite) + "." + name);
    return true;
}
} // namespace orvane_test

#define ORVANE_MARK_THREADED(suite, name)                                                                              \
    [[maybe_unused]] static const bool orvaneThreaded_##suite##_##name = ::orvane_test::markThreaded (#suite, #name)

#define ORVANE_THREADED_TEST(suite, name)                                                                              \
    ORVANE_MARK_THREADED (suite, name);                                                                                \
    TEST (suite, name)
#define ORVANE_THREADED_TEST_F(fixture, name)                                                                          \
    ORVANE_MARK_THREADED (fixture, name);                                                                              \
    TEST_F (fixture, name)
#define ORVANE_THREADED_TEST_P(suite, name)                                                                            \
    ORVANE_MARK_THREADED (suite, name);                                                                                \
    TEST_P (suite, name)
