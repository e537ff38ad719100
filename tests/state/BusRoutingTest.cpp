/*
 * Pins down how the host's main and side-chain buses map onto a work buffer of four double
 * channels. A layout is first accepted or refused, its widths give a code, and that code then
 * selects the host channel count and the routing of copyIn and copyBack. The tests follow the same
 * path with marker values in the buffers, and end with the unsupported code and with samples that
 * are not finite.
 */
#include <gtest/gtest.h>

#include "state/BusRouting.h"

using kwstate::BusRouting;
using Set = juce::AudioChannelSet;

namespace
{
// The order of the two add calls matters: input bus 0 is the main input and input bus 1 the
// side-chain. A disabled set still takes up its place.
juce::AudioProcessor::BusesLayout layoutOf (Set in, Set side, Set out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.inputBuses.add (side);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (BusRouting, AcceptsMatchingMonoOrStereoWithAnyUsableSideChain)
{
    for (auto main : { Set::mono(), Set::stereo() })
        for (auto side : { Set::disabled(), Set::mono(), Set::stereo() })
            EXPECT_TRUE (BusRouting::isLayoutSupported (layoutOf (main, side, main)));

    // The refusals in turn: output wider than input, output narrower, a side-chain wider than
    // stereo, a main bus wider than stereo, and no main bus.
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::mono(), Set::disabled(), Set::stereo())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::stereo(), Set::disabled(), Set::mono())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::stereo(), Set::createLCR(), Set::stereo())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::create5point1(), Set::disabled(), Set::create5point1())));
    EXPECT_FALSE (BusRouting::isLayoutSupported (layoutOf (Set::disabled(), Set::disabled(), Set::disabled())));
}

TEST (BusRouting, CodesFollowMainAndSideChainWidths)
{
    // A supported code is 0 for a mono main or 3 for a stereo main, plus the side-chain's width.
    // Stereo with a mono side-chain gives 3 + 1 = 4 and needs 2 + 1 = 3 host channels. The
    // unsupported pairs share code 6 and need none.
    struct Case { Set main, side; int code, hostChannels; };
    const Case cases[] = {
        { Set::mono(), Set::disabled(), 0, 1 },   { Set::mono(), Set::mono(), 1, 2 },
        { Set::mono(), Set::stereo(), 2, 3 },     { Set::stereo(), Set::disabled(), 3, 2 },
        { Set::stereo(), Set::mono(), 4, 3 },     { Set::stereo(), Set::stereo(), 5, 4 },
        { Set::stereo(), Set::createLCR(), 6, 0 }, { Set::createLCR(), Set::disabled(), 6, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (BusRouting::codeFor (c.main, c.side), c.code);
        EXPECT_EQ (BusRouting::hostChannelsFor (c.code), c.hostChannels);
    }
}

// Each host channel carries its own marker value (channel index + 1), so the work buffer shows
// exactly which host channel fed each work channel, and the copy-back shows which work channel returned.
TEST (BusRouting, CopyInAndBackFollowTheTable)
{
    // A mono main fills work channels 0 and 1, and the side-chain goes to 2 and 3, doubled if it
    // is mono. Without a side-chain the main signal is repeated there. Only the main channels
    // travel back.
    struct Case { int code; int workFrom[4]; int hostBackFrom[4]; };
    // workFrom: host channel expected in work channels 0..3; hostBackFrom: work channel written back (-1 untouched)
    const Case cases[] = {
        { 0, { 0, 0, 0, 0 }, { 0, -1, -1, -1 } },
        { 1, { 0, 0, 1, 1 }, { 0, -1, -1, -1 } },
        { 2, { 0, 0, 1, 2 }, { 0, -1, -1, -1 } },
        { 3, { 0, 1, 0, 1 }, { 0, 1, -1, -1 } },
        { 4, { 0, 1, 2, 2 }, { 0, 1, -1, -1 } },
        { 5, { 0, 1, 2, 3 }, { 0, 1, -1, -1 } },
    };
    constexpr int n = 16;
    for (const auto& c : cases)
    {
        const int hostChannels = BusRouting::hostChannelsFor (c.code);
        juce::AudioBuffer<float> host (hostChannels, n);
        for (int ch = 0; ch < hostChannels; ++ch)
            juce::FloatVectorOperations::fill (host.getWritePointer (ch), (float) (ch + 1), n);

        juce::AudioBuffer<double> work (4, n);
        // A new AudioBuffer holds undefined samples. After clearing, a channel that copyIn missed
        // reads 0, which no marker uses because they start at 1.
        work.clear();
        BusRouting::copyIn (c.code, host, work, n);
        // Looks at the last sample, so a copy that stops short is noticed.
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ (work.getSample (w, n - 1), c.workFrom[w] + 1) << "code " << c.code << " work " << w;

        // Mark the work channels so the copy-back is traceable.
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < n; ++i)
                work.setSample (w, i, 10.0 * (w + 1));
        BusRouting::copyBack (c.code, work, host, n);
        for (int ch = 0; ch < hostChannels; ++ch)
        {
            // With code 4 the host ends up with 10, 20 and 3: both main channels are overwritten,
            // and the side-chain keeps its own marker.
            const float expected = c.hostBackFrom[ch] < 0 ? (float) (ch + 1) : 10.0f * (float) (c.hostBackFrom[ch] + 1);
            EXPECT_EQ (host.getSample (ch, 0), expected) << "code " << c.code << " host " << ch;
        }
    }
}

TEST (BusRouting, UnsupportedCodeCopiesNothing)
{
    // The buffers start out different, 0 in the host and 7 in the work buffer, so a copy in either
    // direction would show.
    juce::AudioBuffer<float> host (2, 8);
    host.clear();
    juce::AudioBuffer<double> work (4, 8);
    for (int w = 0; w < 4; ++w)
        juce::FloatVectorOperations::fill (work.getWritePointer (w), 7.0, 8);
    BusRouting::copyIn (BusRouting::kUnsupported, host, work, 8);
    BusRouting::copyBack (BusRouting::kUnsupported, work, host, 8);
    EXPECT_EQ (work.getSample (0, 0), 7.0);
    EXPECT_EQ (host.getMagnitude (0, 8), 0.0f);
}

TEST (BusRouting, NonFiniteHostSamplesBecomeSilence)
{
    juce::AudioBuffer<float> host (2, 4);
    host.clear();
    host.setSample (0, 1, std::numeric_limits<float>::quiet_NaN());
    host.setSample (1, 2, std::numeric_limits<float>::infinity());
    host.setSample (0, 3, 0.5f);
    juce::AudioBuffer<double> work (4, 4);
    // Code 3 sends host channel 0 to work channels 0 and 2, and host channel 1 to 1 and 3, so each
    // bad sample would arrive twice. That is why the whole work buffer is scanned.
    BusRouting::copyIn (3, host, work, 4);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (std::isfinite (work.getSample (ch, i)));
    // 0.5 is exact in float and in double, so a good sample can be compared without tolerance.
    EXPECT_EQ (work.getSample (0, 3), 0.5);

    // Puts the bad value straight into the work buffer, to show that sanitise cleans it in place
    // without the help of copyIn.
    work.setSample (2, 0, std::numeric_limits<double>::quiet_NaN());
    BusRouting::sanitise (work);
    EXPECT_EQ (work.getSample (2, 0), 0.0);
}
