/*
 * Checks bus layouts and reduces a main and side-chain pair to one small integer, which then
 * selects the channel count. The processor overload of codeFor reads the live input buses and
 * passes their sets to the other overload. Output channels matter to isLayoutSupported alone.
 */
#include "state/BusRouting.h"

namespace kwstate
{
namespace
{
bool isAcceptableSideChain (const juce::AudioChannelSet& side)
{
    return side.isDisabled() || side == juce::AudioChannelSet::mono() || side == juce::AudioChannelSet::stereo();
}
} // namespace

bool BusRouting::isLayoutSupported (const juce::AudioProcessor::BusesLayout& layout)
{
    const auto main = layout.getMainInputChannelSet();
    const auto out = layout.getMainOutputChannelSet();
    // Without a second input bus the default set stands in, which counts as disabled and so
    // passes.
    const auto side = layout.inputBuses.size() > 1 ? layout.inputBuses.getReference (1) : juce::AudioChannelSet();
    if (! isAcceptableSideChain (side))
        return false;
    return (main == juce::AudioChannelSet::stereo() && out == juce::AudioChannelSet::stereo())
           || (main == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::mono());
}

int BusRouting::codeFor (const juce::AudioProcessor& processor)
{
    if (processor.getBusCount (true) < 1 || processor.getBus (true, 0) == nullptr)
        return kUnsupported;
    const auto main = processor.getBus (true, 0)->getCurrentLayout();
    // Stays disabled when the side-chain bus is missing or switched off.
    auto side = juce::AudioChannelSet();
    if (processor.getBusCount (true) > 1 && processor.getBus (true, 1) != nullptr && processor.getBus (true, 1)->isEnabled())
        side = processor.getBus (true, 1)->getCurrentLayout();
    return codeFor (main, side);
}

int BusRouting::codeFor (const juce::AudioChannelSet& main, const juce::AudioChannelSet& side)
{
    int sideIndex = -1;
    if (side.isDisabled())
        sideIndex = 0;
    else if (side == juce::AudioChannelSet::mono())
        sideIndex = 1;
    else if (side == juce::AudioChannelSet::stereo())
        sideIndex = 2;
    if (sideIndex < 0)
        return kUnsupported;

    if (main == juce::AudioChannelSet::mono())
        return sideIndex;
    // Stereo codes follow the three mono ones: stereo main with mono side gives 3 + 1 = 4.
    if (main == juce::AudioChannelSet::stereo())
        return 3 + sideIndex;
    return kUnsupported;
}

int BusRouting::hostChannelsFor (int code) noexcept
{
    // Main plus side channels, indexed by code: code 2 is 1 + 2 = 3.
    constexpr int channels[] = { 1, 2, 3, 2, 3, 4 };
    return (code >= 0 && code < kUnsupported) ? channels[code] : 0;
}
} // namespace kwstate
