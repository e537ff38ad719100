#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "ThreadedTest.h"
#include "state/DeferredUpdate.h"

namespace kwstate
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

// A host may build its plug-in on a thread of its own while the message thread polls: the update then joins the
// poll safely, runs on the message thread, and knows that thread for what it is.
ORVANE_THREADED_TEST (DeferredUpdate, BuiltOnAnotherThreadWhileThePollRunsItStillRunsOnTheMessageThread)
{
    std::vector<std::unique_ptr<DeferredUpdate>> built;
    std::atomic<int> runs{0};
    std::atomic<bool> done{false};
    std::thread host ([&] {
        for (int i = 0; i < 50; ++i)
        {
            built.push_back (std::make_unique<DeferredUpdate> ([&runs] { ++runs; }));
            built.back()->request();
        }
        done = true;
    });
    // The message thread polls all the while.
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return done.load() && runs.load() == 50; }, kGenerousMs));
    host.join();
    EXPECT_TRUE (DeferredUpdate::isMessageThread());
    bool onOtherThread = true;
    std::thread ([&onOtherThread] { onOtherThread = DeferredUpdate::isMessageThread(); }).join();
    EXPECT_FALSE (onOtherThread);
    built.clear();
}
} // namespace
} // namespace kwstate
