#include "engine/BandRules.h"

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/ParameterIndex.h"
#include "state/TreeValues.h"

namespace kwp
{
BandRules::BandRules (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
                      kwstate::StateAccess& stateAccess)
    : access (stateAccess), catchUp (
                                [this]
                                {
                                    const kwstate::StateAccess::ScopedLock lock (access.getLock());
                                    carryOut();
                                }),
      watch ([this] (int tag, float value) { changed (tag, value); })
{
    for (size_t b = 0; b < kBands; ++b)
    {
        auto& band = bandParameters[b];
        band.active = parametersNA.getParameter (kwstate::appendSuffix (kwstate::active::ID, b));
        band.dynamicOn = parameters.getParameter (appendSuffix (dynamicON::ID, b));
        for (size_t i = 0; i < kwpanel::kResetIDs.size(); ++i)
            band.resets[i] = parameters.getParameter (appendSuffix (kwpanel::kResetIDs[i], b));

        // Tags follow the Watched order: band b's parameter w under b * watchedPerBand + w.
        watch.watch (parameters.getParameter (appendSuffix (bypass::ID, b)));
        watch.watch (band.active);
        watch.watch (parameters.getParameter (appendSuffix (fType::ID, b)));
    }
}

BandRules::~BandRules() = default;

void BandRules::changed (int tag, float value)
{
    // A load restores every band as it was stored; deriving anything from its writes would overwrite stored values
    // and tell the host of edits nobody made. Changes from other threads meanwhile are the host's own.
    if (access.isThisThreadLoading())
        return;
    const auto b = static_cast<size_t> (tag / watchedPerBand);
    if (b >= kBands)
        return;

    switch (tag % watchedPerBand)
    {
    case bypassTag:
    case activeTag:
        // Values of 0.5 and above (a bypass switched on, a band activated) ask for nothing; NaN compares false.
        if (!(value < 0.5f))
            return;
        pendingActions[b].store (tag % watchedPerBand == bypassTag ? activate : reset);
        break;
    case typeTag:
    {
        const auto* dynamicOn = bandParameters[b].dynamicOn;
        if (!fType::isPass (parameterChoice (value, fType::choices.size())) || dynamicOn == nullptr ||
            !(dynamicOn->getValue() > 0.5f))
            return;
        isDynamicOffPending[b].store (true);
        break;
    }
    default:
        return;
    }
    catchUp.request();
}

void BandRules::dropPending() noexcept
{
    for (size_t b = 0; b < kBands; ++b)
    {
        pendingActions[b].store (none);
        isDynamicOffPending[b].store (false);
    }
}

template <typename WriteFn>
void BandRules::forEachPendingWrite (bool take, WriteFn&& write) const
{
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto& band = bandParameters[b];
        // First the switch-off that followed a type change, so that a reset requested with it has the last word.
        // It follows the type change (a user's or the host's), so it is no gesture of its own.
        const bool isDynamicOff = take ? isDynamicOffPending[b].exchange (false) : isDynamicOffPending[b].load();
        if (isDynamicOff && band.dynamicOn != nullptr)
            write (Write{band.dynamicOn, 0.0f, false, false});

        switch (take ? pendingActions[b].exchange (none) : pendingActions[b].load())
        {
        case activate:
            if (band.active != nullptr)
                write (Write{band.active, 1.0f, true, true});
            break;
        case reset:
            for (size_t i = 0; i < band.resets.size(); ++i)
                if (band.resets[i] != nullptr)
                    write (Write{band.resets[i], kwpanel::kResetDefaultVs[i], true, false});
            break;
        default:
            break;
        }
    }
}

void BandRules::carryOut()
{
    forEachPendingWrite (true,
                         [] (const Write& w)
                         {
                             if (w.isGesture)
                                 w.parameter->beginChangeGesture();
                             w.parameter->setValueNotifyingHost (w.normalisedValue);
                             if (w.isGesture)
                                 w.parameter->endChangeGesture();
                         });
}

void BandRules::addPendingTo (juce::ValueTree& parametersCopy, juce::ValueTree& parametersNACopy) const
{
    forEachPendingWrite (false,
                         [&] (const Write& w) {
                             kwstate::TreeValues::storeInCopy (w.isNA ? parametersNACopy : parametersCopy, *w.parameter,
                                                               w.normalisedValue);
                         });
}
} // namespace kwp
