#include "engine/OrvaneParaHandler.h"

#include <algorithm>

namespace kwp
{
namespace
{
// A smoothing amount of 0..1 maps to a one-pole coefficient of 0.9..0.999; the span is
// kept as the single-precision difference so the coefficients match the stored tables.
constexpr float kSmoothBase = 0.9f;
constexpr float kSmoothSpan = 0.999f - 0.9f;

/** Sets a normalised value and tells the parameter's listeners (and through them the host). */
void setAndNotify (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}
} // namespace

OrvaneParaHandler::OrvaneParaHandler() = default;

OrvaneParaHandler::~OrvaneParaHandler()
{
    cancelPendingUpdate();
    if (mainParameter != nullptr)
        mainParameter->removeListener (this);
}

void OrvaneParaHandler::setParams (CrestFreqManager& manager, const juce::String& groupName,
                                   juce::AudioParameterFloat* time, juce::AudioParameterFloat* target,
                                   juce::AudioParameterFloat* peakSmooth, juce::AudioParameterFloat* rmsSmooth,
                                   juce::AudioParameterFloat* mix, juce::AudioParameterChoice* choice)
{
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

    timeParameter = time;
    targetParameter = target;
    peakSmoothParameter = peakSmooth;
    rmsSmoothParameter = rmsSmooth;
    mixParameter = mix;

    if (mainParameter != nullptr)
        mainParameter->removeListener (this);
    mainParameter.reset();
    if (time != nullptr)
    {
        const auto id = time->getParameterID();
        mainParameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{id, 0}, id,
                                                                     time->getNormalisableRange(), time->get());
    }

    autoChoice = choice;
    if (mainParameter != nullptr)
        mainParameter->addListener (this);
}

void OrvaneParaHandler::updateAutoValue (float peakDb, float reduction)
{
    if (mainParameter == nullptr || targetParameter == nullptr || peakSmoothParameter == nullptr ||
        rmsSmoothParameter == nullptr || mixParameter == nullptr)
        return;

    const auto aPeak = peakSmoothParameter->get() * kSmoothSpan + kSmoothBase;
    peakState = std::max ((1.f - aPeak) * peakDb + aPeak * peakState, reduction);

    const auto aRms = rmsSmoothParameter->get() * kSmoothSpan + kSmoothBase;
    rmsState = (1.f - aRms) * reduction + aRms * rmsState;

    const auto crest = rmsState > 0.f ? std::max (peakState / rmsState, 0.f) : 0.f;

    const auto base = mainParameter->get();
    const auto distance = targetParameter->get() - base;
    const auto value = base + mixParameter->get() * (crest > 1.f ? distance - distance / crest : 0.f);

    autoValue.store (value);
    triggerAsyncUpdate();
}

bool OrvaneParaHandler::isAuto() const
{
    return autoChoice != nullptr && autoChoice->getIndex() != 0;
}

void OrvaneParaHandler::handleAsyncUpdate()
{
    if (!isAuto() || group == nullptr)
        return;

    const juce::ScopedLock sl (group->getLock());

    const auto f = pendingFreq.exchange (0.f);
    const auto& edges = group->getCrossPoints();
    const auto regions = group->getNumRegions();
    if (f > 0.f && regions > 0)
    {
        // edges come in pairs per border (val - fade, val + fade): below an even edge the
        // region is pure, between the two edges of a border the neighbours cross-fade
        auto applied = false;
        for (size_t e = 0; e < edges.size() && !applied; ++e)
        {
            if (f < edges[e])
            {
                if (e % 2 == 0)
                    setGroupValue (e / 2);
                else
                    setGroupRelativeValue (f, e - 1);
                applied = true;
            }
        }
        if (!applied)
            setGroupValue (regions - 1);
    }

    if (isAuto() && !isManualEdit.load() && timeParameter != nullptr)
    {
        setAndNotify (*timeParameter, timeParameter->convertTo0to1 (autoValue.load()));
    }
}

void OrvaneParaHandler::applyValue (juce::AudioParameterFloat* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;
    setAndNotify (*parameter, parameter->convertTo0to1 (plainValue));
}

void OrvaneParaHandler::setGroupValue (size_t region)
{
    applyValue (mainParameter.get(), group->getMains()[region]);
    applyValue (targetParameter, group->getTargets()[region]);
    applyValue (peakSmoothParameter, group->getPeaks()[region]);
    applyValue (rmsSmoothParameter, group->getRmses()[region]);
    applyValue (mixParameter, group->getMixes()[region]);
}

void OrvaneParaHandler::setGroupRelativeValue (float hz, size_t edgeIndex)
{
    const auto& edges = group->getCrossPoints();
    // hz lies in [edges[e], edges[e + 1]), so the width is positive
    const auto t = (hz - edges[edgeIndex]) / (edges[edgeIndex + 1] - edges[edgeIndex]);
    const auto r = edgeIndex / 2;

    const auto blend = [t, r] (const std::vector<float>& v) { return v[r] + (v[r + 1] - v[r]) * t; };
    applyValue (mainParameter.get(), blend (group->getMains()));
    applyValue (targetParameter, blend (group->getTargets()));
    applyValue (peakSmoothParameter, blend (group->getPeaks()));
    applyValue (rmsSmoothParameter, blend (group->getRmses()));
    applyValue (mixParameter, blend (group->getMixes()));
}

void OrvaneParaHandler::parameterValueChanged (int, float newValue)
{
    if (isAuto() && timeParameter != nullptr)
    {
        setAndNotify (*timeParameter, newValue);
    }
}
} // namespace kwp
