/*
 * Declares one struct for each host parameter, holding its identifier, label, range or choices,
 * default and flags as static members. Each get function passes its own struct type and the suffix
 * to a maker template and nothing else, so whatever the maker needs from the struct must keep its
 * member name. The ranges and choice lists are objects set up at program start, so get must not
 * run from another static object's initialiser. The layout functions at the end call every get in
 * a fixed order, which makes the structs the one place to change a parameter and the layout calls
 * the place to change its position.
 */
#pragma once

#include <array>
#include <cstddef>

#include "parameters/ParameterScheme.h"

/*  The host-visible parameters ("OrvaneParameters"): 34 per band for bands 00..07, then 11 globals,
    283 in all. The identifiers, ranges and choice lists are stored in hosts' automation, host state
    and preset files: changing one changes what existing sessions and presets mean. */

namespace kwp
{
/** The float nearest log10 2: a skew that puts a tenth of a range's span at its middle. */
inline constexpr float kLog10Of2 = 0.30103f;

// getParameterLayout loops up to this count, so raising it inserts a further block of band
// parameters before the globals and shifts their positions.
inline constexpr size_t kNumBands = 8;
// Gives the position of a band's first entry, counted from zero: band 3 starts at 3 * 34 = 102,
// and the globals start at 8 * 34 = 272.
inline constexpr size_t kParametersPerBand = 34;
// Has to agree with the entries listed in the second add call of getParameterLayout, which does
// not read this constant.
inline constexpr size_t kNumGlobalParameters = 11;

//==============================================================================
// Global parameters (no suffix)

struct sideChain
{
    static constexpr char ID[] = "side_chain";
    static constexpr char name[] = "Side Chain";
    // This switch is a bool, whereas effectON, phaseFlip, dynHQ and zeroLatency are choices with
    // two entries. Code that looks up the parameter object must expect the matching type.
    static constexpr bool defaultV = false;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeBoolParameter<sideChain> (suffix); }
};

struct dynLookahead
{
    static constexpr char ID[] = "dyn_lookahead";
    static constexpr char name[] = "Dynamic Lookahead";
    // Steps of 0.1 from 0 to 20 give 201 values, and the default of 10 lies halfway between the
    // ends.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 20.0f, 0.1f);
    static constexpr float defaultV = 10.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<dynLookahead> (suffix); }
};

struct dynRMS
{
    static constexpr char ID[] = "dyn_rms";
    static constexpr char name[] = "Dynamic RMS";
    // Twice the span of dynLookahead with the same step, so 401 values; the default again lies
    // halfway, at 20.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 40.0f, 0.1f);
    static constexpr float defaultV = 20.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<dynRMS> (suffix); }
};

struct effectON
{
    static constexpr char ID[] = "effect_on";
    static constexpr char name[] = "Effect ON";
    inline static const juce::StringArray choices{"OFF", "ON"};
    // The default is an index into choices, so 1 means "ON". Reordering the two strings would
    // reverse the meaning of stored values.
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<effectON> (suffix); }
};

struct phaseFlip
{
    static constexpr char ID[] = "phase_flip";
    static constexpr char name[] = "Phase Flip";
    inline static const juce::StringArray choices{"OFF", "ON"};
    // Index 0 selects "OFF", the opposite start to effectON although both lists are the same.
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<phaseFlip> (suffix); }
};

struct scale
{
    static constexpr char ID[] = "scale";
    static constexpr char name[] = "Scale";
    // Spans both signs, so a reader has to cope with zero and negative values. The default of 100
    // is not the middle: it lies (100 + 200) / 400 = 0.75 of the way up.
    inline static const juce::NormalisableRange<float> range = getPlainRange (-200.0f, 200.0f, 0.1f);
    static constexpr float defaultV = 100.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<scale> (suffix); }
};

struct globalMix
{
    // Written in camel case, unlike the other global identifiers. It has to stay so, because
    // lookups and saved states match the exact text.
    static constexpr char ID[] = "globalMix";
    static constexpr char name[] = "Mix";
    // Runs from 0 to 1 rather than to 100, in 101 steps of 0.01, and starts at the upper end.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.01f);
    static constexpr float defaultV = 1.0f;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<globalMix> (suffix); }
};

struct outputGain
{
    static constexpr char ID[] = "output_gain";
    static constexpr char name[] = "Output Gain";
    // Symmetrical around the default of 0, with 16 units either way in 321 values.
    inline static const juce::NormalisableRange<float> range = getPlainRange (-16.0f, 16.0f, 0.1f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<outputGain> (suffix); }
};

struct filterStructure
{
    static constexpr char ID[] = "filter_structure";
    static constexpr char name[] = "Filter Structure";
    // The strings and the Choice enum describe the same indices, so an insertion or a swap has to
    // be made in both.
    inline static const juce::StringArray choices{"Serial", "Parallel"};
    /** The choices by index. */
    enum class Choice : int
    {
        serial = 0,
        parallel = 1
    };
    // Matches Choice::serial. The maker's default is a plain int, so a scoped enum value would
    // need a cast here.
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<filterStructure> (suffix); }
};

struct dynHQ
{
    static constexpr char ID[] = "dyn_hq";
    static constexpr char name[] = "Dynamic HQ";
    inline static const juce::StringArray choices{"OFF", "ON"};
    // Starts on: index 1 is "ON", as for effectON.
    static constexpr int defaultV = 1;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<dynHQ> (suffix); }
};

struct zeroLatency
{
    static constexpr char ID[] = "zero_latency";
    static constexpr char name[] = "Zero Latency";
    inline static const juce::StringArray choices{"OFF", "ON"};
    // Starts off: index 0 is "OFF", as for phaseFlip.
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<zeroLatency> (suffix); }
};

//==============================================================================
// Per-band parameters (identifier and name carry the band suffix, the label does not)

struct bypass
{
    static constexpr char ID[] = "bypass";
    static constexpr char name[] = "Bypass";
    // True means the band is out of use, so new bands start switched off. SumPanel follows the
    // same sense: a stored value above 0.5 removes the band from its sums.
    static constexpr bool defaultV = true;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeBoolParameter<bypass> (suffix); }
};

struct solo
{
    static constexpr char ID[] = "solo";
    static constexpr char name[] = "Solo";
    static constexpr bool defaultV = false;
    static constexpr bool automatable = false;
    // In JUCE a meta parameter is one whose change may also change other parameters, which hosts
    // can take into account when they record automation.
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeBoolParameter<solo> (suffix); }
};

struct fType
{
    static constexpr char ID[] = "f_type";
    static constexpr char name[] = "Type";
    // isPass below tests the fixed indices 3 and 4, so a type inserted before "Low Pass" would
    // need that test changed as well.
    inline static const juce::StringArray choices{"Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<fType> (suffix); }
    /** The pass filters ("Low Pass", "High Pass") have no gain and cannot be chosen from the type box. */
    static constexpr bool isPass (int choice) { return choice == 3 || choice == 4; }
};

struct slope
{
    static constexpr char ID[] = "slope";
    static constexpr char name[] = "Slope";
    // Each filter order is the slope divided by 6: 12 dB/oct gives 2 and 96 dB/oct gives 16. The
    // list skips 60 and 84, so the order cannot be worked out from the index and has to come from
    // orderArray, which needs one entry per string.
    inline static const juce::StringArray choices{"12 dB/oct", "24 dB/oct", "36 dB/oct",
                                                  "48 dB/oct", "72 dB/oct", "96 dB/oct"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    /** Filter order (number of poles) of each slope entry, index for index. */
    static constexpr std::array<size_t, 6> orderArray{2, 4, 6, 8, 12, 16};
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<slope> (suffix); }
};

struct freq
{
    static constexpr char ID[] = "freq";
    static constexpr char name[] = "Freq";
    // The third argument cannot be derived from the two ends: their geometric mean is about 447,
    // not 1000. The default repeats it, so the two numbers are best changed together.
    inline static const juce::NormalisableRange<float> range = getLogMidRange (10.0f, 20000.0f, 1000.0f, 0.1f);
    static constexpr float defaultV = 1000.0f;
    static constexpr bool automatable = true;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<freq> (suffix); }
};

struct gain
{
    static constexpr char ID[] = "gain";
    static constexpr char name[] = "Gain";
    // 6001 values in steps of 0.01. The ends equal the largest gain limit of the display, 30 dB.
    inline static const juce::NormalisableRange<float> range = getPlainRange (-30.0f, 30.0f, 0.01f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<gain> (suffix); }
};

struct Q
{
    static constexpr char ID[] = "Q";
    static constexpr char name[] = "Q";
    // The upper end is 15, while targetQ and sideQ reach 25. A value such as 20 from either of
    // those does not fit in this range and would have to be limited first.
    inline static const juce::NormalisableRange<float> range = getLogMidRange (0.025f, 15.0f, 0.707f, 0.001f);
    static constexpr float defaultV = 0.707f;
    static constexpr bool automatable = true;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<Q> (suffix); }
};

struct lrType
{
    static constexpr char ID[] = "lr_type";
    static constexpr char name[] = "LRType";
    // SumPanel uses these indices as positions in its arrays of five curves, so a sixth entry
    // would also need its kNumModes raised.
    inline static const juce::StringArray choices{"Stereo", "Left", "Right", "Mid", "Side"};
    /** The choices by index: which channel of the signal a band works on. The engine's channel groups follow the
        same order. */
    enum class Choice : int
    {
        stereo = 0,
        left = 1,
        right = 2,
        mid = 3,
        side = 4
    };
    // New bands start on "Stereo", so SumPanel adds them to curve 0 once they are switched on.
    static constexpr int defaultV = 0;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<lrType> (suffix); }
};

struct directionType
{
    // The identifier is shorter than the struct's name. Code should take it from this constant
    // instead of spelling it out.
    static constexpr char ID[] = "dr_type";
    static constexpr char name[] = "Direction";
    // Stored as an index, 0 for "DUCK" and 1 for "BOOM", so the order of the strings is part of
    // the saved format.
    inline static const juce::StringArray choices{"DUCK", "BOOM"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<directionType> (suffix); }
};

struct dynamicON
{
    static constexpr char ID[] = "dynamic_on";
    static constexpr char name[] = "Dynamic ON";
    // On by default, although the band itself starts bypassed. Switching bypass off therefore
    // brings up a band whose dynamic switch is already on.
    static constexpr bool defaultV = true;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeBoolParameter<dynamicON> (suffix); }
};

struct sideSolo
{
    // A separate parameter from solo, with its own identifier. Neither identifier is a prefix of
    // the other, so a prefix test can tell them apart.
    static constexpr char ID[] = "side_solo";
    static constexpr char name[] = "Side Solo";
    static constexpr bool defaultV = false;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeBoolParameter<sideSolo> (suffix); }
};

struct targetGain
{
    static constexpr char ID[] = "target_gain";
    static constexpr char name[] = "Target Gain";
    // Reaches 15 either way, half the span of gain, at the same step of 0.01. A gain of 20 has no
    // equal here.
    inline static const juce::NormalisableRange<float> range = getPlainRange (-15.0f, 15.0f, 0.01f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<targetGain> (suffix); }
};

struct targetQ
{
    static constexpr char ID[] = "target_Q";
    static constexpr char name[] = "Target Q";
    // Shares its ends, third argument and step with sideQ, so values pass between those two
    // without being limited.
    inline static const juce::NormalisableRange<float> range = getLogMidRange (0.025f, 25.0f, 0.707f, 0.001f);
    static constexpr float defaultV = 0.707f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<targetQ> (suffix); }
};

struct threshold
{
    static constexpr char ID[] = "threshold";
    static constexpr char name[] = "Threshold (dB)";
    // Zero is the upper end as well as the default, so a new band starts at the highest setting
    // and can only be moved down. The step of 0.1 gives 501 values.
    inline static const juce::NormalisableRange<float> range = getPlainRange (-50.0f, 0.0f, 0.1f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<threshold> (suffix); }
};

// The identifier of this struct begins with the whole identifier of threshold. A prefix test for
// "threshold" would match both, so the longer one has to be tested first.
struct thresholdDelta
{
    static constexpr char ID[] = "thresholdDelta";
    static constexpr char name[] = "ThresholdDelta (dB)";
    // Zero or negative only, from -15 up to the default of 0.
    inline static const juce::NormalisableRange<float> range = getPlainRange (-15.0f, 0.0f, 0.1f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<thresholdDelta> (suffix); }
};

struct qThreshDelta
{
    // The same text as the struct name, with the capital in the middle; identifiers are
    // case-sensitive.
    static constexpr char ID[] = "qThreshDelta";
    static constexpr char name[] = "qThreshDelta (dB)";
    // Same span and default as thresholdDelta, but this one is not marked as meta.
    inline static const juce::NormalisableRange<float> range = getPlainRange (-15.0f, 0.0f, 0.1f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<qThreshDelta> (suffix); }
};

struct kneeW
{
    static constexpr char ID[] = "knee_width";
    static constexpr char name[] = "Knee Width";
    // The fourth argument is the skew. JUCE raises the slider position to 1 / 0.5 = 2, so the
    // middle position gives 0.5 * 0.5 = 0.25, which is also the default.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.01f, 0.5f);
    static constexpr float defaultV = 0.25f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<kneeW> (suffix); }
};

struct ratio
{
    static constexpr char ID[] = "ratio";
    static constexpr char name[] = "ratio";
    // Starts at 1, not 0, so for values in range the reciprocal stays between 0.05 and 1.
    inline static const juce::NormalisableRange<float> range = getPlainRange (1.0f, 20.0f, 0.1f);
    static constexpr float defaultV = 4.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<ratio> (suffix); }
};

struct sideFreq
{
    static constexpr char ID[] = "side_freq";
    static constexpr char name[] = "Side Freq";
    // Identical to the range of freq, so a frequency can be copied either way without being
    // limited. The flags differ: freq is automatable and meta, this is neither.
    inline static const juce::NormalisableRange<float> range = getLogMidRange (10.0f, 20000.0f, 1000.0f, 0.1f);
    static constexpr float defaultV = 1000.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<sideFreq> (suffix); }
};

struct attack
{
    static constexpr char ID[] = "attack";
    static constexpr char name[] = "Attack";
    // The skew gives the low values more room: the middle position is 5 + 0.1 * 3995 = 404.5,
    // where an even scale would give 2002.5.
    inline static const juce::NormalisableRange<float> range = getPlainRange (5.0f, 4000.0f, 0.1f, kLog10Of2);
    static constexpr float defaultV = 100.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<attack> (suffix); }
};

struct release
{
    static constexpr char ID[] = "release";
    static constexpr char name[] = "Release";
    // With the same skew, the middle position is 50 + 0.1 * 9950 = 1045. The lower end is ten
    // times that of attack.
    inline static const juce::NormalisableRange<float> range = getPlainRange (50.0f, 10000.0f, 0.1f, kLog10Of2);
    static constexpr float defaultV = 500.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<release> (suffix); }
};

struct sideQ
{
    static constexpr char ID[] = "side_Q";
    static constexpr char name[] = "Side Q";
    // Wider than Q at the top, 25 against 15, with the same lower end and default.
    inline static const juce::NormalisableRange<float> range = getLogMidRange (0.025f, 25.0f, 0.707f, 0.001f);
    static constexpr float defaultV = 0.707f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<sideQ> (suffix); }
};

struct singleDynLink
{
    static constexpr char ID[] = "single_dyn_link";
    static constexpr char name[] = "Dynamic Link";
    static constexpr bool defaultV = false;
    static constexpr bool automatable = false;
    // Marked as meta but not automatable, the same pair of flags as dynamicON and sideSolo.
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeBoolParameter<singleDynLink> (suffix); }
};

struct flux
{
    static constexpr char ID[] = "flux";
    static constexpr char name[] = "Flux";
    // 101 values in steps of 0.01, with the default of 0.5 halfway.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.01f);
    static constexpr float defaultV = 0.5f;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<flux> (suffix); }
};

struct autoAttack
{
    static constexpr char ID[] = "autoAttack";
    static constexpr char name[] = "Auto Attack";
    // The same two strings in the same order as autoRelease, so index 1 means "AUTO" in both.
    inline static const juce::StringArray choices{"DIRECT", "AUTO"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = true;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<autoAttack> (suffix); }
};

struct targetAttackParam
{
    static constexpr char ID[] = "targetAttackParam";
    static constexpr char name[] = "Target Attack";
    // Same span, step, skew and default as attack, so the two can exchange values unchanged and
    // share a slider position.
    inline static const juce::NormalisableRange<float> range = getPlainRange (5.0f, 4000.0f, 0.1f, kLog10Of2);
    static constexpr float defaultV = 100.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<targetAttackParam> (suffix); }
};

struct attackPeakSmoothParam
{
    static constexpr char ID[] = "attackPeakSmoothParam";
    static constexpr char name[] = "Attack Peak Smooth";
    // The step of 0.001 gives 1001 values, ten times as fine as attackMixParam.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.001f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<attackPeakSmoothParam> (suffix); }
};

struct attackRmsSmoothParam
{
    static constexpr char ID[] = "attackRmsSmoothParam";
    static constexpr char name[] = "Attack RMS Smooth";
    // Matches the peak counterpart in range, step and default; the identifier alone keeps the two
    // apart in stored states.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.001f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<attackRmsSmoothParam> (suffix); }
};

struct attackMixParam
{
    static constexpr char ID[] = "attackMixParam";
    static constexpr char name[] = "Attack Mix";
    // The coarser step of 0.01 gives 101 values, so 0.125 is not a step of this range though it is
    // one of the two smoothing ranges.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.01f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<attackMixParam> (suffix); }
};

struct autoRelease
{
    static constexpr char ID[] = "autoRelease";
    static constexpr char name[] = "Auto Release";
    // A list of its own rather than a reference to the one in autoAttack, so a change to one does
    // not reach the other.
    inline static const juce::StringArray choices{"DIRECT", "AUTO"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = true;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeChoiceParameter<autoRelease> (suffix); }
};

struct targetReleaseParam
{
    static constexpr char ID[] = "targetReleaseParam";
    static constexpr char name[] = "Target Release";
    // Equal to the range of release, including the middle position at 1045. Only the default
    // differs: release starts at 500.
    inline static const juce::NormalisableRange<float> range = getPlainRange (50.0f, 10000.0f, 0.1f, kLog10Of2);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    // Below the range start on purpose: hosts and resets see 50 ms, the object starts at a raw 0.
    static auto get (const std::string& suffix = "") { return makeFloatParameter<targetReleaseParam> (suffix); }
};

struct releasePeakSmoothParam
{
    static constexpr char ID[] = "releasePeakSmoothParam";
    static constexpr char name[] = "Release Peak Smooth";
    // The release side repeats the attack side's smoothing range, 0 to 1 in steps of 0.001.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.001f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<releasePeakSmoothParam> (suffix); }
};

struct releaseRmsSmoothParam
{
    static constexpr char ID[] = "releaseRmsSmoothParam";
    static constexpr char name[] = "Release RMS Smooth";
    // Kept equal to the peak version above, so one control layout fits both.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.001f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<releaseRmsSmoothParam> (suffix); }
};

struct releaseMixParam
{
    static constexpr char ID[] = "releaseMixParam";
    static constexpr char name[] = "Release Mix";
    // Uses the coarser step of attackMixParam, not that of the two smoothing parameters before it.
    inline static const juce::NormalisableRange<float> range = getPlainRange (0.0f, 1.0f, 0.01f);
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = true;
    static auto get (const std::string& suffix = "") { return makeFloatParameter<releaseMixParam> (suffix); }
};

//==============================================================================
/** Builds the 34 parameters of one band with the given suffix ("00".."07") and adds them to the
    layout in one call. Message thread. */
void addOneBandParas (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const std::string& suffix);

/** Builds the host-visible parameter layout ("OrvaneParameters"): bands 00..07, then the globals.
    The order is the order of the host's parameter list. Message thread, once per processor. */
juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout();
} // namespace kwp
