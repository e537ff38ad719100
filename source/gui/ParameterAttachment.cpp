/*
 * Carries values between one parameter and a setter callback. Incoming changes, heard on the
 * parameter or through its tree, meet in take, which stores the plain value and delivers it at
 * once or requests a later delivery. Outgoing values are normalised and sent to the host, with
 * gesture calls around them. Delivery reads the last stored value, so several changes before a
 * deferred delivery reach the setter as one.
 */
#include "gui/ParameterAttachment.h"

namespace kwgui
{
ParameterAttachment::ParameterAttachment (juce::RangedAudioParameter& parameterToUse,
                                          std::function<void (float)> setterToUse, juce::UndoManager* um)
    : parameter (parameterToUse), undoManager (um), setter (std::move (setterToUse))
{
    // Stored before listening starts, so this older value cannot overwrite one from a callback.
    lastValue.store (parameter.convertFrom0to1 (parameter.getValue()));
    parameter.addListener (this);
}

ParameterAttachment::ParameterAttachment (juce::AudioProcessorValueTreeState& treeToUse,
                                          juce::RangedAudioParameter& parameterToUse,
                                          std::function<void (float)> setterToUse)
    : parameter (parameterToUse), tree (&treeToUse), undoManager (treeToUse.undoManager),
      setter (std::move (setterToUse))
{
    lastValue.store (parameter.convertFrom0to1 (parameter.getValue()));
    tree->addParameterListener (parameter.paramID, this);
}

ParameterAttachment::~ParameterAttachment()
{
    // Once this returns no callback is running or can start: both lists call their listeners under a lock.
    if (tree != nullptr)
        tree->removeParameterListener (parameter.paramID, this);
    else
        parameter.removeListener (this);
    // Comes after the removal, since a callback on another thread could request an update until
    // then.
    update.cancel();
}

std::unique_ptr<ParameterAttachment> ParameterAttachment::forTree (juce::AudioProcessorValueTreeState& tree,
                                                                   const juce::String& parameterID,
                                                                   std::function<void (float)> setter)
{
    auto* p = tree.getParameter (parameterID);
    jassert (p != nullptr); // an identifier that names no parameter of this tree
    if (p == nullptr)
        return {};
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ParameterAttachment> (new ParameterAttachment (tree, *p, std::move (setter)));
}

void ParameterAttachment::sendInitialUpdate()
{
    take (parameter.convertFrom0to1 (parameter.getValue()));
}

void ParameterAttachment::setValueAsCompleteGesture (float newPlainValue)
{
    const auto v = parameter.convertTo0to1 (newPlainValue);
    // The conversion snaps to the legal range first: with a range of 0 to 10, a request for 12
    // does nothing if the parameter is at 10. Returning here also avoids an empty gesture and undo
    // transaction.
    if (parameter.getValue() == v)
        return;

    beginGesture();
    parameter.setValueNotifyingHost (v);
    endGesture();
}

void ParameterAttachment::beginGesture()
{
    // Starting a transaction here lets the changes of one gesture be undone together.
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
    // The parameter's own list reports 0 to 1, whereas the tree reports plain values, so only this
    // path converts.
    take (parameter.convertFrom0to1 (newValue));
}

void ParameterAttachment::parameterChanged (const juce::String&, float newPlainValue)
{
    take (newPlainValue);
}

void ParameterAttachment::take (float plainValue)
{
    // Stored before the request, so that the deferred delivery finds it.
    lastValue.store (plainValue);
    if (kwstate::DeferredUpdate::isMessageThread())
    {
        // A pending request would only repeat the delivery made here.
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
        setter (lastValue.load());
}
} // namespace kwgui
