#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "state/MessageThreadParking.h"

#include <atomic>
#include <thread>

namespace
{
struct CountingTimer final : juce::Timer
{
    std::atomic<int> ticks { 0 };
    void timerCallback() override { ++ticks; }
};
} // namespace

// While a background thread tears something down, the message thread's timers stand still; they run again once
// the parking object is gone. On the message thread itself park() does nothing (it must not wait for itself).
ORVANE_THREADED_TEST (MessageThreadParking, HoldsTheMessageThreadUntilDestroyed)
{
    auto* mm = juce::MessageManager::getInstance();
    {
        kwstate::MessageThreadParking onMessageThread;
        onMessageThread.park(); // returns at once
    }

    CountingTimer timer;
    timer.startTimer (1);
    // The timer ticks before the parking, so its standing still while parked means something.
    const auto ticking = juce::Time::getMillisecondCounter();
    while (timer.ticks.load() < 3 && juce::Time::getMillisecondCounter() - ticking < 20000)
        mm->runDispatchLoopUntil (5);
    ASSERT_GE (timer.ticks.load(), 3) << "the timer ticks";
    std::atomic<bool> parked { false }, done { false };
    std::atomic<int> ticksWhileParked { -1 };
    std::thread destroyer ([&] {
        {
            kwstate::MessageThreadParking parking;
            parking.park();
            parked = true;
            const int before = timer.ticks.load();
            std::this_thread::sleep_for (std::chrono::milliseconds (60));
            ticksWhileParked = timer.ticks.load() - before;
        }
        done = true;
    });

    const auto start = juce::Time::getMillisecondCounter();
    while (! done && juce::Time::getMillisecondCounter() - start < 20000)
        mm->runDispatchLoopUntil (5);
    destroyer.join();
    EXPECT_TRUE (parked.load());
    EXPECT_EQ (ticksWhileParked.load(), 0);

    const int after = timer.ticks.load();
    const auto released = juce::Time::getMillisecondCounter();
    while (timer.ticks.load() <= after && juce::Time::getMillisecondCounter() - released < 20000)
        mm->runDispatchLoopUntil (5);
    EXPECT_GT (timer.ticks.load(), after) << "the message thread runs again once the parking is released";
    timer.stopTimer();
}
