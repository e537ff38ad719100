#include "engine/BandRules.h"

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/ParameterIndex.h"
#include "state/TreeValues.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace kwp
{
namespace
{
// The rules of the processor whose writes this thread is telling now; their own telling asks for nothing.
thread_local const BandRules* telling = nullptr;

/** Raises an atomic stamp to at least value; a later stamp stored meanwhile stays. */
void raise (std::atomic<std::uint64_t>& stamp, std::uint64_t value) noexcept
{
    auto current = stamp.load();
    while (current < value && !stamp.compare_exchange_weak (current, value))
    {
    }
}

/** Where a stem stands among the reset's parameters (which are a band's first targets). */
constexpr size_t resetIndexOf (const char* stem) noexcept
{
    for (size_t i = 0; i < kwpanel::kResetIDs.size(); ++i)
        if (std::string_view (kwpanel::kResetIDs[i]) == stem)
            return i;
    return kwpanel::kResetIDs.size();
}

constexpr size_t kBypassTarget = resetIndexOf (bypass::ID);
constexpr size_t kTypeTarget = resetIndexOf (fType::ID);
constexpr size_t kDynamicOnTarget = resetIndexOf (dynamicON::ID);
static_assert (kBypassTarget < kwpanel::kNumResetParameters && kTypeTarget < kwpanel::kNumResetParameters &&
               kDynamicOnTarget < kwpanel::kNumResetParameters);

/** Clears an atomic stamp if it is earlier than before. */
void clearIfEarlier (std::atomic<std::uint64_t>& stamp, std::uint64_t before) noexcept
{
    auto current = stamp.load();
    while (current != 0 && current < before && !stamp.compare_exchange_weak (current, 0))
    {
    }
}
} // namespace

BandRules::BandRules (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
                      kwstate::StateAccess& stateAccess)
    : access (stateAccess), catchUp (
                                [this]
                                {
                                    const kwstate::StateAccess::ScopedLock lock (access.getLock());
                                    carryOut();
                                }),
      watch ([this] (int tag, float value) { changed (tag, value); })
{
    for (size_t b = 0; b < kBands; ++b)
    {
        auto& band = bands[b];
        for (size_t i = 0; i < kwpanel::kResetIDs.size(); ++i)
            band.targets[i] = parameters.getParameter (appendSuffix (kwpanel::kResetIDs[i], b));
        band.targets[kActiveTarget] = parametersNA.getParameter (kwstate::appendSuffix (kwstate::active::ID, b));
        band.sideFreq = parameters.getParameter (appendSuffix (sideFreq::ID, b));
        band.sideQ = parameters.getParameter (appendSuffix (sideQ::ID, b));

        // Band b's target i under the tag b * kTargets + i.
        for (auto* target : band.targets)
            watch.watch (target);
    }
}

BandRules::~BandRules() = default;

void BandRules::changed (int tag, float value)
{
    if (telling == this)
        return; // the values were set, stamped and taken by the engine when the rules acted
    const auto b = static_cast<size_t> (tag) / kTargets;
    const auto target = static_cast<size_t> (tag) % kTargets;
    if (tag < 0 || b >= kBands)
        return;
    const auto stamp = nextStamp();
    raise (lastWrites[b][target], stamp);

    Rule rule = ruleCount;
    bool isAsked = false; // values of 0.5 and above (a bypass switched on, a band activated) ask for nothing; NaN too
    if (target == kBypassTarget)
    {
        rule = activateRule;
        isAsked = value < 0.5f;
    }
    else if (target == kActiveTarget)
    {
        rule = resetRule;
        isAsked = value < 0.5f;
    }
    else if (target == kTypeTarget)
    {
        rule = dynamicsOffRule;
        isAsked = fType::isPass (parameterChoice (value, fType::choices.size()));
    }
    if (rule == ruleCount)
        return;

    // A load restores every band as it was stored; deriving anything from its writes would overwrite stored values
    // and tell the host of edits nobody made. Where it writes a rule's trigger over a request made meanwhile on
    // another thread, the band is as stored and the request has nothing left to act on.
    if (access.isThisThreadLoading())
    {
        clearIfEarlier (waiting[b][rule], stamp);
        return;
    }
    if (isAsked)
        ask (b, rule, stamp);
}

void BandRules::ask (size_t b, Rule rule, std::uint64_t stamp)
{
    // A load that starts meanwhile waits until this has acted (loadStarted), so the rule acts either wholly before
    // the load or, noted here, at its end.
    acting.fetch_add (1);
    if (access.isLoading())
        raise (waiting[b][rule], stamp);
    else if (act (b, rule, stamp))
        catchUp.request();
    acting.fetch_sub (1);
}

bool BandRules::act (size_t b, Rule rule, std::uint64_t stamp)
{
    auto& band = bands[b];
    bool hasWritten = false;
    const auto write = [&] (size_t target, float normalisedValue, bool isGesture)
    {
        auto* parameter = band.targets[target];
        if (parameter == nullptr || lastWrites[b][target].load() > stamp)
            return; // written after the rule was asked: that write stands
        parameter->setValue (normalisedValue);
        watch.noteApplied (static_cast<int> (b * kTargets + target), kwstate::TreeValues::plainValueOf (*parameter));
        raise (lastWrites[b][target], stamp);
        raise (untold[b][target], stamp * 2 + (isGesture ? 1 : 0));
        hasWritten = true;
    };

    switch (rule)
    {
    case activateRule:
        write (kActiveTarget, 1.0f, true);
        break;
    case resetRule:
        for (size_t i = 0; i < kwpanel::kResetIDs.size(); ++i)
            write (i, kwpanel::kResetDefaultVs[i], true);
        break;
    case dynamicsOffRule:
    {
        // It follows the type change (a user's or the host's), so it is no gesture of its own.
        if (const auto* dynamicOn = band.targets[kDynamicOnTarget];
            dynamicOn != nullptr && dynamicOn->getValue() > 0.5f)
            write (kDynamicOnTarget, 0.0f, false);
        break;
    }
    case ruleCount:
        break;
    }

    if (hasWritten && onValuesSet != nullptr)
        onValuesSet (b);
    return hasWritten;
}

void BandRules::waitForRulesActing() const noexcept
{
    // Another thread between two atomic operations: a few stores at most.
    while (acting.load() != 0)
        std::this_thread::yield();
}

void BandRules::loadStarted()
{
    waitForRulesActing();
}

void BandRules::loadEnded()
{
    waitForRulesActing();
    bool hasActed = false;
    for (size_t b = 0; b < kBands; ++b)
    {
        // In the order they were asked, so each acts over the ones before it as it would have then.
        std::array<std::uint64_t, ruleCount> askedAt{};
        std::array<Rule, ruleCount> order{};
        for (size_t r = 0; r < ruleCount; ++r)
        {
            askedAt[r] = waiting[b][r].exchange (0);
            order[r] = static_cast<Rule> (r);
        }
        std::sort (order.begin(), order.end(), [&] (Rule x, Rule y) { return askedAt[x] < askedAt[y]; });
        for (const auto rule : order)
            if (askedAt[rule] != 0)
                hasActed = act (b, rule, askedAt[rule]) || hasActed;
    }
    if (hasActed)
        catchUp.request();
}

void BandRules::carryOut()
{
    const juce::ScopedValueSetter<const BandRules*> scope (telling, this);
    for (size_t b = 0; b < kBands; ++b)
    {
        for (size_t target = 0; target < kTargets; ++target)
        {
            const auto entry = untold[b][target].exchange (0);
            auto* parameter = bands[b].targets[target];
            // A value written after the rule's has been told by its writer.
            if (entry == 0 || parameter == nullptr || lastWrites[b][target].load() > entry / 2)
                continue;
            const bool isGesture = (entry & 1) != 0;
            if (isGesture)
                parameter->beginChangeGesture();
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
            if (isGesture)
                parameter->endChangeGesture();
        }
    }
}

void BandRules::addPendingTo (juce::ValueTree& parametersCopy, juce::ValueTree& parametersNACopy) const
{
    waitForRulesActing();
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto& band = bands[b];
        bool hasUntold = false;
        for (size_t target = 0; target < kTargets; ++target)
        {
            auto* parameter = band.targets[target];
            if (parameter == nullptr || untold[b][target].load() == 0)
                continue;
            kwstate::TreeValues::storeInCopy (target == kActiveTarget ? parametersNACopy : parametersCopy, *parameter,
                                              parameter->getValue());
            hasUntold = true;
        }
        // The engine derives a linked side filter from the band's shape as the rules set it.
        for (auto* derived : {band.sideFreq, band.sideQ})
            if (hasUntold && derived != nullptr)
                kwstate::TreeValues::storeInCopy (parametersCopy, *derived, derived->getValue());
    }
}
} // namespace kwp
