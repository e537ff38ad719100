#include "engine/ParaUpdater.h"

namespace kwp
{
ParaUpdater::ParaUpdater (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
    : parameter (tree.getParameter (parameterID))
{
}

ParaUpdater::~ParaUpdater()
{
    cancelPendingUpdate();
}

void ParaUpdater::update (float normalisedValue)
{
    pendingValue.store (normalisedValue);
    triggerAsyncUpdate();
}

void ParaUpdater::handleAsyncUpdate()
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    const auto value = pendingValue.load();
    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);
    parameter->endChangeGesture();
}
} // namespace kwp
