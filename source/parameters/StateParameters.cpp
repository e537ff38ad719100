/*
 * Turns the struct descriptions of the interface settings and a table of default colours into one
 * parameter layout. getStateParameterLayout adds the single settings first, then feeds each table
 * row through addOneColour, which splits a colour into three integer components and an opacity,
 * and ends with the colour maps and tooltip settings. No state is kept between calls.
 */
#include "parameters/StateParameters.h"

#include "parameters/IntParameter.h"

namespace kwstate
{
namespace
{
// One row becomes four parameters: "grid" gives grid_r 247, grid_g 246, grid_b 244 and grid_o
// 0.25. Renaming a row therefore changes four IDs at once.
struct ColourDefault
{
    const char* name;
    int r, g, b;
    float opacity;
};

// Order of the tree; the readers address each colour by name.
constexpr std::array<ColourDefault, 11> kColourDefaults{{
    {"pre", 247, 246, 244, 0.1f},
    {"post", 247, 246, 244, 0.1f},
    {"side", 252, 18, 197, 0.1f},
    {"grid", 247, 246, 244, 0.25f},
    {"tag", 137, 125, 109, 1.0f},
    {"text", 247, 246, 244, 1.0f},
    {"background", 20, 16, 9, 1.0f},
    {"shadow", 0, 0, 0, 1.0f},
    {"glow", 70, 66, 62, 1.0f},
    {"gain", 247, 246, 244, 1.0f},
    {"side_loudness", 247, 246, 244, 0.33f},
}};

// The 1 in the ParameterID is the framework's version hint, not part of the ID text.
std::unique_ptr<juce::AudioParameterInt> makeComponent (const std::string& id, int defaultValue)
{
    return std::make_unique<kwp::IntParameter> (juce::ParameterID{id, 1}, "", 0, 255, defaultValue);
}
} // namespace

void addOneColour (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const std::string& name, int r, int g,
                   int b, float opacity)
{
    layout.add (makeComponent (name + "_r", r), makeComponent (name + "_g", g), makeComponent (name + "_b", b));
    // Opacity is a float from 0 to 1, so a reader must not scale it by 255 like the other three.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{name + "_o", 1}, "",
                                                             kwp::getPlainRange (0.0f, 1.0f, 0.01f), opacity));
}

juce::AudioProcessorValueTreeState::ParameterLayout getStateParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (windowW::get(), windowH::get(), wheelSensitivity::get(), wheelFineSensitivity::get(),
                wheelShiftReverse::get(), dragSensitivity::get(), dragFineSensitivity::get(), rotaryStyle::get(),
                rotaryDragSensitivity::get(), sliderDoubleClickFunc::get(), refreshRate::get(), ffTOrder::get(),
                fftExtraTilt::get(), fftExtraSpeed::get(), singleCurveThickness::get(), sumCurveThickness::get(),
                defaultPassFilterSlope::get(), dynLink::get(), renderingEngine::get());

    // The table is constexpr, so it is ready whatever the order of static initialisation.
    for (const auto& colour : kColourDefaults)
        addOneColour (layout, colour.name, colour.r, colour.g, colour.b, colour.opacity);

    layout.add (colourMap1Idx::get(), colourMap2Idx::get());
    layout.add (tooltipON::get(), tooltipLang::get());
    return layout;
}
} // namespace kwstate
