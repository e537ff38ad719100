#include "dsp/buffer/BusRouting.h"

namespace kwdsp::buffer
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
    const auto side = layout.inputBuses.size() > 1 ? layout.inputBuses.getReference (1) : juce::AudioChannelSet();
    if (! isAcceptableSideChain (side))
        return false;
    return (main == juce::AudioChannelSet::stereo() && out == juce::AudioChannelSet::stereo())
           || (main == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::mono());
}

BusRouting::Layout BusRouting::layoutFor (const juce::AudioProcessor& processor)
{
    if (processor.getBusCount (true) < 1 || processor.getBus (true, 0) == nullptr)
        return Layout::unsupported;
    const auto main = processor.getBus (true, 0)->getCurrentLayout();
    auto side = juce::AudioChannelSet();
    if (processor.getBusCount (true) > 1 && processor.getBus (true, 1) != nullptr && processor.getBus (true, 1)->isEnabled())
        side = processor.getBus (true, 1)->getCurrentLayout();
    return layoutFor (main, side);
}

BusRouting::Layout BusRouting::layoutFor (const juce::AudioChannelSet& main, const juce::AudioChannelSet& side)
{
    int sideIndex = -1;
    if (side.isDisabled())
        sideIndex = 0;
    else if (side == juce::AudioChannelSet::mono())
        sideIndex = 1;
    else if (side == juce::AudioChannelSet::stereo())
        sideIndex = 2;
    if (sideIndex < 0)
        return Layout::unsupported;

    if (main == juce::AudioChannelSet::mono())
        return static_cast<Layout> (static_cast<int> (Layout::monoNoSide) + sideIndex);
    if (main == juce::AudioChannelSet::stereo())
        return static_cast<Layout> (static_cast<int> (Layout::stereoNoSide) + sideIndex);
    return Layout::unsupported;
}

int BusRouting::hostChannelsFor (Layout layout) noexcept
{
    switch (layout)
    {
        case Layout::monoNoSide: return 1;
        case Layout::monoMonoSide: return 2;
        case Layout::monoStereoSide: return 3;
        case Layout::stereoNoSide: return 2;
        case Layout::stereoMonoSide: return 3;
        case Layout::stereoStereoSide: return 4;
        case Layout::unsupported: break;
    }
    return 0;
}
} // namespace kwdsp::buffer
