/*
 * Shows the display settings held in the shared UIBase as rows of boxes and sliders, and copies
 * them back on request. Construction gives the sliders their ranges and then fills the page
 * through loadSetting; after that, nothing here passes an edit on to UIBase until saveSetting
 * runs. Boxes are addressed by choice index throughout, and two small helpers translate between
 * that index and the box's selection, coping with empty boxes and missing selections.
 */
#include "panel/OtherUISettingPanel.h"

#include "panel/SettingRowLayout.h"
#include "parameters/StateParameters.h"

namespace kwpanel
{
namespace
{
using kwgui::CompactLinearSliderLookAndFeel;
using kwgui::multilingual::kNoTooltip;

constexpr float kRendererBoxShare = 0.6f;
constexpr float kTooltipGapInFontUnits = 3.0f;

/** Selects the item of choice index `index` (id index + 1), the last one when the box holds fewer. */
void selectIndex (juce::ComboBox& box, int index)
{
    // An empty box is skipped, since it has no last item to limit to. With 3 items, index 5
    // selects index 2 and index -1 selects index 0.
    const auto count = box.getNumItems();
    if (count > 0)
        box.setSelectedItemIndex (juce::jlimit (0, count - 1, index), juce::sendNotificationSync);
}

/** The choice index a box shows, or fallback when nothing is selected. */
int selectedIndex (juce::ComboBox& box, int fallback)
{
    // A ComboBox reports id 0 when nothing is selected, so real items must start at id 1. Id 3
    // gives index 2, and id 0 gives the fallback.
    const auto id = box.getSelectedId();
    return id > 0 ? id - 1 : fallback;
}

void setUpSlider (kwgui::CompactLinearSlider& slider, const juce::NormalisableRange<double>& range,
                  double doubleClickValue)
{
    // The range has to be in place before loadSetting sets a value, because a slider limits each
    // value to the range it has at that moment.
    slider.getSlider().setNormalisableRange (range);
    slider.getSlider().setDoubleClickReturnValue (true, doubleClickValue, juce::ModifierKeys::altModifier);
}
} // namespace

OtherUISettingPanel::OtherUISettingPanel (kwgui::UIBase& base)
    : uiBase (base), nameLAF (base), rendererBox (kwstate::renderingEngine::choices, base, kNoTooltip),
      refreshRateBox (kwstate::refreshRate::choices, base, kNoTooltip),
      fftTiltSlider ("Tilt", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      fftSpeedSlider ("Speed", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      fftOrderBox (kwstate::ffTOrder::choices, base, kNoTooltip),
      singleCurveSlider ("Single", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      sumCurveSlider ("Sum", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      defaultSlopeBox (kwstate::defaultPassFilterSlope::choices, base, kNoTooltip),
      defaultDynLinkBox (kwstate::dynLink::choices, base, kNoTooltip),
      tooltipOnBox (kwstate::tooltipON::choices, base, kNoTooltip),
      tooltipLangBox (kwstate::tooltipLang::choices, base, kNoTooltip)
{
    const std::pair<juce::Label*, const char*> captions[] = {{&rendererLabel, "Rendering Engine"},
                                                             {&refreshRateLabel, "Refresh Rate"},
                                                             {&fftLabel, "FFT"},
                                                             {&curveThicknessLabel, "Curve Thickness"},
                                                             {&defaultSlopeLabel, "Default Pass Filter Slope"},
                                                             {&defaultDynLinkLabel, "Default Dynamic Link"},
                                                             {&tooltipLabel, "Tooltip"}};
    for (const auto& [label, text] : captions)
        SettingRowLayout::setUpLabel (*label, text, juce::Justification::centredRight, nameLAF);

    setUpSlider (fftTiltSlider, kwstate::fftExtraTilt::doubleRange, kwstate::fftExtraTilt::defaultV);
    setUpSlider (fftSpeedSlider, kwstate::fftExtraSpeed::doubleRange, kwstate::fftExtraSpeed::defaultV);
    setUpSlider (singleCurveSlider, kwstate::singleCurveThickness::doubleRange,
                 kwstate::singleCurveThickness::defaultV);
    setUpSlider (sumCurveSlider, kwstate::sumCurveThickness::doubleRange, kwstate::sumCurveThickness::defaultV);

    for (auto* child : std::initializer_list<juce::Component*>{
             &rendererLabel, &rendererBox, &refreshRateLabel, &refreshRateBox, &fftLabel, &fftTiltSlider,
             &fftSpeedSlider, &fftOrderBox, &curveThicknessLabel, &singleCurveSlider, &sumCurveSlider,
             &defaultSlopeLabel, &defaultSlopeBox, &defaultDynLinkLabel, &defaultDynLinkBox, &tooltipLabel,
             &tooltipOnBox, &tooltipLangBox})
        addAndMakeVisible (child);

    loadSetting();
}

OtherUISettingPanel::~OtherUISettingPanel()
{
    // The labels refer to nameLAF without owning it, so each is detached before the members are
    // destroyed. A label added to the constructor's captions belongs in this list too.
    for (auto* label : {&rendererLabel, &refreshRateLabel, &fftLabel, &curveThicknessLabel, &defaultSlopeLabel,
                        &defaultDynLinkLabel, &tooltipLabel})
        label->setLookAndFeel (nullptr);
}

void OtherUISettingPanel::resized()
{
    // The layout is computed afresh from the current bounds and font size, so a changed font size
    // shows only after another call of resized().
    SettingRowLayout layout (getLocalBounds(), uiBase.fontSize);
    const auto unit = layout.getControlUnit();
    layout.placeRow (rendererLabel, {{&rendererBox, layout.getControlUnit (kRendererBoxShare)}});
    layout.placeRow (refreshRateLabel, {{&refreshRateBox, unit}});
    layout.placeRow (fftLabel, {{&fftTiltSlider, unit}, {&fftSpeedSlider, unit}, {&fftOrderBox, unit}});
    layout.placeRow (curveThicknessLabel, {{&singleCurveSlider, unit}, {&sumCurveSlider, unit}});
    layout.placeRow (defaultSlopeLabel, {{&defaultSlopeBox, unit}});
    layout.placeRow (defaultDynLinkLabel, {{&defaultDynLinkBox, unit}});
    layout.placeRow (tooltipLabel, {{&tooltipOnBox, unit}, {&tooltipLangBox, unit}}, kTooltipGapInFontUnits);
}

// Stored indices are limited by selectIndex to what each box holds. A stored 9 in a box of 5 items
// shows index 4, and a following saveSetting writes that 4 back to UIBase.
void OtherUISettingPanel::loadSetting()
{
    const auto note = juce::sendNotificationSync;
    selectIndex (getRendererBox(), uiBase.rendererIdx.load());
    selectIndex (getRefreshRateBox(), static_cast<int> (uiBase.refreshRateIdx.load()));
    fftTiltSlider.getSlider().setValue (uiBase.fftExtraTilt.load(), note);
    fftSpeedSlider.getSlider().setValue (uiBase.fftExtraSpeed.load(), note);
    selectIndex (getFftOrderBox(), uiBase.fftOrderIdx);
    singleCurveSlider.getSlider().setValue (uiBase.singleCurveThickness.load(), note);
    sumCurveSlider.getSlider().setValue (uiBase.sumCurveThickness.load(), note);
    selectIndex (getDefaultSlopeBox(), uiBase.defaultPassFilterSlopeIdx.load());
    // On/off settings map to index 1 and 0, so their choice lists must keep off first and on
    // second; saveSetting relies on the same order.
    selectIndex (getDefaultDynLinkBox(), uiBase.isGlobalDynLinkOn.load() ? 1 : 0);
    selectIndex (getTooltipOnBox(), uiBase.isTooltipOn ? 1 : 0);
    selectIndex (getTooltipLangBox(), uiBase.tooltipLangIdx);
}

// Each setting is stored on its own, so a reader on another thread can meet a mix of new and old
// values while this runs.
void OtherUISettingPanel::saveSetting()
{
    // A box with nothing selected keeps the setting in use, so no table is ever indexed with -1.
    uiBase.rendererIdx.exchange (selectedIndex (getRendererBox(), uiBase.rendererIdx.load()));
    uiBase.refreshRateIdx.exchange (static_cast<size_t> (
        selectedIndex (getRefreshRateBox(), static_cast<int> (uiBase.refreshRateIdx.load()))));
    uiBase.fftExtraTilt.exchange (static_cast<float> (fftTiltSlider.getSlider().getValue()));
    uiBase.fftExtraSpeed.exchange (static_cast<float> (fftSpeedSlider.getSlider().getValue()));
    uiBase.fftOrderIdx = selectedIndex (getFftOrderBox(), uiBase.fftOrderIdx);
    uiBase.singleCurveThickness.exchange (static_cast<float> (singleCurveSlider.getSlider().getValue()));
    uiBase.sumCurveThickness.exchange (static_cast<float> (sumCurveSlider.getSlider().getValue()));
    uiBase.defaultPassFilterSlopeIdx.exchange (
        selectedIndex (getDefaultSlopeBox(), uiBase.defaultPassFilterSlopeIdx.load()));
    // The bool fallback converts to 0 or 1, so an empty selection compares back to the value
    // already in use.
    uiBase.isGlobalDynLinkOn.exchange (selectedIndex (getDefaultDynLinkBox(), uiBase.isGlobalDynLinkOn.load()) == 1);
    uiBase.isTooltipOn = selectedIndex (getTooltipOnBox(), uiBase.isTooltipOn ? 1 : 0) == 1;
    uiBase.tooltipLangIdx = selectedIndex (getTooltipLangBox(), uiBase.tooltipLangIdx);
    // Comes last because it writes out the UIBase members assigned above.
    uiBase.saveToAPVTS();
}

void OtherUISettingPanel::setRendererList (const juce::StringArray& names)
{
    auto& box = getRendererBox();
    // Has to be read before clear(), which drops the selection. With position 3 and a new list of
    // 2 names, index 1 ends up selected; position -1 means nothing was chosen, and the box stays
    // that way.
    const auto position = box.getSelectedItemIndex();
    box.clear (juce::sendNotificationSync);
    box.addItemList (names, 1);
    if (position >= 0)
        selectIndex (box, position);
}
} // namespace kwpanel
