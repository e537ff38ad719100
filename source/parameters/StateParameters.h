/*
 * Describes the interface settings other than the colours as structs of static members: an ID, a
 * name, a range or list of choices, a default and two flags. Each struct is the type argument of
 * the kwp helper that its get() calls to make a parameter, and getStateParameterLayout collects
 * the results. Where a choice stands for a number or a style, a table beside the list holds the
 * value at the same index, so list, table and default must change together. The colour-map lists
 * are copied from an earlier list during static initialisation, which makes their order of
 * definition matter.
 */
#pragma once

#include <array>
#include <cstddef>

#include "parameters/ParameterScheme.h"

/*  The user-interface state tree ("OrvaneState"): window size, sensitivities, styles, refresh rate,
    analyzer resolution, colours, colour maps and tooltips. It lives on the dummy processor, so the
    host never sees it, and it is part of neither the host state nor presets. */

namespace kwstate
{
// The limits and default pair with those of windowH at a ratio of 10 to 7: 500 by 350, 1000 by 700
// and 2000 by 1400. Changing one struct alone breaks that match.
struct windowW
{
    static constexpr char ID[] = "window_w";
    static constexpr char name[] = "NA";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (500.0f, 2000.0f, 1.0f);
    static constexpr float defaultV = 1000.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    // getStateParameterLayout leaves the suffix empty here and for the other structs, as a setting
    // exists once in the tree.
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<windowW> (suffix); }
};

// Height is a parameter of its own: nothing in this struct ties its current value to the width,
// only the limits and defaults share the 10 to 7 ratio.
struct windowH
{
    static constexpr char ID[] = "window_h";
    static constexpr char name[] = "NA";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (350.0f, 1400.0f, 1.0f);
    static constexpr float defaultV = 700.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<windowH> (suffix); }
};

// Zero is a legal value, so code that reads this setting must cope with it and not divide by it.
// The default is the upper bound, so a user can only lower it.
struct wheelSensitivity
{
    static constexpr char ID[] = "wheel_sensitivity";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 1.0f, 0.01f);
    static constexpr float defaultV = 1.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<wheelSensitivity> (suffix); }
};

// The range starts at 0.01, unlike that of wheelSensitivity, so the fine setting cannot reach
// zero. Its default of 0.12 is a little under an eighth of the other's default of 1.
struct wheelFineSensitivity
{
    static constexpr char ID[] = "wheel_fine_sensitivity";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.01f, 1.0f, 0.01f);
    static constexpr float defaultV = 0.12f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<wheelFineSensitivity> (suffix); }
};

// Index 0 is "No Change" and index 1 is "Reverse". The meaning hangs on the position in the list,
// so swapping the texts would swap what an index says.
struct wheelShiftReverse
{
    static constexpr char ID[] = "wheel_shift_reverse";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"No Change", "Reverse"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<wheelShiftReverse> (suffix); }
};

// Has the same limits and default as wheelSensitivity but an ID of its own, so dragging and the
// wheel are set independently.
struct dragSensitivity
{
    static constexpr char ID[] = "drag_sensitivity";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 1.0f, 0.01f);
    static constexpr float defaultV = 1.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<dragSensitivity> (suffix); }
};

// As with the wheel, the fine range excludes zero. The default of 0.25 is a quarter of
// dragSensitivity's default.
struct dragFineSensitivity
{
    static constexpr char ID[] = "drag_fine_sensitivity";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.01f, 1.0f, 0.01f);
    static constexpr float defaultV = 0.25f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<dragFineSensitivity> (suffix); }
};

// choices and styles are parallel lists: a new drag style needs an entry at the same index in
// both, and one placed before the end shifts the meaning of the later indices.
struct rotaryStyle
{
    static constexpr char ID[] = "rotary_style";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"Circular", "Horizontal", "Vertical", "Horiz + Vert"};
    // Index 3 is "Horiz + Vert", which styles maps to RotaryHorizontalVerticalDrag.
    static constexpr int defaultV = 3;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    /** Knob drag style by choice index. */
    static constexpr std::array<juce::Slider::SliderStyle, 4> styles{
        juce::Slider::Rotary, juce::Slider::RotaryHorizontalDrag, juce::Slider::RotaryVerticalDrag,
        juce::Slider::RotaryHorizontalVerticalDrag};
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<rotaryStyle> (suffix); }
};

// This runs from 2 to 32 and not from 0 to 1 like dragSensitivity, so the two values are not
// interchangeable. It cannot be zero.
struct rotaryDragSensitivity
{
    static constexpr char ID[] = "rotary_drag_sensitivity";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (2.0f, 32.0f, 0.01f);
    static constexpr float defaultV = 10.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<rotaryDragSensitivity> (suffix); }
};

struct sliderDoubleClickFunc
{
    static constexpr char ID[] = "slider_double_click_func";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"Return Default", "Open Editor"};
    // Index 1 is "Open Editor", so returning to the default value on a double click has to be
    // chosen by the user.
    static constexpr int defaultV = 1;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "")
    {
        return kwp::makeChoiceParameter<sliderDoubleClickFunc> (suffix);
    }
};

struct refreshRate
{
    static constexpr char ID[] = "refresh_rate";
    static constexpr char name[] = "";
    // These are display texts only; the numbers come from ms and rates. Each entry of ms is a
    // whole number just below the exact period: 1000 / 60 is 16.67 and gives 16, 1000 / 90 is 11.1
    // and gives 11.
    inline static const juce::StringArray choices{"25 Hz", "30 Hz", "60 Hz", "90 Hz", "120 Hz"};
    static constexpr int defaultV = 2;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    /** Minimum milliseconds between display repaints, by choice index (the first is 39, not 40). */
    static constexpr std::array<int, 5> ms{39, 33, 16, 11, 8};
    /** Display refresh rate in frames per second, by choice index. */
    static constexpr std::array<float, 5> rates{25.0f, 30.0f, 60.0f, 90.0f, 120.0f};
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<refreshRate> (suffix); }
};

// The parameter holds an index from 0 to 2, not the order itself, which has to be looked up in
// orders. The sizes that follow are 2048, 4096 and 8192.
struct ffTOrder
{
    static constexpr char ID[] = "fft_order";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"Low", "Medium", "High"};
    // Index 1 is "Medium": order 12, or 4096 points.
    static constexpr int defaultV = 1;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    /** Analyzer FFT order (size 2^order), by choice index. */
    static constexpr std::array<size_t, 3> orders{11, 12, 13};
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<ffTOrder> (suffix); }
};

// The range is symmetrical about the default of 0, so the setting can add tilt in either
// direction.
struct fftExtraTilt
{
    static constexpr char ID[] = "fft_extra_tilt";
    static constexpr char name[] = "";
    // The limits and step are written out again in doubleRange, and nothing links the two, so an
    // edit must be made in both or the sliders and the parameter will disagree.
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (-4.5f, 4.5f, 0.01f);
    /** Double-precision twin of range for the settings sliders. */
    inline static const juce::NormalisableRange<double> doubleRange{-4.5, 4.5, 0.01};
    static constexpr float defaultV = 0.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<fftExtraTilt> (suffix); }
};

// The default of 1 is the middle of the range, which leaves equal room to go down to 0 or up to 2.
// As above, range and doubleRange must be kept equal by hand.
struct fftExtraSpeed
{
    static constexpr char ID[] = "fft_extra_speed";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 2.0f, 0.01f);
    /** Double-precision twin of range for the settings sliders. */
    inline static const juce::NormalisableRange<double> doubleRange{0.0, 2.0, 0.01};
    static constexpr float defaultV = 1.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<fftExtraSpeed> (suffix); }
};

// A thickness of 0 is within the range, so drawing code must accept it. The default of 1 sits a
// quarter of the way up.
struct singleCurveThickness
{
    static constexpr char ID[] = "single_curve_thickness";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 4.0f, 0.01f);
    /** Double-precision twin of range for the settings sliders. */
    inline static const juce::NormalisableRange<double> doubleRange{0.0, 4.0, 0.01};
    static constexpr float defaultV = 1.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<singleCurveThickness> (suffix); }
};

// Repeats the limits and default of singleCurveThickness under a separate ID, so either can be
// changed without touching the other.
struct sumCurveThickness
{
    static constexpr char ID[] = "sum_curve_thickness";
    static constexpr char name[] = "";
    inline static const juce::NormalisableRange<float> range = kwp::getPlainRange (0.0f, 4.0f, 0.01f);
    /** Double-precision twin of range for the settings sliders. */
    inline static const juce::NormalisableRange<double> doubleRange{0.0, 4.0, 0.01};
    static constexpr float defaultV = 1.0f;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeFloatParameter<sumCurveThickness> (suffix); }
};

// The slopes are not evenly spaced, so a slope cannot be computed from the index: index 4 is 48
// dB/oct but index 5 is 72, not 60.
struct defaultPassFilterSlope
{
    static constexpr char ID[] = "default_pass_filter_slope";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"6 dB/oct",  "12 dB/oct", "24 dB/oct", "36 dB/oct",
                                                  "48 dB/oct", "72 dB/oct", "96 dB/oct"};
    // Index 1 is "12 dB/oct".
    static constexpr int defaultV = 1;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "")
    {
        return kwp::makeChoiceParameter<defaultPassFilterSlope> (suffix);
    }
};

// The ID is "global_dyn_link" and does not follow the struct's name, so look the parameter up
// through dynLink::ID and not by a spelling guessed from the type.
struct dynLink
{
    static constexpr char ID[] = "global_dyn_link";
    static constexpr char name[] = "Global Dynamic Link";
    inline static const juce::StringArray choices{"OFF", "ON"};
    static constexpr int defaultV = 1;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<dynLink> (suffix); }
};

// The ID here is "renderer", again different from the struct's name.
struct renderingEngine
{
    static constexpr char ID[] = "renderer";
    static constexpr char name[] = "Renderer";
    // Indices 3 to 5 share the text "Unknown", so only the index tells them apart; a search by
    // text stops at index 3.
    inline static const juce::StringArray choices{"Auto", "Software", "Hardware", "Unknown", "Unknown", "Unknown"};
    static constexpr int defaultV = 0;
    static constexpr bool automatable = false;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<renderingEngine> (suffix); }
};

/** The colour-map names; index i selects kwgui::kColourMaps[i]. Not a parameter by itself: the two
    colour-map parameters below copy its list. */
struct colourMapIdx
{
    // The order must match kwgui::kColourMaps, whose size is fixed at six. A new name needs a new
    // map at the same index and a larger array there.
    inline static const juce::StringArray choices{"Default Light",       "Default Dark",         "Seaborn Normal Light",
                                                  "Seaborn Normal Dark", "Seaborn Bright Light", "Seaborn Bright Dark"};
};

// Picks one map by index, independently of colourMap2Idx, so both may select the same one.
struct colourMap1Idx
{
    static constexpr char ID[] = "colour_map_1_idx";
    static constexpr char name[] = "";
    // The copy is made during static initialisation and needs colourMapIdx::choices to be filled
    // first, which its earlier definition in this header provides.
    inline static const juce::StringArray choices = colourMapIdx::choices;
    // Index 1 is "Default Dark". That map has 17 colours, so with the modulo rule item 17 takes
    // entry 0 again.
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<colourMap1Idx> (suffix); }
};

struct colourMap2Idx
{
    static constexpr char ID[] = "colour_map_2_idx";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices = colourMapIdx::choices;
    // Index 5 is "Seaborn Bright Dark", the last valid index. Its six colours repeat from item 6
    // on, and shortening the list would put this default out of range.
    static constexpr int defaultV = 5;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<colourMap2Idx> (suffix); }
};

// This value belongs to the state tree and is separate from the "tip" entry that
// ApplicationSettings keeps in its file; nothing here links the two.
struct tooltipON
{
    static constexpr char ID[] = "tool_tip_on";
    static constexpr char name[] = "";
    inline static const juce::StringArray choices{"OFF", "ON"};
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<tooltipON> (suffix); }
};

// The parameter holds a position in the list, so languages are best added at the end: an insertion
// would make existing indices point to another language. Texts outside ASCII go through
// CharPointer_UTF8 because juce::String expects plain ASCII from a bare char pointer.
struct tooltipLang
{
    static constexpr char ID[] = "tool_tip_lang";
    static constexpr char name[] = "";
    // Entry texts in their own scripts, hence UTF-8.
    inline static const juce::StringArray choices{juce::String ("System"),
                                                  juce::String ("English"),
                                                  juce::String (juce::CharPointer_UTF8 ("简体中文")),
                                                  juce::String (juce::CharPointer_UTF8 ("繁體中文")),
                                                  juce::String ("Italiano"),
                                                  juce::String (juce::CharPointer_UTF8 ("日本語")),
                                                  juce::String ("Deutsch"),
                                                  juce::String (juce::CharPointer_UTF8 ("Español"))};
    // Index 1 is "English"; following "System", index 0, is a choice the user has to make.
    static constexpr int defaultV = 1;
    static constexpr bool automatable = true;
    static constexpr bool meta = false;
    static auto get (const std::string& suffix = "") { return kwp::makeChoiceParameter<tooltipLang> (suffix); }
};

/** Adds the four parameters of one colour: name + "_r", "_g", "_b" (integers 0..255, added in one
    call) and name + "_o" (opacity 0..1, step 0.01). Parameter names and labels are empty.
    Message thread. */
void addOneColour (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const std::string& name, int r, int g,
                   int b, float opacity);

/** Builds the user-interface state layout ("OrvaneState"): 19 settings, 11 colours of four
    parameters, the two colour maps and the two tooltip settings (67 in all). Message thread,
    once per processor. */
juce::AudioProcessorValueTreeState::ParameterLayout getStateParameterLayout();
} // namespace kwstate
