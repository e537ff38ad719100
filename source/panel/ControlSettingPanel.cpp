/*
 * Moves eight mouse-control settings between the page's sliders and boxes, the fields of the
 * shared interface state uiBase, and the settings tree. loadSetting goes from fields to controls;
 * saveSetting goes from controls to fields and then to the tree. exportControls builds its XML
 * from the controls, while importControls fills the fields from a file and then brings both tree
 * and controls up to date. Presses on the two exchange labels reach mouseDown, which opens a
 * dialog whose chosen file comes back to those last two methods.
 */
#include "panel/ControlSettingPanel.h"

#include "parameters/ParameterIndex.h"
#include <charconv>
#include <cmath>
#include <optional>

#include "panel/SettingRowLayout.h"
#include "parameters/StateParameters.h"

namespace kwpanel
{
namespace
{
using kwgui::CompactLinearSliderLookAndFeel;
using kwgui::multilingual::kNoTooltip;

constexpr float kDoubleClickBoxShare = 0.425f;

// exportControls and importControls share these names. The numeric settings' names are spelled out
// in both methods instead, so a change to one must be made in the other.
constexpr const char* kRotaryStyleTag = "rotary_style";
constexpr const char* kDoubleClickTag = "slider_double_click_func";
constexpr const char* kWheelReverseTag = "wheel_shift_reverse";
constexpr const char* kValueAttribute = "value";

/** One of the five numeric settings: its file element (also its state key), its field in the interface state
    and its range (that of its state parameter). */
struct NumericSetting
{
    const char* tag;
    // Refers to the field inside uiBase, so assigning to it changes the interface state at once.
    float& field;
    const juce::NormalisableRange<float>& range;
};

/** The double that the float's shortest decimal text names: 0.01f gives 0.01, not 0.0099999998, so a slider
    built on a single-precision range steps through round values. */
double decimalOf (float value)
{
    // Room for the shortest form of any float. to_chars adds no terminator, so written.ptr marks
    // where the parse must stop.
    char text[32];
    const auto written = std::to_chars (std::begin (text), std::end (text), value);
    double result = 0.0;
    std::from_chars (std::begin (text), written.ptr, result);
    return result;
}

/** The state of a two-item switch box (item 2 is on), or fallback when nothing is selected. */
bool switchState (juce::ComboBox& box, bool fallback)
{
    // A juce::ComboBox reports id 0 when nothing is selected, so item ids start at 1: id 1 gives
    // false, id 2 gives true.
    const auto id = box.getSelectedId();
    return id == 0 ? fallback : id != 1;
}

} // namespace

ControlSettingPanel::ControlSettingPanel (kwgui::UIBase& base)
    : uiBase (base), nameLAF (base), wheelSlider ("Rough", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      wheelFineSlider ("Fine", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      dragSlider ("Rough", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      dragFineSlider ("Fine", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      wheelReverseBox (kwstate::wheelShiftReverse::choices, base, kNoTooltip),
      rotaryStyleBox (kwstate::rotaryStyle::choices, base, kNoTooltip),
      rotaryDragSlider ("Distance", base, CompactLinearSliderLookAndFeel::horizontal, kNoTooltip),
      sliderDoubleClickBox (kwstate::sliderDoubleClickFunc::choices, base, kNoTooltip)
{
    SettingRowLayout::setUpLabel (wheelLabel, "Mouse-Wheel Sensitivity", juce::Justification::centredRight, nameLAF);
    SettingRowLayout::setUpLabel (dragLabel, "Mouse-Drag Sensitivity", juce::Justification::centredRight, nameLAF);
    SettingRowLayout::setUpLabel (rotaryStyleLabel, "Rotary Slider Style", juce::Justification::centredRight, nameLAF);
    SettingRowLayout::setUpLabel (sliderDoubleClickLabel, "Slider Double Click", juce::Justification::centredRight, nameLAF);
    SettingRowLayout::setUpLabel (importLabel, "Import Controls", juce::Justification::centred, nameLAF);
    SettingRowLayout::setUpLabel (exportLabel, "Export Controls", juce::Justification::centred, nameLAF);

    // The sliders span their state parameters' ranges, and Alt + double-click returns them to their defaults.
    const std::pair<kwgui::CompactLinearSlider*, float> defaults[] = {
        {&wheelSlider, kwstate::wheelSensitivity::defaultV},
        {&wheelFineSlider, kwstate::wheelFineSensitivity::defaultV},
        {&dragSlider, kwstate::dragSensitivity::defaultV},
        {&dragFineSlider, kwstate::dragFineSensitivity::defaultV},
        {&rotaryDragSlider, kwstate::rotaryDragSensitivity::defaultV}};
    // Matched to defaults by index, so both lists must keep the same order; otherwise a slider
    // gets another setting's range.
    const juce::NormalisableRange<float>* ranges[] = {
        &kwstate::wheelSensitivity::range, &kwstate::wheelFineSensitivity::range, &kwstate::dragSensitivity::range,
        &kwstate::dragFineSensitivity::range, &kwstate::rotaryDragSensitivity::range};
    for (size_t i = 0; i < std::size (defaults); ++i)
    {
        auto& slider = defaults[i].first->getSlider();
        slider.setRange (decimalOf (ranges[i]->start), decimalOf (ranges[i]->end), decimalOf (ranges[i]->interval));
        slider.setDoubleClickReturnValue (true, defaults[i].second, juce::ModifierKeys::altModifier);
    }

    for (auto* child : std::initializer_list<juce::Component*>{
             &wheelLabel, &dragLabel, &wheelSlider, &wheelFineSlider, &dragSlider, &dragFineSlider, &wheelReverseBox,
             &rotaryStyleLabel, &rotaryStyleBox, &rotaryDragSlider, &sliderDoubleClickLabel, &sliderDoubleClickBox,
             &importLabel, &exportLabel})
        addAndMakeVisible (child);

    for (auto* label : {&importLabel, &exportLabel})
    {
        // The labels have no click handler of their own here; the panel listens to them, and false
        // leaves out their child components.
        label->addMouseListener (this, false);
        label->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    // Must follow the setRange calls: a slider limits a new value to the range it has at that
    // moment, so loading earlier could cut values to the slider's initial range.
    loadSetting();
}

// Unhooks the panel as listener and takes nameLAF off the labels while all of them still exist.
ControlSettingPanel::~ControlSettingPanel()
{
    importLabel.removeMouseListener (this);
    exportLabel.removeMouseListener (this);
    for (auto* label : {&wheelLabel, &dragLabel, &rotaryStyleLabel, &sliderDoubleClickLabel, &importLabel, &exportLabel})
        label->setLookAndFeel (nullptr);
}

void ControlSettingPanel::mouseDown (const juce::MouseEvent& event)
{
    // The panel also receives presses on its own background; eventComponent is then the panel
    // itself and neither branch runs.
    if (event.eventComponent == &importLabel)
        chooseFileToImport();
    else if (event.eventComponent == &exportLabel)
        chooseFileToExport();
}

void ControlSettingPanel::chooseFileToImport()
{
    // The Result of importControls is returned to fileExchange, so a failure reaches the object
    // that ran the dialog.
    fileExchange.chooseFileToImport ([this] (const juce::File& file) { return importControls (file); });
}

void ControlSettingPanel::chooseFileToExport()
{
    fileExchange.chooseFileToExport ([this] (const juce::File& file) { return exportControls (file); });
}

void ControlSettingPanel::resized()
{
    SettingRowLayout layout (getLocalBounds(), uiBase.fontSize);
    const auto unit = layout.getControlUnit();
    layout.placeRow (wheelLabel, {{&wheelSlider, unit}, {&wheelFineSlider, unit}, {&wheelReverseBox, unit}});
    layout.placeRow (dragLabel, {{&dragSlider, unit}, {&dragFineSlider, unit}});
    layout.placeRow (rotaryStyleLabel, {{&rotaryStyleBox, unit}, {&rotaryDragSlider, unit}});
    layout.placeRow (sliderDoubleClickLabel, {{&sliderDoubleClickBox, layout.getControlUnit (kDoubleClickBoxShare)}});
    layout.placeImportExportRow (importLabel, exportLabel);
}

void ControlSettingPanel::loadSetting()
{
    const auto note = juce::sendNotificationSync;
    wheelSlider.getSlider().setValue (uiBase.wheelSensitivity, note);
    wheelFineSlider.getSlider().setValue (uiBase.wheelFineSensitivity, note);
    dragSlider.getSlider().setValue (uiBase.dragSensitivity, note);
    dragFineSlider.getSlider().setValue (uiBase.dragFineSensitivity, note);
    rotaryDragSlider.getSlider().setValue (uiBase.rotaryDragSensitivity, note);
    // Ids 1 and 2 stand for off and on, the mapping that switchState reverses.
    getWheelReverseBox().setSelectedId (uiBase.isWheelShiftReverse.load() ? 2 : 1, note);
    // The index is limited to the last style before 1 is added to make an item id. With three
    // styles, a stored index of 7 becomes 2 and selects id 3.
    getRotaryStyleBox().setSelectedId (
        static_cast<int> (juce::jmin (uiBase.rotaryStyleIdx, kwstate::rotaryStyle::styles.size() - 1)) + 1, note);
    getSliderDoubleClickBox().setSelectedId (uiBase.isSliderDoubleClickOpenEditor.load() ? 2 : 1, note);
}

// A box with nothing selected leaves its field as it was, so an empty selection never overwrites a
// setting.
void ControlSettingPanel::saveSetting()
{
    uiBase.wheelSensitivity = static_cast<float> (wheelSlider.getSlider().getValue());
    uiBase.wheelFineSensitivity = static_cast<float> (wheelFineSlider.getSlider().getValue());
    uiBase.dragSensitivity = static_cast<float> (dragSlider.getSlider().getValue());
    uiBase.dragFineSensitivity = static_cast<float> (dragFineSlider.getSlider().getValue());
    uiBase.isWheelShiftReverse.exchange (switchState (getWheelReverseBox(), uiBase.isWheelShiftReverse.load()));
    // Reverses the index-plus-one ids of loadSetting: id 3 stores index 2. Id 0 has to be kept
    // out, since subtracting 1 and converting to size_t would give a huge index.
    if (const auto id = getRotaryStyleBox().getSelectedId(); id > 0)
        uiBase.rotaryStyleIdx = static_cast<size_t> (id - 1);
    uiBase.rotaryDragSensitivity = static_cast<float> (rotaryDragSlider.getSlider().getValue());
    uiBase.isSliderDoubleClickOpenEditor.exchange (
        switchState (getSliderDoubleClickBox(), uiBase.isSliderDoubleClickOpenEditor.load()));
    // Takes no values from here, so it has to come after every field has been assigned.
    uiBase.saveToAPVTS();
}

// Reads the controls, so edits not yet saved are exported too; uiBase only fills in for a box with
// nothing selected. Each slider value passes through float first, so the file holds the number
// saveSetting would store.
juce::Result ControlSettingPanel::exportControls (const juce::File& file)
{
    const auto styleId = getRotaryStyleBox().getSelectedId();
    const auto rotaryStyle = styleId > 0 ? static_cast<size_t> (styleId - 1) : uiBase.rotaryStyleIdx;

    // Floats are widened to double, so each value reads back as the same float.
    const std::pair<const char*, double> values[] = {
        {"drag_fine_sensitivity", static_cast<float> (dragFineSlider.getSlider().getValue())},
        {"drag_sensitivity", static_cast<float> (dragSlider.getSlider().getValue())},
        {"wheel_fine_sensitivity", static_cast<float> (wheelFineSlider.getSlider().getValue())},
        {"wheel_sensitivity", static_cast<float> (wheelSlider.getSlider().getValue())},
        {"rotary_drag_sensitivity", static_cast<float> (rotaryDragSlider.getSlider().getValue())},
        {kRotaryStyleTag, static_cast<double> (rotaryStyle)},
        {kDoubleClickTag,
         switchState (getSliderDoubleClickBox(), uiBase.isSliderDoubleClickOpenEditor.load()) ? 1.0 : 0.0},
        {kWheelReverseTag, switchState (getWheelReverseBox(), uiBase.isWheelShiftReverse.load()) ? 1.0 : 0.0}};

    // Each setting becomes one child element of the root, named by its tag, with the number in its
    // value attribute. The root owns the children, so nothing needs freeing.
    juce::XmlElement root (SettingFileExchange::kRootTag);
    for (const auto& [tag, value] : values)
        root.createNewChildElement (tag)->setAttribute (kValueAttribute, value);
    return SettingFileExchange::writeSettings (root, file);
}

// Works in three stages: read the file, copy each setting found into its field, then publish.
// Settings absent from the file keep their current values, so a partial file is accepted.
juce::Result ControlSettingPanel::importControls (const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> root;
    // Returning here keeps valueOf, which dereferences root, from running after a failed read.
    if (const auto read = SettingFileExchange::readSettings (file, root); read.failed())
        return read;

    const NumericSetting numeric[] = {
        {"drag_fine_sensitivity", uiBase.dragFineSensitivity, kwstate::dragFineSensitivity::range},
        {"drag_sensitivity", uiBase.dragSensitivity, kwstate::dragSensitivity::range},
        {"wheel_fine_sensitivity", uiBase.wheelFineSensitivity, kwstate::wheelFineSensitivity::range},
        {"wheel_sensitivity", uiBase.wheelSensitivity, kwstate::wheelSensitivity::range},
        {"rotary_drag_sensitivity", uiBase.rotaryDragSensitivity, kwstate::rotaryDragSensitivity::range}};

    // A value that is not a finite number leaves its setting as it is.
    const auto valueOf = [&root] (const char* tag) -> std::optional<double>
    {
        // A missing element and a non-finite value both come back as nullopt, so callers skip the
        // setting and do not count it as found.
        const auto* element = SettingFileExchange::findSetting (*root, tag);
        if (element == nullptr)
            return std::nullopt;
        const auto v = element->getDoubleAttribute (kValueAttribute, 0.0);
        return std::isfinite (v) ? std::optional<double> (v) : std::nullopt;
    };

    // Set by the first usable value of any kind; while it is false, no field has been written.
    bool foundAny = false;
    for (const auto& setting : numeric)
        if (const auto v = valueOf (setting.tag))
        {
            // Limits to the range but does not round to the slider's step: with a range of 0 to 2,
            // a file value of 5 is stored as 2.
            setting.field = juce::jlimit (setting.range.start, setting.range.end, static_cast<float> (*v));
            foundAny = true;
        }
    if (const auto v = valueOf (kRotaryStyleTag))
    {
        uiBase.rotaryStyleIdx = kwp::parameterIndex (*v, kwstate::rotaryStyle::styles.size());
        foundAny = true;
    }
    if (const auto v = valueOf (kDoubleClickTag))
    {
        // Export writes 1 or 0, so the threshold lies midway; exactly 0.5 counts as off.
        uiBase.isSliderDoubleClickOpenEditor.exchange (*v > 0.5);
        foundAny = true;
    }
    if (const auto v = valueOf (kWheelReverseTag))
    {
        uiBase.isWheelShiftReverse.exchange (*v > 0.5);
        foundAny = true;
    }
    // Leaves before the tree or the page is touched, so a file without usable settings has no
    // effect.
    if (!foundAny)
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" holds no control settings.");

    // saveSetting would be wrong here: it first copies the controls, which still show the old
    // values, over the imported fields. The tree is written from the fields, and then loadSetting
    // updates the controls.
    uiBase.saveToAPVTS();
    loadSetting();
    return juce::Result::ok();
}
} // namespace kwpanel
