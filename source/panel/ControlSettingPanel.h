#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"
#include "panel/SettingFileExchange.h"

namespace kwpanel
{
/** The control page of the settings overlay: how the mouse drives the editor's controls (wheel and drag
    sensitivities, Shift reversing the wheel, the knob style and drag distance, what a double-click on a slider
    does), with "Import Controls" / "Export Controls" exchanging these eight values with a settings file.
    Message thread. */
class ControlSettingPanel final : public juce::Component
{
public:
    /** Height of the page in font units (the overlay sizes it; the rows need 20). */
    static constexpr float kHeightInFontUnits = 21.0f;

    explicit ControlSettingPanel (kwgui::UIBase& base);
    ~ControlSettingPanel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    /** Shows the interface state's eight control settings. */
    void loadSetting();

    /** Copies the page into the interface state, then writes it to the settings tree. */
    void saveSetting();

    /** Writes the eight settings as the page shows them to file; the interface state is not touched. */
    juce::Result exportControls (const juce::File& file);

    /** Reads the settings found in a file into the interface state (numbers limited to their ranges), writes it
        to the settings tree and shows it. A file that cannot be read, has another root element or holds none
        of the settings changes nothing and says why. */
    juce::Result importControls (const juce::File& file);

    /** Opens the load (save) dialog; what is chosen goes to importControls (exportControls). */
    void chooseFileToImport();
    void chooseFileToExport();

    kwgui::CompactLinearSlider& getWheelSlider() { return wheelSlider; }
    kwgui::CompactLinearSlider& getWheelFineSlider() { return wheelFineSlider; }
    kwgui::CompactLinearSlider& getDragSlider() { return dragSlider; }
    kwgui::CompactLinearSlider& getDragFineSlider() { return dragFineSlider; }
    kwgui::CompactLinearSlider& getRotaryDragSlider() { return rotaryDragSlider; }
    juce::ComboBox& getWheelReverseBox() { return wheelReverseBox.getBox(); }
    juce::ComboBox& getRotaryStyleBox() { return rotaryStyleBox.getBox(); }
    juce::ComboBox& getSliderDoubleClickBox() { return sliderDoubleClickBox.getBox(); }
    juce::Label& getImportLabel() { return importLabel; }
    juce::Label& getExportLabel() { return exportLabel; }
    SettingFileExchange& getFileExchange() { return fileExchange; }

private:
    kwgui::UIBase& uiBase;
    kwgui::NameLookAndFeel nameLAF;
    juce::Label wheelLabel, dragLabel;
    kwgui::CompactLinearSlider wheelSlider, wheelFineSlider, dragSlider, dragFineSlider;
    kwgui::CompactCombobox wheelReverseBox;
    juce::Label rotaryStyleLabel;
    kwgui::CompactCombobox rotaryStyleBox;
    kwgui::CompactLinearSlider rotaryDragSlider;
    juce::Label sliderDoubleClickLabel;
    kwgui::CompactCombobox sliderDoubleClickBox;
    juce::Label importLabel, exportLabel;
    SettingFileExchange fileExchange{*this, "control", "control.xml"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlSettingPanel)
};
} // namespace kwpanel
