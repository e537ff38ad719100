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

/** Channels of a mono or stereo set; 0 for a disabled one, -1 for any other. */
int monoOrStereoWidth (const juce::AudioChannelSet& set)
{
    if (set.isDisabled())
        return 0;
    if (set == juce::AudioChannelSet::mono())
        return 1;
    if (set == juce::AudioChannelSet::stereo())
        return 2;
    return -1;
}
} // namespace

bool BusRouting::isLayoutSupported (const juce::AudioProcessor::BusesLayout& layout)
{
    const auto side = layout.inputBuses.size() > 1 ? layout.inputBuses.getReference (1) : juce::AudioChannelSet();
    return isSupported (layoutFor (layout.getMainInputChannelSet(), side, layout.getMainOutputChannelSet()));
}

BusRouting::Layout BusRouting::layoutFor (const juce::AudioProcessor& processor)
{
    const auto* main = processor.getBusCount (true) > 0 ? processor.getBus (true, 0) : nullptr;
    const auto* side = processor.getBusCount (true) > 1 ? processor.getBus (true, 1) : nullptr;
    const auto* out = processor.getBusCount (false) > 0 ? processor.getBus (false, 0) : nullptr;
    if (main == nullptr || out == nullptr)
        return unsupported;
    const auto sideSet = side != nullptr && side->isEnabled() ? side->getCurrentLayout() : juce::AudioChannelSet();
    return layoutFor (main->getCurrentLayout(), sideSet, out->getCurrentLayout());
}

BusRouting::Layout BusRouting::layoutFor (const juce::AudioChannelSet& main, const juce::AudioChannelSet& side,
                                          const juce::AudioChannelSet& out)
{
    const Layout layout{monoOrStereoWidth (main), monoOrStereoWidth (side), monoOrStereoWidth (out)};
    if (layout.mainInputs <= 0 || layout.sideInputs < 0 || layout.outputs <= 0)
        return unsupported;
    return layout;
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
