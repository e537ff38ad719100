// Removing the plugin from a session must not stall the host: creating and destroying an instance through JUCE's
// VST3 and LV2 hosting, fifty times in a row, never waits on a time-out and never crashes. The bound only tells a
// wait for an unanswered message thread (seconds) from ordinary work; the figures are reported, not judged.

#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include "HostedBundle.h"

#include <algorithm>
#include <chrono>
#include <vector>

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
class PluginUnload : public ::testing::TestWithParam<orvane_test::BundleFormat>
{
};
} // namespace

ORVANE_THREADED_TEST_P (PluginUnload, FiftyCreateAndDestroyCyclesNeverWait)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> createMs, destroyMs;
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        const auto start = Clock::now();
        auto hosted = orvane_test::loadBundle (GetParam());
        ASSERT_NE (hosted.plugin, nullptr) << "cycle " << cycle;
        const auto created = Clock::now();
        hosted.plugin.reset();
        const auto destroyed = Clock::now();
        createMs.push_back (std::chrono::duration<double, std::milli> (created - start).count());
        destroyMs.push_back (std::chrono::duration<double, std::milli> (destroyed - created).count());
        ASSERT_LT (destroyMs.back(), 1000.0) << "cycle " << cycle << ": the unload waited";
    }
    std::sort (createMs.begin(), createMs.end());
    std::sort (destroyMs.begin(), destroyMs.end());
    std::cout << orvane_test::formatName (GetParam()) << ": create median " << createMs[25] << " ms, destroy median "
              << destroyMs[25] << " ms, worst " << destroyMs.back() << " ms" << std::endl;
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginUnload,
                          ::testing::Values (orvane_test::BundleFormat::vst3, orvane_test::BundleFormat::lv2),
                          [] (const ::testing::TestParamInfo<orvane_test::BundleFormat>& param) {
                              return std::string (orvane_test::formatName (param.param));
                          });

#endif
