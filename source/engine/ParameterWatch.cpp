#include "engine/ParameterWatch.h"

#include <cmath>
#include <limits>

namespace kwp
{
struct ParameterWatch::Entry final : juce::AudioProcessorParameter::Listener
{
    Entry (ParameterWatch& ownerToUse, juce::RangedAudioParameter* parameterToWatch, int tagToUse)
        : owner (ownerToUse), parameter (parameterToWatch), tag (tagToUse)
    {
        if (parameter != nullptr)
            parameter->addListener (this);
    }

    ~Entry() override
    {
        if (parameter != nullptr)
            parameter->removeListener (this);
    }

    void parameterValueChanged (int, float newValue) override { owner.changed (*this, &newValue); }
    void parameterGestureChanged (int, bool) override {}

    ParameterWatch& owner;
    juce::RangedAudioParameter* const parameter;
    const int tag;
    // Any thread: the plain value the engine last had; not a number before the first.
    std::atomic<float> applied { std::numeric_limits<float>::quiet_NaN() };
};

ParameterWatch::ParameterWatch (Callback callback) : onChange (std::move (callback)) {}

ParameterWatch::~ParameterWatch()
{
    entries.clear();
}

int ParameterWatch::watch (juce::RangedAudioParameter* parameter)
{
    const auto tag = static_cast<int> (entries.size());
    entries.push_back (std::make_unique<Entry> (*this, parameter, tag));
    return tag;
}

void ParameterWatch::noteApplied (int tag, float plainValue) noexcept
{
    if (juce::isPositiveAndBelow (tag, static_cast<int> (entries.size())))
        entries[static_cast<size_t> (tag)]->applied.store (plainValue);
}

void ParameterWatch::refresh (int tag)
{
    if (juce::isPositiveAndBelow (tag, static_cast<int> (entries.size())))
        changed (*entries[static_cast<size_t> (tag)], nullptr);
}

juce::RangedAudioParameter* ParameterWatch::getParameter (int tag) const noexcept
{
    return juce::isPositiveAndBelow (tag, static_cast<int> (entries.size())) ? entries[static_cast<size_t> (tag)]->parameter
                                                                             : nullptr;
}

void ParameterWatch::changed (Entry& entry, const float* notified)
{
    if (entry.parameter == nullptr)
        return;
    const auto normalised = entry.parameter->getValue();
    // Each change is passed on by the thread that made it, so listeners can tell whose it is (a load's, the
    // host's): a notification whose value another thread has replaced meanwhile passes nothing on, since that
    // thread's own notification follows its write; what the engine has is then unknown, so that notification
    // passes the value on whatever it is. The current value is compared as the notified one would be stored (a
    // float parameter snaps it, a switch keeps it as given).
    if (notified != nullptr && normalised != *notified &&
        normalised != entry.parameter->convertTo0to1 (entry.parameter->convertFrom0to1 (*notified)) &&
        !(std::isnan (normalised) && std::isnan (*notified)))
    {
        entry.applied.store (std::numeric_limits<float>::quiet_NaN());
        return;
    }
    const auto value = entry.parameter->convertFrom0to1 (normalised);
    if (entry.applied.exchange (value) == value)
        return;
    onChange (entry.tag, value);
}
} // namespace kwp
