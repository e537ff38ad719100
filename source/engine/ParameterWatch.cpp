#include "engine/ParameterWatch.h"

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

    // The parameter's own current value is taken rather than the notified one, which a later change may already
    // have replaced.
    void parameterValueChanged (int, float) override { owner.changed (*this); }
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
        changed (*entries[static_cast<size_t> (tag)]);
}

juce::RangedAudioParameter* ParameterWatch::getParameter (int tag) const noexcept
{
    return juce::isPositiveAndBelow (tag, static_cast<int> (entries.size())) ? entries[static_cast<size_t> (tag)]->parameter
                                                                             : nullptr;
}

void ParameterWatch::changed (Entry& entry)
{
    if (entry.parameter == nullptr)
        return;
    const auto value = entry.parameter->convertFrom0to1 (entry.parameter->getValue());
    if (entry.applied.exchange (value) == value)
        return;
    onChange (entry.tag, value);
}
} // namespace kwp
