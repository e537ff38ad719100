#pragma once

#include "PluginProcessor.h"
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "panel/ResponseCurve.h"

#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace orvane_test
{
/** A real processor (factory "Default" loaded by its constructor) with the interface state an editor would build
    from its "OrvaneState" tree, at the design font size, in English. Panels under test take both by reference. */
struct ProcessorUIFixture
{
    ProcessorUIFixture() { ui.fontSize = kDesignFontSize; }

    /** Sets a host ("OrvaneParameters") or non-automatable ("OrvaneParametersNA") parameter to a plain value,
        as a host would. */
    void set (const juce::String& id, float plainValue) { setPlain (treeOf (id), id, plainValue); }
    /** The plain value of a parameter of either tree. */
    float get (const juce::String& id) { return treeOf (id).getRawParameterValue (id)->load(); }

    /** Switches band b on with a 12 dB/oct filter of Q 0.707 of a type, frequency and gain, in a stereo mode
        ("lr_type" index). */
    void useBand (size_t b, int type, float freq, float gain, int stereoMode)
    {
        const auto band = [b] (const char* stem) { return juce::String (kwp::appendSuffix (stem, b)); };
        set (band ("active"), 1.0f);
        set (band ("bypass"), 0.0f);
        set (band ("f_type"), (float)type);
        set (band ("slope"), 0.0f);
        set (band ("freq"), freq);
        set (band ("gain"), gain);
        set (band ("Q"), 0.707f);
        set (band ("lr_type"), (float)stereoMode);
    }

    juce::AudioProcessorValueTreeState& treeOf (const juce::String& id)
    {
        return processor.parameters.getParameter (id) != nullptr ? processor.parameters : processor.parametersNA;
    }

    PluginProcessor processor;
    kwgui::UIBase ui{processor.state, [] { return juce::String(); }};
};

/** The display's three sets of eight band filters, prepared as the curve panel prepares its own. */
struct DisplayFilters
{
    DisplayFilters()
    {
        for (auto* set : {&base, &target, &main})
            for (auto& f : *set)
                kwpanel::ResponseCurve::prepare (f);
    }

    std::array<kwpanel::ResponseCurve::Filter, 8> base, target, main;
};

/** Where a display layer of the design size (860 x 440) puts frequencies and levels: 10 Hz at the left edge and
    22 kHz at the right on a log axis; levels in an area one font size in from the top and bottom edges, 0 dB on
    its centre and +/- the maximum on its edges. */
namespace display
{
inline constexpr float kWidth = 860.0f, kHeight = 440.0f;
inline constexpr float kAreaTop = kDesignFontSize, kAreaHeight = kHeight - 2.0f * kDesignFontSize;
inline constexpr float kCentreY = kAreaTop + kAreaHeight / 2.0f;

inline float xOfHz (double hz)
{
    return kWidth * static_cast<float> (std::log (hz / 10.0) / std::log (2200.0));
}
inline float yOfDb (double dB, double maximum)
{
    return kCentreY - static_cast<float> (dB / maximum) * kAreaHeight / 2.0f;
}
/** Half the bandwidth of a band pass of quality q (asinh (0.5 / q) in natural-log units) in pixels on the axis. */
inline float halfBandwidth (double q)
{
    return kWidth * static_cast<float> (std::asinh (0.5 / q) / std::log (2200.0));
}
} // namespace display

/** Names the two renderer branches of a test parameterised on `isHardwareRenderer`. */
inline std::string rendererName (const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Hardware" : "Software";
}

/** Runs fn on a thread of its own and waits for it, as a host's automation thread would call in. */
template <typename Fn>
void onOtherThread (Fn&& fn)
{
    std::thread t (std::forward<Fn> (fn));
    t.join();
}
} // namespace orvane_test
