#include "dsp/buffer/BusRouting.h"

#include <algorithm>

// The conversions run over every host sample twice per block: on x86-64 the loader picks the copy compiled for the
// widest vector unit the processor has, the plain one elsewhere. Not under the thread sanitizer: the loader runs the
// clones resolver before the sanitizer runtime is up, and the instrumented resolver crashes.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_THREAD__)
#define ORVANE_VECTOR_CLONES __attribute__ ((target_clones ("avx512f", "avx2", "default")))
#else
#define ORVANE_VECTOR_CLONES
#endif

namespace kwdsp::buffer
{
namespace
{
template <typename HostType>
void convertInLoop (const HostType* source, double* destination, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto x = static_cast<double> (source[i]);
        // x - x is 0 exactly for finite x and NaN otherwise; unlike isfinite the compiler vectorises it.
        destination[i] = x - x == 0.0 ? x : 0.0;
    }
}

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

ORVANE_VECTOR_CLONES void BusRouting::convertIn (const float* source, double* destination, int n) noexcept
{
    convertInLoop (source, destination, n);
}

ORVANE_VECTOR_CLONES void BusRouting::convertIn (const double* source, double* destination, int n) noexcept
{
    convertInLoop (source, destination, n);
}

ORVANE_VECTOR_CLONES void BusRouting::convertOut (const double* source, float* destination, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        destination[i] = static_cast<float> (source[i]);
}

void BusRouting::convertOut (const double* source, double* destination, int n) noexcept
{
    if (source != destination)
        std::copy_n (source, std::max (0, n), destination);
}
} // namespace kwdsp::buffer
