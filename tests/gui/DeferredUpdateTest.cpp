#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "ThreadedTest.h"
#include "gui/DeferredUpdate.h"

namespace kwgui
{
namespace
{
void requestFromAnotherThread (DeferredUpdate& u)
{
    std::thread ([&u] { u.request(); }).join();
}

constexpr int kGenerousMs = 20000;

/** Runs the message loop until a poll has picked up a request made now from another thread: any request made
    before has had its poll by then. */
void runMessagesPastAPoll()
{
    bool ran = false;
    DeferredUpdate marker ([&ran] { ran = true; });
    requestFromAnotherThread (marker);
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&ran] { return ran; }, kGenerousMs)) << "the poll runs";
}

ORVANE_THREADED_TEST (DeferredUpdate, RequestsCoalesceAndRunOnTheMessageThread)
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
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return runs > 0; }, kGenerousMs));
    runMessagesPastAPoll();
    EXPECT_EQ (runs, 1) << "three requests, one run";
    EXPECT_TRUE (onMessageThread);

    u.request(); // on the message thread: asynchronous, not inside the caller
    EXPECT_EQ (runs, 1);
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return runs == 2; }, kGenerousMs));

    requestFromAnotherThread (u);
    u.cancel();
    runMessagesPastAPoll();
    EXPECT_EQ (runs, 2) << "a cancelled request does not run";
}

ORVANE_THREADED_TEST (DeferredUpdate, UpdatesMayCreateAndDestroyOthersWhileThePollRuns)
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
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return firstRuns > 0; }, kGenerousMs));
    runMessagesPastAPoll();
    EXPECT_EQ (firstRuns, 1);
    EXPECT_EQ (victimRuns, 0);
    ASSERT_NE (late, nullptr);

    requestFromAnotherThread (*late);
    first.reset();
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return lateRuns == 1; }, kGenerousMs));
}
} // namespace
} // namespace kwgui
