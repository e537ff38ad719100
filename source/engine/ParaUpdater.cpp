#include "engine/ParaUpdater.h"

namespace kwp
{
thread_local bool ParaUpdater::announcing = false;

bool ParaUpdater::deliver()
{
    if (parameter == nullptr || ! pending.exchange (false))
        return false;
    const juce::ScopedValueSetter<bool> scope (announcing, true);
    // Gestures exist only for parameters a processor (and so a host) knows; a free-standing one is just told.
    const bool hosted = parameter->getParameterIndex() >= 0;
    if (hosted)
        parameter->beginChangeGesture();
    parameter->sendValueChangedMessageToListeners (parameter->getValue());
    if (hosted)
        parameter->endChangeGesture();
    return true;
}
} // namespace kwp
