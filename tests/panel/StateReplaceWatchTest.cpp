// The editor learns that a load or a host's restore replaced the state from the processor's state access, whatever
// thread ran it: pending while it runs and until taken, taken once.
#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "panel/StateReplaceWatch.h"

#include <thread>

ORVANE_THREADED_TEST (StateReplaceWatch, ALoadOnAnyThreadIsPendingFromItsStartUntilTakenOnce)
{
    kwstate::StateAccess access;
    {
        const kwstate::StateAccess::ScopedLoad before (access);
    }
    kwpanel::StateReplaceWatch watch (access);
    EXPECT_FALSE (watch.isPending()) << "a load before the watch began is not its business";
    EXPECT_FALSE (watch.take());

    {
        const kwstate::StateAccess::ScopedLoad outer (access);
        EXPECT_TRUE (watch.isPending()) << "before the load writes anything";
        const kwstate::StateAccess::ScopedLoad nested (access);
    }
    EXPECT_TRUE (watch.isPending());
    EXPECT_TRUE (watch.take());
    EXPECT_FALSE (watch.take()) << "a nested load is part of the same one";
    EXPECT_FALSE (watch.isPending());

    std::thread hostThread ([&access] { const kwstate::StateAccess::ScopedLoad restore (access); });
    hostThread.join();
    EXPECT_TRUE (watch.isPending());
    EXPECT_TRUE (watch.take());
    EXPECT_FALSE (watch.isPending());
}
