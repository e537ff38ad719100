/*
 * Turns changes of the band parameters into the controller's single solo. The watch passes each
 * change to parameterChanged, which finds the band from the end of the identifier and then either
 * switches a solo or re-sends the active one. Switching a solo on also clears the parameter of the
 * one switched on before it, through that parameter's updater. The host hears of such clears
 * later, when the timer runs handOver on the message thread, unless cancelPendingHandOvers drops
 * them first.
 */
#include "engine/SoloAttach.h"

#include "parameters/ParameterScheme.h"

namespace kwp
{
template <typename FloatType>
SoloAttach<FloatType>::SoloAttach (juce::AudioProcessor&, juce::AudioProcessorValueTreeState& parameters,
                                   Controller<FloatType>& controller)
    : parametersRef (parameters), controllerRef (controller), watch ([this] (int tag, float value) {
          if (auto* parameter = watch.getParameter (tag))
              parameterChanged (parameter->paramID, value);
      })
{
    // All updaters exist before the first parameter is watched, because a watched change can lead
    // parameterChanged to use them.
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
            watch.watch (parametersRef.getParameter (stem + suffix));
    }
    for (size_t b = 0; b < kBands; ++b)
    {
        const juce::String suffix (appendSuffix ("", b));
        parameterChanged ("solo" + suffix, 0.0f);
        parameterChanged ("side_solo" + suffix, 0.0f);
    }
    // Started last, since the timer callback walks the updaters.
    startTimer (Controller<FloatType>::kHandOverIntervalMs);
}

template <typename FloatType>
SoloAttach<FloatType>::~SoloAttach()
{
    stopTimer();
}

template <typename FloatType>
void SoloAttach<FloatType>::parameterChanged (const juce::String& parameterID, float v)
{
    if (ParaUpdater::isAnnouncing())
        return; // the engine took this value when it was set
    // The band is the number ending the identifier, so "side_freq3" gives 3; anything outside 0 to
    // 7 is ignored before it can index an array.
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
            // Band and side share one integer: the side solo of band 3 is 2 * 3 + 1 = 7, which
            // decodes as 7 / 2 = 3 and 7 & 1 = 1.
            const auto current = static_cast<int> (2 * b) + (isSide ? 1 : 0);
            // The exchange swaps in one step, so two threads switching solos on at once each get a
            // different predecessor to clear.
            const auto previous = lastSolo.exchange (current);
            if (previous != current)
            {
                // The previous solo's parameter goes off at once; the engine already has it off with this solo.
                const auto previousBand = static_cast<size_t> (previous / 2);
                const bool previousSide = (previous & 1) != 0;
                auto& updaters = previousSide ? sideSoloUpdaters : soloUpdaters;
                if (auto& updater = updaters[previousBand]; updater != nullptr)
                {
                    updater->update (0.0f);
                    // The tag follows the order of kIDs: the side solo of band 2 is 2 * 7 + 6 =
                    // 20.
                    watch.noteApplied (tagOf (previousBand, previousSide ? kSideSoloStem : kSoloStem), 0.0f);
                }
            }
            c.setSolo ({true, b, isSide});
        }
        else if (const auto solo = c.getSolo(); solo.band == b && solo.side == isSide)
        {
            // Reached only when the controller's solo has this band and side, so a late "off" from
            // a displaced solo cannot silence its successor.
            c.setSolo ({false, b, isSide});
        }
        return;
    }

    // A change of the soloed band's filter redesigns the solo band pass.
    if (const auto solo = c.getSolo(); solo.on && solo.band == b)
        c.setSolo (solo);
}

template <typename FloatType>
void SoloAttach<FloatType>::refreshBand (size_t b)
{
    for (size_t j = 0; j < kIDs.size(); ++j)
        watch.refresh (tagOf (b, j));
}

template <typename FloatType>
void SoloAttach<FloatType>::handOver()
{
    for (auto* updaters : { &soloUpdaters, &sideSoloUpdaters })
        for (auto& updater : *updaters)
            if (updater != nullptr)
                updater->deliver();
}

template <typename FloatType>
void SoloAttach<FloatType>::cancelPendingHandOvers() noexcept
{
    for (auto* updaters : { &soloUpdaters, &sideSoloUpdaters })
        for (auto& updater : *updaters)
            if (updater != nullptr)
                updater->cancel();
}

// The member bodies live here and the header declares this instantiation extern, so another sample
// type needs its own line.
template class SoloAttach<double>;
} // namespace kwp
