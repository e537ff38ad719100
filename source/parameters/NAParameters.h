/*
 * Declares settings as structs of static members, each serving as the template argument of a
 * shared builder in kwp. Calling get() hands the struct's own type to makeChoiceParameter,
 * makeFloatParameter or makeBoolParameter, which reads ID, name, defaultV and the flags from it,
 * plus choices or range where the kind needs them. The structs hold no current value: that lives
 * in the parameter object get() returns, and a choice value is an index into choices. Where a
 * struct also has a numeric table, the same index selects from both, so the two must keep equal
 * length and order.
 */
#pragma once

#include <array>
#include <cstddef>

#include "parameters/ParameterScheme.h"

/*  The non-automatable tree ("OrvaneParametersNA"): display and analyzer settings that travel with
    the host state and presets but are never published to the host (the tree lives on the dummy
    processor). Stored format: identifiers, choice lists and ranges are fixed. */

namespace kwstate
{
// Labels count from 1 while the value counts from 0: the default 0 shows "1" and index 7 shows
// "8".
struct selectedBandIdx
{
    static constexpr char ID[] = "selected_band_idx";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"1", "2", "3", "4", "5", "6", "7", "8"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<selectedBandIdx> (suffix); }
};

struct maximumDB
{
    static constexpr char ID[] = "maximum_db";
    static constexpr char name[] = "";
    // Index 1, the default, shows "12 dB" and reads 12.0f from dBs. An entry inserted ahead of it
    // would make a stored index 1 name a different gain range.
    inline static const juce::StringArray choices{"6 dB", "12 dB", "30 dB"};
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    /** The display's gain range in dB, by choice index. */
    static constexpr std::array<float, 3> dBs{6.0f, 12.0f, 30.0f};
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<maximumDB> (suffix); }
};

struct minimumFFTDB
{
    static constexpr char ID[] = "minimum_fft_db";
    static constexpr char name[] = "";
    // Runs from the highest floor to the lowest, so a larger index gives a deeper display; the
    // default 1 is -72 dB.
    inline static const juce::StringArray choices{"-60 dB", "-72 dB", "-96 dB", "-120 dB"};
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    /** The analyzer display floor in dB, by choice index. */
    static constexpr std::array<float, 4> dBs{-60.0f, -72.0f, -96.0f, -120.0f};
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<minimumFFTDB> (suffix); }
};

// Three states despite the name, so the value does not reduce to a bool: 0 is OFF, 1 is ON and 2
// is FRZ. A plain non-zero test would treat FRZ like ON.
struct fftPreON
{
    static constexpr char ID[] = "fft_pre_on";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"OFF", "ON", "FRZ"};
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<fftPreON> (suffix); }
};

struct fftPostON
{
    static constexpr char ID[] = "fft_post_on";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"OFF", "ON", "FRZ"};
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<fftPostON> (suffix); }
};

// Same three states as fftPreON and fftPostON, but the default index 0 starts this one OFF.
struct fftSideON
{
    static constexpr char ID[] = "fft_side_on";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"OFF", "ON", "FRZ"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<fftSideON> (suffix); }
};

struct ffTSpeed
{
    static constexpr char ID[] = "fft_speed";
    static constexpr char name[] = "";
    // Ordered by rising decay factor, from 0.90 for "Very Fast" to 1 for "Frozen"; the default 2
    // is "Medium", 0.95.
    inline static const juce::StringArray choices{"Very Fast", "Fast", "Medium", "Slow", "Very Slow", "Frozen"};
    static constexpr int defaultV = 2;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    /** Analyzer decay factor by choice index; 1 freezes the spectrum. */
    static constexpr std::array<float, 6> speeds{0.90f, 0.93f, 0.95f, 0.98f, 0.99f, 1.0f};
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<ffTSpeed> (suffix); }
};

struct ffTTilt
{
    static constexpr char ID[] = "fft_tilt";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"0 dB/oct", "1.5 dB/oct", "3 dB/oct", "4.5 dB/oct", "6 dB/oct"};
    // An index, not a slope: 3 selects 4.5 dB/oct, while 3 dB/oct is index 2.
    static constexpr int defaultV = 3;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    /** Analyzer tilt in dB/oct by choice index. */
    static constexpr std::array<float, 5> slopes{0.0f, 1.5f, 3.0f, 4.5f, 6.0f};
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<ffTTilt> (suffix); }
};

// A two-entry choice rather than a bool parameter, so the value is index 0 or 1 and the default 1
// means ON.
struct conflictON
{
    static constexpr char ID[] = "conflict_on";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"OFF", "ON"};
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<conflictON> (suffix); }
};

struct conflictStrength
{
    static constexpr char ID[] = "conflict_strength";
    static constexpr char name[] = "NA";
    // No skew is passed, so the mapping is linear and the default 0.36 sits at normalised 0.36.
    // Values snap to steps of 0.001 counted from 0, and a normalised NaN lands on 0.
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 1.0f, 0.001f);
    static constexpr float defaultV = 0.36f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<conflictStrength> (suffix); }
};

struct conflictScale
{
    static constexpr char ID[] = "conflict_scale";
    static constexpr char name[] = "NA";
    // The float nearest ln 0.5 / ln (1/6): puts a scale of 1.0 at the middle of the knob.
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 6.0f, 0.001f, 0.3868528f);
    // In the parameter's own unit, not normalised: with the skew above, 3.6 sits at (3.6 /
    // 6)^0.3868528, about 0.82 of the knob's travel.
    static constexpr float defaultV = 3.6f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<conflictScale> (suffix); }
};

// Also a two-entry choice stored as an index; the default 0 is OFF.
struct matchPanelShow
{
    static constexpr char ID[] = "match_panel_show";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"OFF", "ON"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<matchPanelShow> (suffix); }
};

struct matchAnalyzerON
{
    static constexpr char ID[] = "match_analyzer_on";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"OFF", "ON"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<matchAnalyzerON> (suffix); }
};

struct matchAnalyzerLWeight
{
    static constexpr char ID[] = "match_analyzer_l_weight";
    static constexpr char name[] = "NA";
    // Linear with a coarser step than conflictStrength: 0.374 snaps to 0.37, and the default 0.5
    // is the exact middle.
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 1.0f, 0.01f);
    static constexpr float defaultV = 0.5f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<matchAnalyzerLWeight> (suffix); }
};

/** Per band: the band is in use ("active00".."active07"). */
struct active
{
    // Only a stem: get() needs a different suffix for each band, because parameter IDs within one
    // tree must be unique.
    static constexpr char ID[] = "active";
    static constexpr char name[] = "Active";
    static constexpr bool defaultV = false;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeBoolParameter<active> (suffix); }
};

/** Builds the non-automatable parameter layout ("OrvaneParametersNA"): 14 settings, then one
    "active" flag per band. Message thread, once per processor. */
juce::AudioProcessorValueTreeState::ParameterLayout getNAParameterLayout();
} // namespace kwstate
