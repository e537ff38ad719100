/*
 * Moves values between live parameters and the PARAM children of a state tree, matched by id.
 * Saving copies the tree and overwrites each value from its parameter; loading replaces the tree,
 * then corrects parameters that still differ.
 */
#include "state/TreeValues.h"

namespace kwstate
{
std::vector<juce::RangedAudioParameter*> TreeValues::parametersOf (const juce::AudioProcessorValueTreeState& apvts)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* p : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (apvts.getParameter (ranged->paramID) == ranged)
                result.push_back (ranged);
    return result;
}

namespace
{
const juce::Identifier paramTag ("PARAM"), idProperty ("id"), valueProperty ("value");
} // namespace

void TreeValues::replaceState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState)
{
    apvts.replaceState (newState);
    for (auto* p : parametersOf (apvts))
    {
        const auto param = apvts.state.getChildWithProperty (idProperty, p->paramID);
        if (! param.hasProperty (valueProperty))
            continue;
        const auto stored = p->convertTo0to1 (static_cast<float> (param[valueProperty]));
        // Both sides pass through convertFrom0to1, so they are compared after the same snapping.
        // With a range of 0 to 10 in steps of 1, a stored 3.4 becomes 3 and a parameter already at
        // 3 is not notified again.
        if (p->convertFrom0to1 (stored) != plainValueOf (*p))
            p->setValueNotifyingHost (stored);
    }
}

juce::ValueTree TreeValues::completeCopyOf (juce::AudioProcessorValueTreeState& apvts)
{
    // copyState returns a deep copy, so the writes below never reach the live tree.
    auto copy = apvts.copyState();
    for (auto* p : parametersOf (apvts))
        storeInCopy (copy, *p, p->getValue());
    return copy;
}

void TreeValues::storeInCopy (juce::ValueTree& copy, const juce::RangedAudioParameter& p, float normalisedValue)
{
    auto param = copy.getChildWithProperty (idProperty, p.paramID);
    if (! param.isValid())
    {
        param = juce::ValueTree (paramTag);
        param.setProperty (idProperty, p.paramID, nullptr);
        copy.appendChild (param, nullptr);
    }
    param.setProperty (valueProperty, p.convertFrom0to1 (normalisedValue), nullptr);
}
} // namespace kwstate
