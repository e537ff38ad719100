/*
 * Turns parameter changes of one band into deferred writes. The listener callback and
 * requestDynamicOff only set atomics and ask for the update; carryOut later takes and clears those
 * atomics and does the writing. A bypass value below 0.5 leads to active being written as 1, and
 * an active value below 0.5 leads to the reset values.
 */
#include "panel/ResetAttach.h"

#include "panel/DeferredParameterWrite.h"
#include "parameters/SharedTables.h"

namespace kwpanel
{
ResetAttach::ResetAttach (size_t band, juce::AudioProcessorValueTreeState& parameters,
                          juce::AudioProcessorValueTreeState& parametersNA)
    : bandIdx (band), parametersRef (parameters), parametersNARef (parametersNA),
      bypassID (kwp::appendSuffix (kwp::bypass::ID, band)), activeID (kwp::appendSuffix (kwstate::active::ID, band))
{
    parametersRef.addParameterListener (bypassID, this);
    parametersNARef.addParameterListener (activeID, this);
}

ResetAttach::~ResetAttach()
{
    // Listening ends before the members go, so no callback can request an update that is being
    // destroyed.
    parametersNARef.removeParameterListener (activeID, this);
    parametersRef.removeParameterListener (bypassID, this);
}

void ResetAttach::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Values of 0.5 and above (a bypass switched on, a band activated) ask for nothing; NaN compares false.
    if (!(newValue < 0.5f))
        return;
    if (parameterID.startsWith (kwp::bypass::ID))
        pendingAction.store (activate);
    else if (parameterID.startsWith (kwstate::active::ID))
        pendingAction.store (reset);
    else
        return;
    update.request();
}

void ResetAttach::requestDynamicOff() noexcept
{
    isDynamicOffPending.store (true);
    update.request();
}

void ResetAttach::carryOut()
{
    // First the switch-off that followed a type change, so that a reset requested with it has the last word.
    if (isDynamicOffPending.exchange (false))
        if (auto* dynamicOn = parametersRef.getParameter (kwp::appendSuffix (kwp::dynamicON::ID, bandIdx)))
            dynamicOn->setValueNotifyingHost (0.0f);

    // The exchange takes the action and clears it in one step, so one stored during the writes
    // below is kept for the next run.
    switch (pendingAction.exchange (none))
    {
    case activate:
        // When this write comes back through parameterChanged, its 1 is ignored there, so it
        // starts no further action.
        DeferredParameterWrite::writeNow (parametersNARef.getParameter (activeID), 1.0f);
        break;
    case reset:
        for (size_t i = 0; i < kResetIDs.size(); ++i)
            DeferredParameterWrite::writeNow (parametersRef.getParameter (kwp::appendSuffix (kResetIDs[i], bandIdx)),
                                              kResetDefaultVs[i]);
        break;
    default:
        break;
    }
}
} // namespace kwpanel
