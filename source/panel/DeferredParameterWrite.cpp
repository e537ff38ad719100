/*
 * update stores the value before requesting the deferred call, so write, which passes it to
 * writeNow, finds that value or a newer one.
 */
#include "panel/DeferredParameterWrite.h"

namespace kwpanel
{
DeferredParameterWrite::DeferredParameterWrite (juce::AudioProcessorValueTreeState& tree,
                                                const juce::String& parameterID)
    : parameter (tree.getParameter (parameterID))
{
    jassert (parameter != nullptr);
}

DeferredParameterWrite::~DeferredParameterWrite()
{
    // Drops a pending write; an owner that still wants it calls writeNowIfPending first.
    deferred.cancel();
}

void DeferredParameterWrite::update (float normalisedValue) noexcept
{
    if (parameter == nullptr)
        return;
    pendingValue.store (normalisedValue);
    deferred.request();
}

void DeferredParameterWrite::write()
{
    writeNow (parameter, pendingValue.load());
}

void DeferredParameterWrite::writeNow (juce::RangedAudioParameter* p, float normalisedValue)
{
    if (p == nullptr)
        return;
    p->beginChangeGesture();
    p->setValueNotifyingHost (normalisedValue);
    p->endChangeGesture();
}
} // namespace kwpanel
