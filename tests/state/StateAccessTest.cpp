// Loads and copies of one processor's state never overlap, and only the loading thread's writes count as the load's.
#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "state/StateAccess.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

ORVANE_THREADED_TEST (StateAccess, OnlyTheLoadingThreadLoadsAndNestedLoadsAreOne)
{
    kwstate::StateAccess access;
    std::vector<std::string> events;
    const auto seenHere = [&access] { return access.isThisThreadLoading() ? "loading" : "not loading"; };
    access.onLoadStarted = [&] { events.push_back (std::string ("started, ") + seenHere()); };
    access.onLoadEnded = [&] { events.push_back (std::string ("ended, ") + seenHere()); };

    EXPECT_FALSE (access.isLoading());
    {
        const kwstate::StateAccess::ScopedLoad outer (access);
        {
            const kwstate::StateAccess::ScopedLoad inner (access);
            EXPECT_TRUE (access.isThisThreadLoading());
        }
        EXPECT_TRUE (access.isThisThreadLoading()) << "the outer load still runs";
        bool loadingThere = true, anyLoadThere = false;
        std::thread (
            [&]
            {
                loadingThere = access.isThisThreadLoading();
                anyLoadThere = access.isLoading();
            })
            .join();
        EXPECT_FALSE (loadingThere) << "another thread's writes are not the load's";
        EXPECT_TRUE (anyLoadThere);
    }
    EXPECT_FALSE (access.isLoading());
    // The end runs once its thread no longer counts as loading: what it writes is not the load's own.
    EXPECT_EQ (events, (std::vector<std::string>{"started, loading", "ended, not loading"}));
}

ORVANE_THREADED_TEST (StateAccess, ACopyWaitsForALoadToEndAndTheLoadForTheCopy)
{
    kwstate::StateAccess access;
    std::atomic<int> step{0};
    std::vector<std::string> order; // written under the lock only

    std::thread loader;
    {
        const kwstate::StateAccess::ScopedLock copying (access.getLock());
        loader = std::thread (
            [&]
            {
                step = 1;
                const kwstate::StateAccess::ScopedLoad load (access);
                order.push_back ("load");
            });
        while (step.load() == 0)
            std::this_thread::yield();
        // Give the loader every chance to get in first: it must not.
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        order.push_back ("copy");
    }
    loader.join();
    EXPECT_EQ (order, (std::vector<std::string>{"copy", "load"}));
}
