#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

#include "PluginProcessor.h"
#include "gui/ComboBoxAttachment.h"
#include "gui/CompactCombobox.h"
#include "gui/UIBase.h"

namespace kwpanel
{
/**
    The narrow strip right of the curve display: two columns of dB labels, the left one for the band curves
    (range "maximum_db"), the right one for the analyzers (floor "minimum_fft_db"), with a box at the top that
    chooses the first and one at the bottom that chooses the second. The boxes are bound to the parameters, so a
    preset or the host moves them, and every change of either box refreshes the labels.

    Message thread; the two ranges are atomics only so that other threads may read them.
*/
class ScalePanel final : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Heights of the five label rows as fractions of the label area. */
    static constexpr std::array<float, 5> kScaleDBs{1.0f / 6.0f, 2.0f / 6.0f, 3.0f / 6.0f, 4.0f / 6.0f, 5.0f / 6.0f};
    /** The boxes are never taller than this. */
    static constexpr int kBoxHeight = 18;
    /** Analyzer labels below this level are left out: the strip is too short to read them. */
    static constexpr int kLowestAnalyzerLabel = -100;

    ScalePanel (PluginProcessor& processor, kwgui::UIBase& base);
    ~ScalePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The curves' range in dB (6, 12 or 30) and the analyzers' floor (-60, -72, -96 or -120). Any thread. */
    float getMaximumDB() const noexcept { return maximumDB.load(); }
    float getMinimumDB() const noexcept { return minimumDB.load(); }

    /** The texts of the left (curve) and right (analyzer) rows, top to bottom; an empty text is not drawn. */
    std::array<juce::String, kScaleDBs.size()> getCurveLabels() const;
    std::array<juce::String, kScaleDBs.size()> getAnalyzerLabels() const;

    /** Where row `row` draws its curve label (the analyzer label sits beside it). */
    juce::Rectangle<float> getCurveLabelArea (size_t row) const;

    kwgui::CompactCombobox& getTopBox() noexcept { return topBox; }
    kwgui::CompactCombobox& getBottomBox() noexcept { return bottomBox; }

private:
    /** Takes both ranges from the boxes' selections (an empty selection keeps the range) and repaints. */
    void refresh();

    // Message thread.
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    kwgui::CompactCombobox topBox, bottomBox;
    juce::OwnedArray<kwgui::ComboBoxAttachment> attachments;

    // Written by refresh, read by paint.
    std::atomic<float> maximumDB{12.0f}, minimumDB{-72.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalePanel)
};
} // namespace kwpanel
