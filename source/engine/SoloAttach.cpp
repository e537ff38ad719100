#include "engine/SoloAttach.h"

#include "parameters/ParameterScheme.h"

namespace kwp
{
template <typename FloatType>
SoloAttach<FloatType>::SoloAttach (juce::AudioProcessor&, juce::AudioProcessorValueTreeState& parameters,
                                   Controller<FloatType>& controller)
    : parametersRef (parameters), controllerRef (controller)
{
    for (size_t b = 0; b < kBands; ++b)
    {
        const juce::String suffix (appendSuffix ("", b));
        soloUpdaters[b] = std::make_unique<kwp::ParaUpdater> (parametersRef, "solo" + suffix);
        sideSoloUpdaters[b] = std::make_unique<kwp::ParaUpdater> (parametersRef, "side_solo" + suffix);
    }
    for (size_t b = 0; b < kBands; ++b)
    {
        const juce::String suffix (appendSuffix ("", b));
        for (const auto* stem : kIDs)
            parametersRef.addParameterListener (stem + suffix, this);
    }
    for (size_t b = 0; b < kBands; ++b)
    {
        const juce::String suffix (appendSuffix ("", b));
        parameterChanged ("solo" + suffix, 0.0f);
        parameterChanged ("side_solo" + suffix, 0.0f);
    }
}

template <typename FloatType>
SoloAttach<FloatType>::~SoloAttach()
{
    for (size_t b = 0; b < kBands; ++b)
    {
        const juce::String suffix (appendSuffix ("", b));
        for (const auto* stem : kIDs)
            parametersRef.removeParameterListener (stem + suffix, this);
    }
    for (auto& updater : sideSoloUpdaters)
        updater.reset();
    for (auto& updater : soloUpdaters)
        updater.reset();
}

template <typename FloatType>
void SoloAttach<FloatType>::parameterChanged (const juce::String& parameterID, float v)
{
    const auto band = parameterID.getTrailingIntValue();
    if (band < 0 || band >= static_cast<int> (kBands))
        return;
    const auto b = static_cast<size_t> (band);
    auto& c = controllerRef;

    if (parameterID.startsWith ("solo") || parameterID.startsWith ("side_solo"))
    {
        const bool isSide = parameterID.startsWith ("side_solo");
        if (v > 0.5f)
        {
            const auto previous = lastSoloIdx.load();
            const auto previousSide = lastSoloSide.load();
            if (previous != b || previousSide != isSide)
            {
                auto& updaters = previousSide ? sideSoloUpdaters : soloUpdaters;
                if (updaters[previous] != nullptr)
                    updaters[previous]->update (0.0f);
                lastSoloIdx.store (b);
                lastSoloSide.store (isSide);
            }
            c.soloIdx.store (b);
            c.soloSide.store (isSide);
            c.isSoloOn.store (true);
            c.toUpdateSolo.store (true);
        }
        else if (c.soloIdx.load() == b && c.soloSide.load() == isSide)
        {
            c.isSoloOn.store (false);
            c.toUpdateSolo.store (true);
        }
        return;
    }

    if (c.isSoloOn.load() && lastSoloIdx.load() == b)
    {
        c.soloIdx.store (lastSoloIdx.load());
        c.soloSide.store (lastSoloSide.load());
        c.isSoloOn.store (true);
        c.toUpdateSolo.store (true);
    }
}

template class SoloAttach<double>;
} // namespace kwp
