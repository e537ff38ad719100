#include "engine/ResetAttach.h"

#include "dsp/filter/FilterType.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

namespace kwp
{
namespace
{
bool isPassType (float plainType) noexcept
{
    using kwdsp::filter::FilterType;
    const auto type = static_cast<FilterType> (static_cast<int> (plainType));
    return type >= FilterType::lowPass && type <= FilterType::bandPass;
}

/** One write as a user edit: begin gesture, set with host notification, end. Message thread. */
void writeAsUserEdit (juce::RangedAudioParameter* parameter, float normalisedValue)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalisedValue);
    parameter->endChangeGesture();
}
} // namespace

ResetAttach::ResetAttach (juce::AudioProcessorValueTreeState& parameters,
                          juce::AudioProcessorValueTreeState& parametersNA, const std::atomic<bool>& presetLoading,
                          const std::atomic<bool>& stateRestoring)
    : parametersRef (parameters), parametersNARef (parametersNA), isPresetLoading (presetLoading),
      isStateRestoring (stateRestoring), watch ([this] (int tag, float value) { changed (tag, value); })
{
    for (size_t b = 0; b < kBands; ++b)
    {
        auto& band = bandParameters[b];
        band.active = parametersNARef.getParameter (kwstate::appendSuffix (kwstate::active::ID, b));
        band.dynamicOn = parametersRef.getParameter (appendSuffix (dynamicON::ID, b));
        for (size_t i = 0; i < kwpanel::kResetIDs.size(); ++i)
            band.resets[i] = parametersRef.getParameter (appendSuffix (kwpanel::kResetIDs[i], b));

        // Tags follow the Watched order: band b's parameter w under b * watchedPerBand + w.
        watch.watch (parametersRef.getParameter (appendSuffix (bypass::ID, b)));
        watch.watch (band.active);
        watch.watch (parametersRef.getParameter (appendSuffix (fType::ID, b)));
    }
    startTimer (kPollIntervalMs);
}

ResetAttach::~ResetAttach()
{
    stopTimer();
    cancelPendingUpdate();
}

bool ResetAttach::isLoading() const noexcept
{
    return isPresetLoading.load() || isStateRestoring.load();
}

void ResetAttach::changed (int tag, float value)
{
    // A load restores every band as it was stored; deriving anything from it would overwrite stored values and
    // tell the host of edits nobody made.
    if (isLoading())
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
        if (!isPassType (value) || dynamicOn == nullptr || !(dynamicOn->getValue() > 0.5f))
            return;
        isDynamicOffPending[b].store (true);
        break;
    }
    default:
        return;
    }
    request();
}

void ResetAttach::request() noexcept
{
    isPending.store (true);
    if (juce::Thread::getCurrentThreadId() == messageThreadID)
        triggerAsyncUpdate();
}

void ResetAttach::timerCallback()
{
    if (isPending.load())
        carryOut();
}

void ResetAttach::handleAsyncUpdate()
{
    carryOut();
}

void ResetAttach::carryOutNow()
{
    cancelPendingUpdate();
    carryOut();
}

void ResetAttach::dropPending() noexcept
{
    for (size_t b = 0; b < kBands; ++b)
    {
        pendingActions[b].store (none);
        isDynamicOffPending[b].store (false);
    }
}

void ResetAttach::carryOut()
{
    isPending.store (false);
    for (size_t b = 0; b < kBands; ++b)
    {
        auto& band = bandParameters[b];
        // First the switch-off that followed a type change, so that a reset requested with it has the last word.
        // It follows the type change (a user's or the host's), so it is no gesture of its own.
        if (isDynamicOffPending[b].exchange (false) && band.dynamicOn != nullptr)
            band.dynamicOn->setValueNotifyingHost (0.0f);

        switch (pendingActions[b].exchange (none))
        {
        case activate:
            writeAsUserEdit (band.active, 1.0f);
            break;
        case reset:
            for (size_t i = 0; i < band.resets.size(); ++i)
                writeAsUserEdit (band.resets[i], kwpanel::kResetDefaultVs[i]);
            break;
        default:
            break;
        }
    }
}
} // namespace kwp
