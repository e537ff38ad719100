#include "gui/ParameterAttachment.h"

namespace kwgui
{
ParameterAttachment::ParameterAttachment (juce::RangedAudioParameter& parameterToUse,
                                          std::function<void (float)> setterToUse, juce::UndoManager* um)
    : parameter (parameterToUse), undoManager (um), setter (std::move (setterToUse))
{
    lastValue.store (parameter.getValue());
    parameter.addListener (this);
}

ParameterAttachment::~ParameterAttachment()
{
    // Once this returns no callback is running or can start: the parameter calls listeners under its lock.
    parameter.removeListener (this);
    update.cancel();
}

std::unique_ptr<ParameterAttachment> ParameterAttachment::forTree (const juce::AudioProcessorValueTreeState& tree,
                                                                   const juce::String& parameterID,
                                                                   std::function<void (float)> setter)
{
    auto* p = tree.getParameter (parameterID);
    jassert (p != nullptr); // an identifier that names no parameter of this tree
    if (p == nullptr)
        return {};
    return std::make_unique<ParameterAttachment> (*p, std::move (setter), tree.undoManager);
}

void ParameterAttachment::sendInitialUpdate()
{
    parameterValueChanged (parameter.getParameterIndex(), parameter.getValue());
}

void ParameterAttachment::setValueAsCompleteGesture (float newPlainValue)
{
    const auto v = parameter.convertTo0to1 (newPlainValue);
    if (parameter.getValue() == v)
        return;

    beginGesture();
    parameter.setValueNotifyingHost (v);
    endGesture();
}

void ParameterAttachment::beginGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void ParameterAttachment::setValueAsPartOfGesture (float newPlainValue)
{
    const auto v = parameter.convertTo0to1 (newPlainValue);
    if (parameter.getValue() != v)
        parameter.setValueNotifyingHost (v);
}

void ParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

void ParameterAttachment::parameterValueChanged (int, float newValue)
{
    lastValue.store (newValue);
    if (DeferredUpdate::isMessageThread())
    {
        update.cancel();
        deliver();
    }
    else
    {
        update.request();
    }
}

void ParameterAttachment::deliver()
{
    if (setter)
        setter (parameter.convertFrom0to1 (lastValue.load()));
}
} // namespace kwgui
