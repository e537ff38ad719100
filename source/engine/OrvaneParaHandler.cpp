/*
 * Moves values between a band's parameters, its frequency table and its crest measure. setParams
 * has to run first: it fills one slot per crest setting, pairing a parameter with an updater, and
 * pushToCrest carries a slot's value on to the crest. Edits arrive through parameterValueChanged,
 * table values through applyFrequency or resyncMain. The computed time travels the other way,
 * through publishTime and writeTime into the time parameter. Those writes only mark an updater as
 * pending until deliverPending announces them.
 */
#include "engine/OrvaneParaHandler.h"

namespace kwp
{
OrvaneParaHandler::OrvaneParaHandler() = default;

OrvaneParaHandler::~OrvaneParaHandler()
{
    unbind();
}

// Listeners and updaters go before mainParameter, because both the slots and the updaters hold raw
// pointers to it. With nothing bound, the null checks make this a no-op.
void OrvaneParaHandler::unbind()
{
    for (auto* p : slotParameters)
        if (p != nullptr)
            p->removeListener (this);
    slotParameters.fill (nullptr);
    for (auto& u : slotUpdaters)
        u.reset();
    timeUpdater.reset();
    mainParameter.reset();
}

void OrvaneParaHandler::setParams (CrestFreqManager& manager, const juce::String& groupName,
                                   juce::AudioParameterFloat* time, juce::AudioParameterFloat* target,
                                   juce::AudioParameterFloat* peakSmooth, juce::AudioParameterFloat* rmsSmooth,
                                   juce::AudioParameterFloat* mix, juce::AudioParameterChoice* choice,
                                   kwdsp::compressor::CrestTime& crest)
{
    unbind();

    auto& groups = manager.getGroups();
    group = groups.isEmpty() ? nullptr : groups.getFirst();
    for (auto* g : groups)
    {
        if (g->getGroupName().equalsIgnoreCase (groupName))
        {
            group = g;
            break;
        }
    }

    // Set before the slot loop below, since pushToCrest returns early without a crest.
    crestTime = &crest;
    timeParameter = time;
    autoChoice = choice;
    if (time != nullptr)
    {
        const auto id = time->getParameterID();
        // Sharing the time parameter's range lets resyncMain copy a normalised value straight
        // across.
        mainParameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, id,
                                                                     time->getNormalisableRange(), time->get());
    }

    // The order must match Slot, as must the plain array in applyFrequency: index 1 is the target
    // in both.
    slotParameters = { mainParameter.get(), target, peakSmooth, rmsSmooth, mix };
    for (size_t s = 0; s < numSlots; ++s)
    {
        slotUpdaters[s] = std::make_unique<ParaUpdater> (slotParameters[s]);
        if (slotParameters[s] != nullptr)
            slotParameters[s]->addListener (this);
        pushToCrest (static_cast<Slot> (s));
    }
    timeUpdater = std::make_unique<ParaUpdater> (time);
}

void OrvaneParaHandler::pushToCrest (Slot slot) noexcept
{
    auto* p = slotParameters[static_cast<size_t> (slot)];
    if (p == nullptr || crestTime == nullptr)
        return;
    const auto v = p->get();
    switch (slot)
    {
        case mainSlot: crestTime->setBase (v); break;
        case targetSlot: crestTime->setTarget (v); break;
        case peakSlot: crestTime->setPeakSmooth (v); break;
        case rmsSlot: crestTime->setRmsSmooth (v); break;
        case mixSlot: crestTime->setMix (v); break;
        case numSlots: break;
    }
}

void OrvaneParaHandler::parameterValueChanged (int parameterIndex, float)
{
    // The parameter's own current value is taken rather than the notified one: an announcement made on the
    // message thread may carry a value that a later write has already replaced.
    for (size_t s = 0; s < numSlots; ++s)
    {
        auto* p = slotParameters[s];
        // The handler's own main parameter belongs to no processor, so its index is -1 and its
        // notifications find mainSlot this way.
        if (p != nullptr && p->getParameterIndex() == parameterIndex)
            pushToCrest (static_cast<Slot> (s));
    }
}

void OrvaneParaHandler::applyFrequency (float hz) noexcept
{
    // The negated test also turns away NaN, which a check for hz <= 0 would let through.
    if (group == nullptr || ! (hz > 0.f))
        return;
    const auto values = group->valuesAt (hz);
    const float plain[numSlots] = { values.main, values.target, values.peak, values.rms, values.mix };
    // Each parameter clamps and snaps its value; the crest takes the value the parameter holds, as a host or a
    // saved state will see it.
    for (size_t s = 0; s < numSlots; ++s)
    {
        if (slotUpdaters[s] == nullptr)
            continue;
        slotUpdaters[s]->updatePlain (plain[s]);
        // updatePlain runs no listener, so parameterValueChanged will not make this push.
        pushToCrest (static_cast<Slot> (s));
    }
}

void OrvaneParaHandler::resyncMain (float hz)
{
    auto* main = mainParameter.get();
    if (main == nullptr)
        return;
    const bool isAuto = autoChoice != nullptr && autoChoice->getIndex() != 0;
    if (isAuto && group != nullptr && hz > 0.f)
    {
        // The updater needs no null check: setParams creates it along with mainParameter, and
        // unbind drops both.
        slotUpdaters[mainSlot]->updatePlain (group->valuesAt (hz).main);
        slotUpdaters[mainSlot]->deliver();
    }
    else if (timeParameter != nullptr)
    {
        const auto v = timeParameter->convertTo0to1 (timeParameter->get());
        static_cast<juce::AudioProcessorParameter*> (main)->setValue (v);
        main->sendValueChangedMessageToListeners (v);
    }
    // deliver stays silent when the table value equals the current one, so the crest is brought
    // level here in either case.
    pushToCrest (mainSlot);
}

void OrvaneParaHandler::publishTime (float ms) noexcept
{
    if (! isManualEdit.load())
        writeTime (ms);
}

void OrvaneParaHandler::writeTime (float ms) noexcept
{
    if (timeUpdater != nullptr)
        timeUpdater->updatePlain (ms);
}

void OrvaneParaHandler::deliverPending (bool includeTime)
{
    for (auto& u : slotUpdaters)
        if (u != nullptr)
            u->deliver();
    // A time held back stays pending, and later writes merge into the one announcement.
    if (includeTime && timeUpdater != nullptr)
        timeUpdater->deliver();
}

void OrvaneParaHandler::cancelPending() noexcept
{
    for (auto& u : slotUpdaters)
        if (u != nullptr)
            u->cancel();
    if (timeUpdater != nullptr)
        timeUpdater->cancel();
}
} // namespace kwp
