#pragma once

#include <array>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// The parameter structs come first: statics below are computed from their ranges and choice lists
// during static initialisation, which runs in order of definition within each source file.
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/StateParameters.h"

/*  Program-wide constant tables. Everything here is built at load and read-only afterwards, so any
    thread may read it without locking. */

namespace kwstate
{
/** The user's configuration folder: $XDG_CONFIG_HOME when it is set to an absolute path, otherwise
    ~/.config. Every settings and preset folder of the program lives below it. Any thread. */
juce::File getUserConfigDirectory();

/** Folder of the interface settings file: <config>/Audio/Presets/Vantrel/Orvane. The processor
    creates it when missing. */
inline const juce::File kPropertyPath =
    getUserConfigDirectory().getChildFile ("Audio").getChildFile ("Presets").getChildFile ("Vantrel").getChildFile (
        "Orvane");

/** The processor's properties file, "ui.xml" in kPropertyPath. */
inline const juce::File kPropertyUIPath = kPropertyPath.getChildFile ("ui.xml");
} // namespace kwstate

namespace kwgui
{
/** The six colour maps, in the order of kwstate::colourMapIdx::choices. Readers take colour i of a
    map as entry i modulo the map's size, so maps of any length serve any number of items. */
inline const std::array<std::vector<juce::Colour>, 6> kColourMaps{
    // Default Light
    std::vector<juce::Colour>{juce::Colour (0xFF1F77B4), juce::Colour (0xFFFF7F0E), juce::Colour (0xFF2CA02C),
                              juce::Colour (0xFFD62728), juce::Colour (0xFF9467BD), juce::Colour (0xFF8C564B),
                              juce::Colour (0xFFE377C2), juce::Colour (0xFF7F7F7F), juce::Colour (0xFFBCBD22),
                              juce::Colour (0xFF17BECF)},
    // Default Dark
    std::vector<juce::Colour>{juce::Colour (0xFF39B726), juce::Colour (0xFF468CE1), juce::Colour (0xFFDE87D7),
                              juce::Colour (0xFFEC5A5A), juce::Colour (0xFF774FD4), juce::Colour (0xFF8AB726),
                              juce::Colour (0xFF45AAE5), juce::Colour (0xFF2FB680), juce::Colour (0xFF4C9640),
                              juce::Colour (0xFF618AB3), juce::Colour (0xFF9F53AF), juce::Colour (0xFFC97F7F),
                              juce::Colour (0xFF8672B7), juce::Colour (0xFFC6D89D), juce::Colour (0xFFA2C8DA),
                              juce::Colour (0xFF3DAE82), juce::Colour (0xFFFFFFFF)},
    // Seaborn Normal Light
    std::vector<juce::Colour>{juce::Colour (0xFF4C72B0), juce::Colour (0xFF55A868), juce::Colour (0xFFC44E52),
                              juce::Colour (0xFF8172B2), juce::Colour (0xFFFFC400), juce::Colour (0xFF64B5CD)},
    // Seaborn Normal Dark
    std::vector<juce::Colour>{juce::Colour (0xFFB38D4F), juce::Colour (0xFFAA5797), juce::Colour (0xFF3BB1AD),
                              juce::Colour (0xFF7E8D4D), juce::Colour (0xFF33468B), juce::Colour (0xFF9B4A32)},
    // Seaborn Bright Light
    std::vector<juce::Colour>{juce::Colour (0xFF003FFF), juce::Colour (0xFF03ED3A), juce::Colour (0xFFE8000B),
                              juce::Colour (0xFF8A2BE2), juce::Colour (0xFFFFC400), juce::Colour (0xFF00D7FF)},
    // Seaborn Bright Dark
    std::vector<juce::Colour>{juce::Colour (0xFFFFC000), juce::Colour (0xFFFC12C5), juce::Colour (0xFF17FFF4),
                              juce::Colour (0xFF75D41D), juce::Colour (0xFF003BFF), juce::Colour (0xFFFF2800)},
};

/** Texts the value controls append to displayed values: none, " Hz", " dB", "%", "%". */
inline const juce::StringArray suffixes{"", " Hz", " dB", "%", "%"};
} // namespace kwgui

namespace kwpanel
{
inline constexpr size_t kNumResetParameters = 11;

/** ID stems (band suffix still to append) that a band reset writes, in order. */
inline constexpr std::array<const char*, kNumResetParameters> kResetIDs{
    kwp::solo::ID,    kwp::sideSolo::ID, kwp::dynamicON::ID, kwp::threshold::ID, kwp::kneeW::ID, kwp::attack::ID,
    kwp::release::ID, kwp::bypass::ID,   kwp::fType::ID,     kwp::slope::ID,     kwp::lrType::ID};

/** Normalised value (0..1) a band reset writes to each parameter of kResetIDs: the parameter's own
    normalised default, computed from the host ranges and choice counts at load. */
std::array<float, kNumResetParameters> computeResetDefaults();
inline const std::array<float, kNumResetParameters> kResetDefaultVs = computeResetDefaults();

/** Folder the colour and control settings are exported to and imported from:
    <config>/Audio/Presets/Vantrel/Shared Settings. The settings panels create it when missing. */
inline const juce::File kSettingDirectory = kwstate::getUserConfigDirectory()
                                                .getChildFile ("Audio")
                                                .getChildFile ("Presets")
                                                .getChildFile ("Vantrel")
                                                .getChildFile ("Shared Settings");

inline constexpr size_t kNumCurvePoints = 800;

/** Angular frequencies (rad/sample at 48 kHz) of 800 points spaced evenly on a log axis from 10 Hz to
    22 kHz: entry i is 2 pi 10 2200^(i/799) / 48000, rounded to nine significant digits. */
extern const double kCurveFrequencyTable[kNumCurvePoints];

/** The response curves' frequency grid, a copy of kCurveFrequencyTable made once at load. */
inline const std::vector<double> ws (std::begin (kCurveFrequencyTable), std::end (kCurveFrequencyTable));
} // namespace kwpanel
