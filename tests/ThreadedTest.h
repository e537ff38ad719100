#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

/*  Tests whose code runs on more than one thread (audio, analyzer, worker or display threads, or threads of the
    test's own) are declared with ORVANE_THREADED_TEST, _F or _P instead of TEST, TEST_F or TEST_P. The test binary
    lists them with --orvane_list_threaded, and ctest gives them the label "threaded", which picks the thread
    sanitizer's pass: a new threaded test joins it where it is declared. */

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
