/*
 * Sends NaN, infinite and out-of-range values into the parameters of three trees and checks what
 * they report afterwards. The host tree tests share kInputs, one test per parameter kind, and each
 * first moves the parameter to a known value so that an ignored input shows up.
 * expectFiniteEverywhere() then looks at the places where a bad value could remain. The last test
 * takes the other way in, through a replaced state instead of a setter.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/StateParameters.h"
#include "parameters/TreeFixture.h"

using orvane_test::Tree;

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// NaNs with payload bits: the framework's rounding turns these into huge integers.
const float kPayloadNaN = std::bit_cast<float> (std::uint32_t{0x7FC00001u});
// All exponent bits set and a non-zero mantissa make this a NaN; the clear top mantissa bit makes
// it a signalling one, and the sign bit is set too.
const float kSignallingNaN = std::bit_cast<float> (std::uint32_t{0xFF800123u});

// Parameters of every kind and range shape in the host tree.
const char* const kFloatIds[] = {"freq02", "Q02", "target_Q02", "gain02", "knee_width02", "attack02", "globalMix"};
// The choice test casts these to AudioParameterChoice by reference, so an id of another kind would
// throw. effect_on and zero_latency belong here although they read like switches.
const char* const kChoiceIds[] = {"f_type02", "slope02", "lr_type02", "effect_on", "zero_latency"};
const char* const kBoolIds[] = {"bypass02", "solo02", "dynamic_on02", "side_chain"};

struct Input
{
    float normalised;
    float expected; // normalised value the parameter must report afterwards
};
// Out-of-range values clamp to the nearer end; a NaN counts as the bottom of the range.
const Input kInputs[] = {{kNaN, 0.0f}, {-kNaN, 0.0f}, {kPayloadNaN, 0.0f}, {kSignallingNaN, 0.0f},
                         {kInf, 1.0f}, {-kInf, 0.0f}, {-1.0f, 0.0f},       {2.0f, 1.0f}};

// A value lives in three places: the parameter object, the tree's raw atomic and the ValueTree
// that gets saved. copyState() flushes pending changes into that tree first, so the stored
// property is current.
void expectFiniteEverywhere (Tree& t, const juce::String& id)
{
    auto& p = t.at (id);
    EXPECT_TRUE (std::isfinite (p.getValue())) << id;
    EXPECT_TRUE (std::isfinite (t.tree.getRawParameterValue (id)->load())) << id;
    const auto stored = t.tree.copyState().getChildWithProperty ("id", id).getProperty ("value");
    EXPECT_TRUE (std::isfinite ((double)stored)) << id << " stored as " << stored.toString();
}
} // namespace

TEST (ParameterInput, FloatParametersClampOrRejectBadHostValues)
{
    Tree t (kwp::getParameterLayout());
    for (const auto* id : kFloatIds)
        for (const auto& in : kInputs)
        {
            auto& p = t.at (id);
            // 0.37 is neither end of the range, so an input that was dropped would leave 0.37
            // behind and fail the check.
            p.setValueNotifyingHost (0.37f);
            p.setValueNotifyingHost (in.normalised);
            EXPECT_NEAR (p.getValue(), in.expected, 1e-6f) << id << " <- " << in.normalised;
            const auto& range = p.getNormalisableRange();
            const auto value = dynamic_cast<juce::AudioParameterFloat&> (p).get();
            EXPECT_GE (value, range.start) << id;
            EXPECT_LE (value, range.end) << id;
            expectFiniteEverywhere (t, id);
        }
}

TEST (ParameterInput, ChoiceParametersStayOnAValidIndex)
{
    Tree t (kwp::getParameterLayout());
    for (const auto* id : kChoiceIds)
        for (const auto& in : kInputs)
        {
            auto& p = dynamic_cast<juce::AudioParameterChoice&> (t.at (id));
            // With two choices 0.6 rounds to index 1, so a NaN that was merely ignored would not
            // pass for index 0.
            p.setValueNotifyingHost (0.6f);
            p.setValueNotifyingHost (in.normalised);
            // The expected value is 0 or 1 here, which means the first or the last choice.
            const int expectedIndex = in.expected > 0.5f ? p.choices.size() - 1 : 0;
            EXPECT_EQ (p.getIndex(), expectedIndex) << id << " <- " << in.normalised;
            expectFiniteEverywhere (t, id);
        }
}

TEST (ParameterInput, BoolParametersReportOnlyZeroOrOne)
{
    Tree t (kwp::getParameterLayout());
    for (const auto* id : kBoolIds)
        for (const auto& in : kInputs)
        {
            juce::AudioProcessorParameter& p = t.at (id);
            // Starts from the opposite state, so reaching the expected one takes a real change.
            p.setValueNotifyingHost (in.expected > 0.5f ? 0.0f : 1.0f);
            p.setValueNotifyingHost (in.normalised);
            EXPECT_EQ (p.getValue(), in.expected) << id << " <- " << in.normalised;
            EXPECT_EQ (dynamic_cast<juce::AudioParameterBool&> (p).get(), in.expected > 0.5f) << id;
            EXPECT_EQ (t.tree.getRawParameterValue (id)->load(), in.expected) << id;
            expectFiniteEverywhere (t, id);
        }
}

TEST (ParameterInput, OtherTreesRejectNaNToo)
{
    Tree na (kwstate::getNAParameterLayout());
    for (const char* id : {"conflict_scale", "conflict_strength", "fft_speed", "active05"})
    {
        na.at (id).setValueNotifyingHost (kNaN);
        expectFiniteEverywhere (na, id);
    }
    Tree state (kwstate::getStateParameterLayout());
    for (const char* id : {"window_w", "side_g", "side_o", "tool_tip_lang"})
        for (float bad : {kNaN, kPayloadNaN})
        {
            state.at (id).setValueNotifyingHost (0.5f);
            state.at (id).setValueNotifyingHost (bad);
            expectFiniteEverywhere (state, id);
            EXPECT_EQ (state.at (id).getValue(), 0.0f) << id;
        }
    // An integer parameter rounds its value, so the integer itself is checked besides the
    // normalised value. The bottom of this range is 0.
    auto& green = dynamic_cast<juce::AudioParameterInt&> (state.at ("side_g"));
    green.setValueNotifyingHost (kPayloadNaN);
    EXPECT_EQ (green.get(), 0);
}

TEST (ParameterInput, NaNTextInStoredStateDoesNotReachTheTree)
{
    Tree t (kwp::getParameterLayout(), "OrvaneParameters");
    auto state = t.tree.copyState();
    // The ids cover two floats, a bool and a choice. Only the detached copy is edited; the text
    // reaches the parameters when replaceState() reads it back as a number.
    for (const char* id : {"freq01", "gain01", "bypass01", "slope01"})
        state.getChildWithProperty ("id", id).setProperty ("value", "nan", nullptr);
    t.tree.replaceState (state);
    for (const char* id : {"freq01", "gain01", "bypass01", "slope01"})
        expectFiniteEverywhere (t, id);
}
