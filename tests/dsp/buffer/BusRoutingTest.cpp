#include <gtest/gtest.h>

#include "dsp/buffer/BusRouting.h"

#include <string>

using kwdsp::buffer::BusRouting;
using Layout = BusRouting::Layout;
using Set = juce::AudioChannelSet;

namespace
{
juce::AudioProcessor::BusesLayout layoutOf (Set in, Set side, Set out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.inputBuses.add (side);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (BusRouting, AcceptsMonoOrStereoInAndOutInAnyPairingWithAnyUsableSideChain)
{
    for (auto main : { Set::mono(), Set::stereo() })
        for (auto side : { Set::disabled(), Set::mono(), Set::stereo() })
            for (auto out : {Set::mono(), Set::stereo()})
                EXPECT_TRUE (BusRouting::isLayoutSupported (layoutOf (main, side, out)))
                    << main.getDescription() << ", " << side.getDescription() << ", " << out.getDescription();

    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::stereo(), Set::createLCR(), Set::stereo())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::create5point1(), Set::disabled(), Set::create5point1())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::stereo(), Set::disabled(), Set::create5point1())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::stereo(), Set::stereo(), Set::disabled())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::disabled(), Set::disabled(), Set::disabled())));
}

TEST (BusRouting, LayoutFollowsTheWidthsOfInputSideChainAndOutput)
{
    struct Case
    {
        Set main, side, out;
        Layout layout;
        int hostChannels;
    };
    const Case cases[] = {
        {Set::mono(), Set::disabled(), Set::mono(), {1, 0, 1}, 1},
        {Set::mono(), Set::mono(), Set::mono(), {1, 1, 1}, 2},
        {Set::mono(), Set::stereo(), Set::mono(), {1, 2, 1}, 3},
        {Set::stereo(), Set::disabled(), Set::stereo(), {2, 0, 2}, 2},
        {Set::stereo(), Set::mono(), Set::stereo(), {2, 1, 2}, 3},
        {Set::stereo(), Set::stereo(), Set::stereo(), {2, 2, 2}, 4},
        // A host's mono track: stereo in, mono out. The host buffer holds every input channel.
        {Set::stereo(), Set::stereo(), Set::mono(), {2, 2, 1}, 4},
        {Set::stereo(), Set::disabled(), Set::mono(), {2, 0, 1}, 2},
        // Mono in, stereo out: the second output channel may be one of its own.
        {Set::mono(), Set::disabled(), Set::stereo(), {1, 0, 2}, 2},
        {Set::mono(), Set::stereo(), Set::stereo(), {1, 2, 2}, 3},
        {Set::stereo(), Set::createLCR(), Set::stereo(), BusRouting::unsupported, 0},
        {Set::createLCR(), Set::disabled(), Set::stereo(), BusRouting::unsupported, 0},
        {Set::stereo(), Set::disabled(), Set::create5point1(), BusRouting::unsupported, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (BusRouting::layoutFor (c.main, c.side, c.out), c.layout)
            << c.main.getDescription() << ", " << c.side.getDescription() << ", " << c.out.getDescription();
        EXPECT_EQ (BusRouting::hostChannelsFor (c.layout), c.hostChannels);
    }
}

// Each host channel carries its own marker value (channel index + 1), so the work buffer shows
// exactly which host channel fed each work channel, and the copy-back shows which work channel returned.
TEST (BusRouting, CopyInAndBackFollowTheTable)
{
    struct Case { Layout layout; int workFrom[4]; int hostBackFrom[4]; };
    // workFrom: host channel expected in work channels 0..3; hostBackFrom: work channel written back (-1 untouched)
    const Case cases[] = {
        // Without a side-chain bus the side-chain channels are left alone (-1: not written).
        {{1, 0, 1}, {0, 0, -1, -1}, {0, -1, -1, -1}},
        {{1, 1, 1}, {0, 0, 1, 1}, {0, -1, -1, -1}},
        {{1, 2, 1}, {0, 0, 1, 2}, {0, -1, -1, -1}},
        {{2, 0, 2}, {0, 1, -1, -1}, {0, 1, -1, -1}},
        {{2, 1, 2}, {0, 1, 2, 2}, {0, 1, -1, -1}},
        {{2, 2, 2}, {0, 1, 2, 3}, {0, 1, -1, -1}},
        // Stereo in, mono out: the main signal is the first input channel, as for a mono input, and the
        // side-chain still starts after both main input channels.
        {{2, 0, 1}, {0, 0, -1, -1}, {0, -1, -1, -1}},
        {{2, 1, 1}, {0, 0, 2, 2}, {0, -1, -1, -1}},
        {{2, 2, 1}, {0, 0, 2, 3}, {0, -1, -1, -1}},
        // Mono in, stereo out: both processed main channels go back, the second over the first side-chain
        // channel, which was read before.
        {{1, 0, 2}, {0, 0, -1, -1}, {0, 1, -1, -1}},
        {{1, 1, 2}, {0, 0, 1, 1}, {0, 1, -1, -1}},
        {{1, 2, 2}, {0, 0, 1, 2}, {0, 1, -1, -1}},
    };
    constexpr int n = 16;
    for (const auto& c : cases)
    {
        const auto trace = "layout " + std::to_string (c.layout.mainInputs) + "+" +
                           std::to_string (c.layout.sideInputs) + " in, " + std::to_string (c.layout.outputs) + " out";
        const int hostChannels = BusRouting::hostChannelsFor (c.layout);
        juce::AudioBuffer<float> host (hostChannels, n);
        for (int ch = 0; ch < hostChannels; ++ch)
            juce::FloatVectorOperations::fill (host.getWritePointer (ch), (float) (ch + 1), n);

        juce::AudioBuffer<double> work (4, n);
        work.clear();
        BusRouting::copyIn (c.layout, host, work, n);
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ (work.getSample (w, n - 1), c.workFrom[w] + 1) << trace << ", work " << w;

        // Mark the work channels so the copy-back is traceable.
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < n; ++i)
                work.setSample (w, i, 10.0 * (w + 1));
        BusRouting::copyBack (c.layout, work, host, n);
        for (int ch = 0; ch < hostChannels; ++ch)
        {
            const float expected = c.hostBackFrom[ch] < 0 ? (float) (ch + 1) : 10.0f * (float) (c.hostBackFrom[ch] + 1);
            EXPECT_EQ (host.getSample (ch, 0), expected) << trace << ", host " << ch;
        }
    }
}

TEST (BusRouting, UnsupportedLayoutCopiesNothing)
{
    juce::AudioBuffer<float> host (2, 8);
    host.clear();
    juce::AudioBuffer<double> work (4, 8);
    for (int w = 0; w < 4; ++w)
        juce::FloatVectorOperations::fill (work.getWritePointer (w), 7.0, 8);
    BusRouting::copyIn (BusRouting::unsupported, host, work, 8);
    BusRouting::copyBack (BusRouting::unsupported, work, host, 8);
    EXPECT_EQ (work.getSample (0, 0), 7.0);
    EXPECT_EQ (host.getMagnitude (0, 8), 0.0f);
}

TEST (BusRouting, NonFiniteHostSamplesBecomeSilence)
{
    // Long enough for the widest vector loops, with bad samples inside the vector bodies and in the tails.
    constexpr int n = 37;
    const auto bad = [] (int i) { return i == 1 || i == 2 || i == 17 || i == 30 || i == 36; };
    const auto badValue = [] (int i) { return i % 3 == 0 ? -std::numeric_limits<double>::infinity()
                                            : i % 3 == 1 ? std::numeric_limits<double>::quiet_NaN()
                                                         : std::numeric_limits<double>::infinity(); };
    const auto good = [] (int ch, int i) { return 0.25 * (ch + 1) - 0.01 * i; };
    const auto check = [&] (const auto& host)
    {
        juce::AudioBuffer<double> work (4, n);
        work.clear();
        BusRouting::copyIn (Layout{2, 0, 2}, host, work, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                EXPECT_EQ (work.getSample (ch, i), bad (i) ? 0.0 : static_cast<double> (host.getSample (ch, i)))
                    << "channel " << ch << " sample " << i;
    };
    juce::AudioBuffer<float> floatHost (2, n);
    juce::AudioBuffer<double> doubleHost (2, n);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
        {
            floatHost.setSample (ch, i, static_cast<float> (bad (i) ? badValue (i) : good (ch, i)));
            doubleHost.setSample (ch, i, bad (i) ? badValue (i) : good (ch, i));
        }
    check (floatHost);
    check (doubleHost);

    // A buffer the engine works on directly is cleaned in place.
    juce::AudioBuffer<double> work (doubleHost);
    BusRouting::sanitise (work);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ (work.getSample (1, i), bad (i) ? 0.0 : good (1, i)) << i;
}
