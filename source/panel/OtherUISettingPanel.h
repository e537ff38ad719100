#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"

namespace kwpanel
{
/** The display page of the settings overlay: rendering engine, refresh rate, the analyzer's extra tilt, speed
    and resolution, the curve thicknesses, the defaults for new pass filters and the dynamic link, and the
    tooltip switch and language. Message thread. */
class OtherUISettingPanel final : public juce::Component
{
public:
    /** Height of the page in font units (the overlay sizes it; the rows need 28). */
    static constexpr float kHeightInFontUnits = 29.0f;

    explicit OtherUISettingPanel (kwgui::UIBase& base);
    ~OtherUISettingPanel() override;

    void resized() override;

    /** Shows the interface state's display settings. */
    void loadSetting();

    /** Copies the page into the interface state, then writes it to the settings tree. */
    void saveSetting();

    /** Replaces the renderer choices (ids 1, 2, ... in list order), keeping the chosen position where it can;
        a box with nothing chosen stays so. */
    void setRendererList (const juce::StringArray& names);

    juce::ComboBox& getRendererBox() { return rendererBox.getBox(); }
    juce::ComboBox& getRefreshRateBox() { return refreshRateBox.getBox(); }
    juce::ComboBox& getFftOrderBox() { return fftOrderBox.getBox(); }
    juce::ComboBox& getDefaultSlopeBox() { return defaultSlopeBox.getBox(); }
    juce::ComboBox& getDefaultDynLinkBox() { return defaultDynLinkBox.getBox(); }
    juce::ComboBox& getTooltipOnBox() { return tooltipOnBox.getBox(); }
    juce::ComboBox& getTooltipLangBox() { return tooltipLangBox.getBox(); }
    kwgui::CompactLinearSlider& getFftTiltSlider() { return fftTiltSlider; }
    kwgui::CompactLinearSlider& getFftSpeedSlider() { return fftSpeedSlider; }
    kwgui::CompactLinearSlider& getSingleCurveSlider() { return singleCurveSlider; }
    kwgui::CompactLinearSlider& getSumCurveSlider() { return sumCurveSlider; }
    juce::Component& getFftOrderControl() { return fftOrderBox; }
    juce::Component& getTooltipOnControl() { return tooltipOnBox; }
    juce::Component& getTooltipLangControl() { return tooltipLangBox; }

private:
    kwgui::UIBase& uiBase;
    kwgui::NameLookAndFeel nameLAF;
    juce::Label rendererLabel;
    kwgui::CompactCombobox rendererBox;
    juce::Label refreshRateLabel;
    kwgui::CompactCombobox refreshRateBox;
    juce::Label fftLabel;
    kwgui::CompactLinearSlider fftTiltSlider, fftSpeedSlider;
    kwgui::CompactCombobox fftOrderBox;
    juce::Label curveThicknessLabel;
    kwgui::CompactLinearSlider singleCurveSlider, sumCurveSlider;
    juce::Label defaultSlopeLabel;
    kwgui::CompactCombobox defaultSlopeBox;
    juce::Label defaultDynLinkLabel;
    kwgui::CompactCombobox defaultDynLinkBox;
    juce::Label tooltipLabel;
    kwgui::CompactCombobox tooltipOnBox, tooltipLangBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OtherUISettingPanel)
};
} // namespace kwpanel
