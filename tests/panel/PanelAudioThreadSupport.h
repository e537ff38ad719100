#pragma once

#include <thread>
#include <vector>

#include "AudioThreadProbe.h"
#include "PanelTestSupport.h"
#include "TestSupport.h"

namespace orvane_test
{
struct Counts
{
    long systemCalls = 0, locks = 0, allocations = 0;
};

struct Change
{
    const char* id;
    float from, to;
    bool na = false;
};

/** What one host change costs the thread that delivers it, for each change: written on a thread of its own, as a
    host's automation arrives inside the audio callback, then set back without counting. */
inline std::vector<Counts> deliveryCosts (PluginProcessor& p, const std::vector<Change>& changes)
{
    std::vector<Counts> costs;
    for (const auto& c : changes)
    {
        auto& parameter = *(c.na ? p.parametersNA : p.parameters).getParameter (c.id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (c.from));
        orvane_test::runMessages (40);
        Counts counts;
        std::thread (
            [&]
            {
                AudioThreadProbe probe;
                parameter.setValueNotifyingHost (parameter.convertTo0to1 (c.to));
                counts = {probe.systemCalls(), probe.locks(), probe.allocations()};
            })
            .join();
        costs.push_back (counts);
        orvane_test::runMessages (40);
    }
    return costs;
}

/** Each change cost the delivering thread as much with the panels open as without them. */
inline void expectSameCosts (const std::vector<Change>& changes, const std::vector<Counts>& with,
                             const std::vector<Counts>& without)
{
    for (size_t i = 0; i < changes.size(); ++i)
    {
        EXPECT_EQ (with[i].systemCalls, without[i].systemCalls) << changes[i].id;
        EXPECT_EQ (with[i].locks, without[i].locks) << changes[i].id;
        EXPECT_EQ (with[i].allocations, without[i].allocations) << changes[i].id;
    }
}
} // namespace orvane_test
