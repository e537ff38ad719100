#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "gui/DeferredUpdate.h"

namespace kwgui
{
namespace
{
void requestFromAnotherThread (DeferredUpdate& u)
{
    std::thread ([&u] { u.request(); }).join();
}

constexpr int kAFewPolls = 4 * DeferredUpdate::kPollIntervalMs;

TEST (DeferredUpdate, RequestsCoalesceAndRunOnTheMessageThread)
{
    int runs = 0;
    bool onMessageThread = false;
    DeferredUpdate u (
        [&]
        {
            ++runs;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        });

    for (int i = 0; i < 3; ++i)
        requestFromAnotherThread (u);
    EXPECT_EQ (runs, 0) << "a request off the message thread only raises the flag";
    EXPECT_TRUE (u.isPending());
    orvane_test::runMessages (kAFewPolls);
    EXPECT_EQ (runs, 1);
    EXPECT_TRUE (onMessageThread);

    u.request(); // on the message thread: asynchronous, not inside the caller
    EXPECT_EQ (runs, 1);
    orvane_test::runMessages (5);
    EXPECT_EQ (runs, 2);

    requestFromAnotherThread (u);
    u.cancel();
    orvane_test::runMessages (kAFewPolls);
    EXPECT_EQ (runs, 2);
}

TEST (DeferredUpdate, UpdatesMayCreateAndDestroyOthersWhileThePollRuns)
{
    // The first update to run destroys its neighbour and makes a new one, as a panel re-binding its controls
    // does; the poll must neither run the destroyed one nor lose the new one.
    std::unique_ptr<DeferredUpdate> victim, late;
    int victimRuns = 0, lateRuns = 0, firstRuns = 0;
    auto first = std::make_unique<DeferredUpdate> (
        [&]
        {
            ++firstRuns;
            victim.reset();
            late = std::make_unique<DeferredUpdate> ([&] { ++lateRuns; });
        });
    victim = std::make_unique<DeferredUpdate> ([&] { ++victimRuns; });

    requestFromAnotherThread (*first);
    requestFromAnotherThread (*victim);
    orvane_test::runMessages (kAFewPolls);
    EXPECT_EQ (firstRuns, 1);
    EXPECT_EQ (victimRuns, 0);
    ASSERT_NE (late, nullptr);

    requestFromAnotherThread (*late);
    first.reset();
    orvane_test::runMessages (kAFewPolls);
    EXPECT_EQ (lateRuns, 1);
}
} // namespace
} // namespace kwgui
