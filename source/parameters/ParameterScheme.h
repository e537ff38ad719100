#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "parameters/BoolParameter.h"
#include "parameters/ChoiceParameter.h"

/*  How a parameter is defined.

    Every parameter is one struct of static members, never instantiated:
      ID           compile-time identifier stem ("freq"); the band suffix is appended per band
      name         compile-time display name; also the label, always without suffix
      range        float kind: juce::NormalisableRange<float>, in the parameter's own unit
      choices      choice kind: juce::StringArray; the value is the index of the entry
      defaultV     float value, choice index or bool
      automatable  passed to withAutomatable
      meta         passed to withMeta
      get(suffix)  builds the JUCE parameter object
    Ranges and choice lists are header-defined inline statics: each is built once during static
    initialisation, before any layout function runs, and read-only afterwards (any thread). */

namespace kwp
{
/** Returns stem followed by the band suffix: "0" and the digits for index 0..9, the digits alone
    above ("freq", 3 -> "freq03"). Any thread. */
inline std::string appendSuffix (const std::string& stem, size_t index)
{
    const auto digits = std::to_string (index);
    return index <= 9 ? stem + "0" + digits : stem + digits;
}

/** A range made of two logarithmic halves joined at mid: normalised 0..0.5 covers min..mid and
    0.5..1 covers mid..max, so mid sits exactly at 0.5. Values snap to min + interval * k and are
    clamped to min..max. A NaN maps to the bottom of the range rather than being passed on.
    Message thread (static initialisation); the returned range is read-only on any thread. */
template <typename ValueType>
juce::NormalisableRange<ValueType> getLogMidRange (ValueType min, ValueType max, ValueType mid, ValueType interval)
{
    const ValueType s1 = static_cast<ValueType> (2) * std::log (mid / min);
    const ValueType s2 = static_cast<ValueType> (2) * std::log (max / mid);
    const ValueType half = static_cast<ValueType> (0.5);

    auto from0To1 = [min, mid, s1, s2, half] (ValueType, ValueType, ValueType x)
    {
        if (std::isnan (x))
            return min;
        return x < half ? min * std::exp (s1 * x) : mid * std::exp (s2 * (x - half));
    };
    auto to0To1 = [min, mid, s1, s2, half] (ValueType, ValueType, ValueType v)
    {
        if (std::isnan (v))
            return ValueType();
        return v < mid ? std::log (v / min) / s1 : half + std::log (v / mid) / s2;
    };
    auto snap = [min, max, interval] (ValueType, ValueType, ValueType v)
    {
        if (std::isnan (v))
            return min;
        const auto r = min + interval * std::round ((v - min) / interval);
        if (r <= min)
            return min;
        return r > max ? max : r;
    };
    return {min, max, std::move (from0To1), std::move (to0To1), std::move (snap)};
}

/** A plain range: start + (end - start) * p^(1/skew), snapping to start + interval * k and clamped.
    The mapping is the framework's own, written out so that a NaN arriving from a host maps to the
    range start instead of being stored; interval and skew stay visible on the returned range.
    Message thread (static initialisation); the returned range is read-only on any thread. */
inline juce::NormalisableRange<float> getPlainRange (float start, float end, float interval, float skew = 1.0f)
{
    auto from0To1 = [skew] (float rangeStart, float rangeEnd, float proportion)
    {
        if (std::isnan (proportion))
            proportion = 0.0f;
        if (skew != 1.0f && proportion > 0.0f)
            proportion = std::exp (std::log (proportion) / skew);
        return rangeStart + (rangeEnd - rangeStart) * proportion;
    };
    auto to0To1 = [skew] (float rangeStart, float rangeEnd, float v)
    {
        if (std::isnan (v))
            return 0.0f;
        const auto proportion = juce::jlimit (0.0f, 1.0f, (v - rangeStart) / (rangeEnd - rangeStart));
        return skew == 1.0f ? proportion : std::pow (proportion, skew);
    };
    juce::NormalisableRange<float> range{start, end, std::move (from0To1), std::move (to0To1)};
    range.interval = interval;
    range.skew = skew;
    return range;
}

/** Normalising through a float parameter struct's range. */
template <typename T>
struct FloatParameters
{
    /** Value in T's unit to 0..1, clamped. Any thread. */
    static float convertTo01 (float value) { return T::range.convertTo0to1 (value); }
};

/** Builders shared by every parameter struct: default attributes of the kind, then the struct's
    automatable flag, its name as label and its meta flag; identifier ID + suffix with version
    hint 1, name + suffix. A float default is passed raw (the tree normalises it through the range).
    Message thread, while a layout is built. */
template <typename S>
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const std::string& suffix)
{
    const auto attributes =
        juce::AudioParameterFloatAttributes().withAutomatable (S::automatable).withLabel (S::name).withMeta (S::meta);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{juce::String (S::ID) + suffix, 1},
                                                        juce::String (S::name) + suffix, S::range, S::defaultV,
                                                        attributes);
}

template <typename S>
std::unique_ptr<juce::AudioParameterChoice> makeChoiceParameter (const std::string& suffix)
{
    const auto attributes =
        juce::AudioParameterChoiceAttributes().withAutomatable (S::automatable).withLabel (S::name).withMeta (S::meta);
    return std::make_unique<ChoiceParameter> (juce::ParameterID{juce::String (S::ID) + suffix, 1},
                                              juce::String (S::name) + suffix, S::choices, S::defaultV, attributes);
}

template <typename S>
std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const std::string& suffix)
{
    const auto attributes =
        juce::AudioParameterBoolAttributes().withAutomatable (S::automatable).withLabel (S::name).withMeta (S::meta);
    return std::make_unique<BoolParameter> (juce::ParameterID{juce::String (S::ID) + suffix, 1},
                                            juce::String (S::name) + suffix, S::defaultV, attributes);
}
} // namespace kwp

namespace kwstate
{
/** Same rule as kwp::appendSuffix. Any thread. */
inline std::string appendSuffix (const std::string& stem, size_t index)
{
    return kwp::appendSuffix (stem, index);
}
} // namespace kwstate
