#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "gui/Multilingual.h"

namespace kwgui
{
/** The eleven colour roles, in the order of `UIBase::colours`; each name is also the stem of the
    role's four settings keys (NAME + "_r", "_g", "_b", "_o"). */
inline constexpr std::array<const char*, 11> kColourNames{
    "text", "background", "shadow", "glow", "pre", "post", "side", "grid", "tag", "gain", "side_loudness"};

/** The editor's working copy of the user-interface settings of the "OrvaneState" tree: read once when
    built, edited directly by the settings pages, written back with `saveToAPVTS`. One per editor,
    passed by reference to panels, widgets and look-and-feels. Message thread unless a member says
    otherwise. */
class UIBase
{
public:
    /** Loads every setting from `state` and resolves the tooltip language, asking the desktop for the
        user's preferred language only when the setting is "System". Message thread. */
    explicit UIBase (juce::AudioProcessorValueTreeState& state);

    /** As above, with the source of the preferred language (a tag such as "ja-JP") given. */
    UIBase (juce::AudioProcessorValueTreeState& state, const std::function<juce::String()>& preferredLanguage);

    /** The UTF-8 tooltip text of a label (0 to 78) in the resolved language `languageIdx`; English where
        the language has no translation, empty for a label that has no text. Message thread. */
    std::string getToolTipText (multilingual::Labels label) const;

    /** Writes every keyed setting back into the tree, each key inside its own change gesture, changed or
        not. Not written: window size, font size, lasso, renderer kind, visibility, resolved language.
        Message thread (drives listeners). */
    void saveToAPVTS() const;

    /** Colour `entry` (taken modulo the map's length) of the colour map chosen by `colourMap1Idx`
        (`colourMap2Idx`); an index that names no map reads the default map. Message thread. */
    juce::Colour getColourMap1Colour (size_t entry) const;
    juce::Colour getColourMap2Colour (size_t entry) const;

    // Message thread: the settings tree, kept for the object's life.
    juce::AudioProcessorValueTreeState& state;
    juce::ValueTree uiSettingTree{"ui_setting"};
    juce::ValueTree boxSettingTree{"box_setting"};

    // Message thread: fontSize is written by the main panel at each layout; the rest by the settings pages.
    float fontSize{0.0f};
    std::array<juce::Colour, kColourNames.size()> colours{};
    float wheelSensitivity{1.0f}, wheelFineSensitivity{0.12f};
    float dragSensitivity{1.0f}, dragFineSensitivity{0.25f};
    size_t rotaryStyleIdx{0};

    // Any thread: atomics, read by the display worker and the panels.
    std::atomic<size_t> refreshRateIdx{2};

    // Message thread.
    float rotaryDragSensitivity{1.0f};

    // Any thread: atomics.
    std::atomic<float> fftExtraTilt{0.0f}, fftExtraSpeed{1.0f};
    std::atomic<float> singleCurveThickness{1.0f}, sumCurveThickness{1.0f};
    std::array<std::atomic<bool>, 8> isBandInLasso{};
    std::atomic<bool> isWheelShiftReverse{false};
    std::atomic<bool> isSliderDoubleClickOpenEditor{false};
    std::atomic<int> defaultPassFilterSlopeIdx{1};
    std::atomic<bool> isGlobalDynLinkOn{true};
    std::atomic<int> rendererIdx{1};
    std::atomic<bool> isHardwareRenderer{true};

    // Message thread.
    bool isEditorShowing{false};
    size_t colourMap1Idx{1}, colourMap2Idx{5};
    int fftOrderIdx{1};
    bool isTooltipOn{true};
    int tooltipLangIdx{1};

    // Message thread: fixed when the object is built; only getToolTipText reads it.
    int languageIdx{1};

private:
    void loadFromAPVTS();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIBase)
};
} // namespace kwgui
