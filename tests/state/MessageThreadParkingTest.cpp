#include <gtest/gtest.h>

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
TEST (MessageThreadParking, HoldsTheMessageThreadUntilDestroyed)
{
    auto* mm = juce::MessageManager::getInstance();
    {
        kwstate::MessageThreadParking onMessageThread;
        onMessageThread.park(); // returns at once
    }

    CountingTimer timer;
    timer.startTimer (1);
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
    while (! done && juce::Time::getMillisecondCounter() - start < 5000)
        mm->runDispatchLoopUntil (5);
    destroyer.join();
    EXPECT_TRUE (parked.load());
    EXPECT_EQ (ticksWhileParked.load(), 0);

    const int after = timer.ticks.load();
    mm->runDispatchLoopUntil (50);
    EXPECT_GT (timer.ticks.load(), after) << "the message thread runs again once the parking is released";
    timer.stopTimer();
}
