/*
 * Copies user-interface settings between a parameter tree and plain members. Construction loads
 * the tree first and then resolves the tooltip language from the loaded index; saveToAPVTS later
 * writes the members back under the same keys. A missing key leaves the member's initial value in
 * place, while a stored table index out of range is replaced by that key's default. Colour lookups
 * check their map index again, since the members are public and can change after loading.
 */
#include "gui/UIBase.h"

#include "gui/SystemLanguage.h"
#include "parameters/SharedTables.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kwgui
{
namespace
{
/** Plain value of a key, or nothing when the tree lacks the key. */
std::optional<float> rawValue (juce::AudioProcessorValueTreeState& state, const juce::String& key)
{
    // The tree returns null for an unknown key; otherwise the pointer leads to an atomic holding
    // the plain, not normalised, value.
    if (auto* value = state.getRawParameterValue (key))
        return value->load();
    return std::nullopt;
}

/** A stored index, truncated, for a table of `tableSize` entries. A stored value that is no valid
    index of that table gives `fallback` (the key's default) instead, so a damaged or foreign settings
    tree can never make a reader index past a table. Nothing when the key is missing. */
std::optional<int> checkedIndex (juce::AudioProcessorValueTreeState& state, const juce::String& key, size_t tableSize,
                                 int fallback)
{
    const auto raw = rawValue (state, key);
    if (!raw.has_value())
        return std::nullopt;
    // The tests run on the float, before the cast, because converting NaN or an out-of-range float
    // to int is undefined. For a table of five, 4.9 gives 4, while 5.0 and -0.5 both give the
    // fallback.
    if (std::isfinite (*raw) && *raw >= 0.0f && *raw < static_cast<float> (tableSize))
        return static_cast<int> (*raw);
    return fallback;
}

// Takes the count from the parameter's own list of choices, so the accepted range follows that
// list when it grows or shrinks.
template <typename ChoiceParameter>
size_t choiceCount()
{
    return static_cast<size_t> (ChoiceParameter::choices.size());
}

/** Low 8 bits of a truncated colour component. */
juce::uint8 colourComponent (float raw)
{
    if (!std::isfinite (raw))
        return 0;
    // Half of the int maximum still fits an int after rounding to float, which the maximum itself
    // does not. The mask then wraps instead of clamping: 256 gives 0, 300 gives 44 and -1 gives
    // 255.
    constexpr auto limit = static_cast<float> (std::numeric_limits<int>::max() / 2);
    return static_cast<juce::uint8> (static_cast<int> (juce::jlimit (-limit, limit, raw)) & 0xff);
}

void setWithGesture (juce::AudioProcessorValueTreeState& state, const juce::String& key, float plainValue)
{
    if (auto* p = state.getParameter (key))
    {
        p->beginChangeGesture();
        // The host takes normalised values, so the plain value goes through the parameter's own
        // range first. The gesture calls around it let a host treat the write as one complete
        // edit.
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
        p->endChangeGesture();
    }
}

juce::Colour colourOfMap (size_t mapIdx, int fallbackMap, size_t entry)
{
    if (mapIdx >= kColourMaps.size())
        mapIdx = static_cast<size_t> (fallbackMap);
    const auto& map = kColourMaps[mapIdx];
    // Besides giving a transparent colour for an empty map, this keeps the modulo below from
    // dividing by zero. With eight colours, entry 10 reads colour 2.
    if (map.empty())
        return {};
    return map[entry % map.size()];
}
} // namespace

UIBase::UIBase (juce::AudioProcessorValueTreeState& stateRef)
    : UIBase (stateRef, [] { return systemlanguage::getPreferredLanguage(); })
{
}

UIBase::UIBase (juce::AudioProcessorValueTreeState& stateRef, const std::function<juce::String()>& preferredLanguage)
    : state (stateRef)
{
    // Must come first: it fills tooltipLangIdx, from which the next line derives the language.
    loadFromAPVTS();
    languageIdx = systemlanguage::resolveLanguageIndex (tooltipLangIdx, preferredLanguage);
}

void UIBase::loadFromAPVTS()
{
    for (size_t i = 0; i < kColourNames.size(); ++i)
    {
        const juce::String name (kColourNames[i]);
        const auto r = rawValue (state, name + "_r");
        const auto g = rawValue (state, name + "_g");
        const auto b = rawValue (state, name + "_b");
        const auto o = rawValue (state, name + "_o");
        // A colour is replaced as a whole or not at all: if one of its four keys is missing, the
        // role keeps its initial transparent black.
        if (r && g && b && o)
        {
            // NaN opacity would slip past the Colour constructor's clamping.
            const auto opacity = std::isfinite (*o) ? *o : 1.0f;
            colours[i] = juce::Colour (colourComponent (*r), colourComponent (*g), colourComponent (*b), opacity);
        }
    }

    // The member's type is generic because some targets are plain floats and others atomics. A
    // missing or non-finite stored value leaves the member as it was.
    const auto loadFloat = [this] (const char* key, auto& member)
    {
        if (const auto v = rawValue (state, key); v && std::isfinite (*v))
            member = *v;
    };
    // The two tests differ between 0 and 0.5: a stored 0.3 reads as off with aboveHalf and as on
    // without it.
    const auto loadFlag = [this] (const char* key, auto& member, bool aboveHalf)
    {
        if (const auto v = rawValue (state, key))
            member = aboveHalf ? (*v > 0.5f) : (*v != 0.0f);
    };
    loadFloat ("wheel_sensitivity", wheelSensitivity);
    loadFloat ("wheel_fine_sensitivity", wheelFineSensitivity);
    loadFloat ("drag_sensitivity", dragSensitivity);
    loadFloat ("drag_fine_sensitivity", dragFineSensitivity);
    loadFlag ("wheel_shift_reverse", isWheelShiftReverse, true);
    // The result is empty only when the key is missing, so a bad stored index still assigns the
    // default here. The other index settings below follow the same pattern.
    if (const auto v =
            checkedIndex (state, "rotary_style", kwstate::rotaryStyle::styles.size(), kwstate::rotaryStyle::defaultV))
        rotaryStyleIdx = static_cast<size_t> (*v);
    loadFloat ("rotary_drag_sensitivity", rotaryDragSensitivity);
    loadFlag ("slider_double_click_func", isSliderDoubleClickOpenEditor, true);
    if (const auto v =
            checkedIndex (state, "refresh_rate", kwstate::refreshRate::ms.size(), kwstate::refreshRate::defaultV))
        refreshRateIdx = static_cast<size_t> (*v);
    loadFloat ("fft_extra_tilt", fftExtraTilt);
    loadFloat ("fft_extra_speed", fftExtraSpeed);
    loadFloat ("single_curve_thickness", singleCurveThickness);
    loadFloat ("sum_curve_thickness", sumCurveThickness);
    if (const auto v = checkedIndex (state, "default_pass_filter_slope", choiceCount<kwstate::defaultPassFilterSlope>(),
                                     kwstate::defaultPassFilterSlope::defaultV))
        defaultPassFilterSlopeIdx = *v;
    if (const auto v = checkedIndex (state, "colour_map_1_idx", kColourMaps.size(), kwstate::colourMap1Idx::defaultV))
        colourMap1Idx = static_cast<size_t> (*v);
    if (const auto v = checkedIndex (state, "colour_map_2_idx", kColourMaps.size(), kwstate::colourMap2Idx::defaultV))
        colourMap2Idx = static_cast<size_t> (*v);
    if (const auto v = checkedIndex (state, "fft_order", kwstate::ffTOrder::orders.size(), kwstate::ffTOrder::defaultV))
        fftOrderIdx = *v;
    loadFlag ("global_dyn_link", isGlobalDynLinkOn, false);
    if (const auto v = checkedIndex (state, "renderer", choiceCount<kwstate::renderingEngine>(),
                                     kwstate::renderingEngine::defaultV))
        rendererIdx = *v;
    loadFlag ("tool_tip_on", isTooltipOn, false);
    if (const auto v =
            checkedIndex (state, "tool_tip_lang", choiceCount<kwstate::tooltipLang>(), kwstate::tooltipLang::defaultV))
        tooltipLangIdx = *v;
}

std::string UIBase::getToolTipText (multilingual::Labels label) const
{
    // Uses the language resolved at construction. Editing tooltipLangIdx afterwards changes what
    // is saved, not the texts returned by this object.
    return multilingual::getText (languageIdx, label);
}

void UIBase::saveToAPVTS() const
{
    for (size_t i = 0; i < kColourNames.size(); ++i)
    {
        const juce::String name (kColourNames[i]);
        const auto& c = colours[i];
        setWithGesture (state, name + "_r", static_cast<float> (c.getRed()));
        setWithGesture (state, name + "_g", static_cast<float> (c.getGreen()));
        setWithGesture (state, name + "_b", static_cast<float> (c.getBlue()));
        // Opacity is held as 8 bits and goes back as a fraction in steps of 1/255: an alpha of 128
        // is written as about 0.502. The other three components are written as 0 to 255.
        setWithGesture (state, name + "_o", static_cast<float> (c.getAlpha()) / 255.0f);
    }

    // Atomic members are loaded before they are passed in, because the parameter is taken by value
    // and an atomic cannot be copied.
    const auto asFloat = [] (auto v) { return static_cast<float> (v); };
    setWithGesture (state, "wheel_sensitivity", wheelSensitivity);
    setWithGesture (state, "wheel_fine_sensitivity", wheelFineSensitivity);
    setWithGesture (state, "drag_sensitivity", dragSensitivity);
    setWithGesture (state, "drag_fine_sensitivity", dragFineSensitivity);
    // Flags are written as exactly 1 or 0, which both tests in loadFlag read back alike.
    setWithGesture (state, "wheel_shift_reverse", isWheelShiftReverse.load() ? 1.0f : 0.0f);
    setWithGesture (state, "rotary_style", asFloat (rotaryStyleIdx));
    setWithGesture (state, "rotary_drag_sensitivity", rotaryDragSensitivity);
    setWithGesture (state, "slider_double_click_func", isSliderDoubleClickOpenEditor.load() ? 1.0f : 0.0f);
    setWithGesture (state, "refresh_rate", asFloat (refreshRateIdx.load()));
    setWithGesture (state, "fft_extra_tilt", fftExtraTilt.load());
    setWithGesture (state, "fft_extra_speed", fftExtraSpeed.load());
    setWithGesture (state, "single_curve_thickness", singleCurveThickness.load());
    setWithGesture (state, "sum_curve_thickness", sumCurveThickness.load());
    setWithGesture (state, "default_pass_filter_slope", asFloat (defaultPassFilterSlopeIdx.load()));
    // Indices go out as they stand, without a check against their tables; the check happens on
    // loading, in checkedIndex.
    setWithGesture (state, "colour_map_1_idx", asFloat (colourMap1Idx));
    setWithGesture (state, "colour_map_2_idx", asFloat (colourMap2Idx));
    setWithGesture (state, "fft_order", asFloat (fftOrderIdx));
    setWithGesture (state, "global_dyn_link", isGlobalDynLinkOn.load() ? 1.0f : 0.0f);
    setWithGesture (state, "renderer", asFloat (rendererIdx.load()));
    setWithGesture (state, "tool_tip_on", isTooltipOn ? 1.0f : 0.0f);
    setWithGesture (state, "tool_tip_lang", asFloat (tooltipLangIdx));
}

juce::Colour UIBase::getColourMap1Colour (size_t entry) const
{
    // The default map is passed along because colourMap1Idx may have been edited to a number that
    // names no map.
    return colourOfMap (colourMap1Idx, kwstate::colourMap1Idx::defaultV, entry);
}

juce::Colour UIBase::getColourMap2Colour (size_t entry) const
{
    return colourOfMap (colourMap2Idx, kwstate::colourMap2Idx::defaultV, entry);
}
} // namespace kwgui
