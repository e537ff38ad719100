/*
 * Draws two columns of dB labels and holds the two ranges they are computed from. A change of
 * either box, by the user or through its parameter attachment, calls refresh, which copies the
 * selected table values into the atomics and repaints. paint then derives the label texts from
 * those atomics again, so no texts are stored. Other threads can read the ranges without touching
 * the boxes.
 */
#include "panel/ScalePanel.h"

#include "gui/EmbeddedFonts.h"
#include "panel/Attach.h"
#include "parameters/NAParameters.h"

#include <cmath>

namespace kwpanel
{
namespace
{
constexpr kwgui::multilingual::Labels kTooltip{56};
// Menu item sizes: the analyzer floors are the longer texts.
constexpr float kTopItemWidth = 60.0f, kBottomItemWidth = 75.0f;
constexpr int kItemHeight = 20;
// The curve labels take the left part of the strip, the analyzer labels most of the rest.
constexpr float kCurveColumnWidth = 0.4f, kAnalyzerColumnWidth = 0.5f;
// Label rows spread slightly beyond the label area so that the middle row sits on the curves' 0 dB line.
constexpr float kRowSpread = 1.02f;
constexpr float kLabelHeightPerFont = 1.5f;

// Item i of the box stands for values[i], so the choices and the dB table must keep the same order
// and length. With nothing selected the index is -1 and the target keeps its previous value.
template <typename Table>
void takeChoice (const juce::ComboBox& box, const Table& values, std::atomic<float>& target)
{
    const auto index = box.getSelectedItemIndex();
    if (index >= 0 && static_cast<size_t> (index) < values.size())
        target.store (values[static_cast<size_t> (index)]);
}
} // namespace

ScalePanel::ScalePanel (PluginProcessor& processor, kwgui::UIBase& base)
    : parametersNARef (processor.parametersNA), uiBase (base),
      topBox (kwstate::maximumDB::choices, base, kwgui::multilingual::kNoTooltip),
      bottomBox (kwstate::minimumFFTDB::choices, base, kwgui::multilingual::kNoTooltip)
{
    // Highlighted items: the curves' colour in the top box, light grey in the bottom one.
    const auto configure = [this] (kwgui::CompactCombobox& box, int colourMode, float itemWidth)
    {
        auto& look = box.getLAF();
        look.setColourMode (colourMode);
        look.setItemWidth (itemWidth);
        look.setItemHeight (kItemHeight);
        box.getBox().setJustificationType (juce::Justification::centred);
        box.getBox().onChange = [this] { refresh(); };
    };
    configure (topBox, 1, kTopItemWidth);
    configure (bottomBox, 2, kBottomItemWidth);

    attach ({&topBox.getBox(), &bottomBox.getBox()}, {kwstate::maximumDB::ID, kwstate::minimumFFTDB::ID},
            parametersNARef, attachments);

    addAndMakeVisible (topBox);
    addAndMakeVisible (bottomBox);
    // Called directly because attaching need not have changed either selection, in which case
    // onChange would not have run and the ranges would still be the defaults.
    refresh();

    setTooltip (juce::String::fromUTF8 (uiBase.getToolTipText (kTooltip).c_str()));
    // The strip is painted into a cached image, so new labels show up only after a repaint, which
    // refresh asks for.
    setBufferedToImage (true);
}

// The attachments go before the boxes they move (reverse declaration order).
ScalePanel::~ScalePanel() = default;

void ScalePanel::refresh()
{
    takeChoice (topBox.getBox(), kwstate::maximumDB::dBs, maximumDB);
    takeChoice (bottomBox.getBox(), kwstate::minimumFFTDB::dBs, minimumDB);
    repaint();
}

void ScalePanel::resized()
{
    // A strip lower than kBoxHeight shrinks the boxes with it: a height of 12 gives boxes of 12,
    // not 18.
    const auto boxHeight = juce::jmin (getHeight(), kBoxHeight);
    topBox.setBounds (0, 0, getWidth(), boxHeight);
    bottomBox.setBounds (0, getHeight() - boxHeight, getWidth(), boxHeight);
}

std::array<juce::String, ScalePanel::kScaleDBs.size()> ScalePanel::getCurveLabels() const
{
    std::array<juce::String, kScaleDBs.size()> labels;
    // Read once, so all five rows use the same range even if it changes meanwhile. A range of 12
    // gives 12 - 2 * 1/6 * 12 = 8 in the first row, then 4, 0, -4 and -8.
    const auto range = maximumDB.load();
    // Rows read +2/3, +1/3, 0, -1/3, -2/3 of the range, top to bottom.
    for (size_t i = 0; i < kScaleDBs.size(); ++i)
        labels[i] = juce::String (std::lround (range - 2.0f * kScaleDBs[i] * range));
    return labels;
}

std::array<juce::String, ScalePanel::kScaleDBs.size()> ScalePanel::getAnalyzerLabels() const
{
    std::array<juce::String, kScaleDBs.size()> labels;
    const auto floor = minimumDB.load();
    // A floor of -120 gives -20, -40, -60, -80 and -100. Rounding comes before the comparison, so
    // a tiny float error cannot drop the -100 that sits exactly on the limit. A row that fails the
    // test keeps its empty string, which paint skips.
    for (size_t i = 0; i < kScaleDBs.size(); ++i)
        if (const auto level = std::lround (floor * kScaleDBs[i]); level >= kLowestAnalyzerLabel)
            labels[i] = juce::String (level);
    return labels;
}

juce::Rectangle<float> ScalePanel::getCurveLabelArea (size_t row) const
{
    const auto f = uiBase.fontSize;
    const auto labelAreaHeight = static_cast<float> (getHeight()) - 2.0f * f;
    // With height 320 and font size 10 the label area is 300 high, and the middle row starts at
    // 1.02 * 0.5 * 300 - 1 = 152. Its box is 15 high, so the text centres at 159.5, next to the
    // strip's middle at 160.
    const auto y = kRowSpread * kScaleDBs[row] * labelAreaHeight - 1.0f;
    return {0.0f, y, kCurveColumnWidth * static_cast<float> (getWidth()), kLabelHeightPerFont * f};
}

void ScalePanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    g.setFont (kwgui::getNunitoFont (uiBase.fontSize));

    const auto curveLabels = getCurveLabels();
    const auto analyzerLabels = getAnalyzerLabels();
    const auto curveColour = uiBase.getColourMap2Colour (0);
    for (size_t i = 0; i < kScaleDBs.size(); ++i)
    {
        const auto area = getCurveLabelArea (i);
        g.setColour (curveColour);
        g.drawText (curveLabels[i], area, juce::Justification::centredRight, true);
        if (analyzerLabels[i].isEmpty())
            continue;
        g.setColour (juce::Colours::lightgrey);
        // Same row, moved right: at a width of 100 the curve label ends at 40 and the analyzer
        // label runs from 40 to 90, leaving 10 free at the right edge.
        g.drawText (analyzerLabels[i], area.withX (kCurveColumnWidth * w).withWidth (kAnalyzerColumnWidth * w),
                    juce::Justification::centredRight, true);
    }
}
} // namespace kwpanel
