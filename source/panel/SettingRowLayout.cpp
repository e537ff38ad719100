/*
 * Stacks rows down a settings page by cutting them off the top of a shrinking rectangle, so the
 * order of the placing calls is the order of the rows on screen. A row is then cut up from the
 * left in the same way, while its shares are taken from the page width stored at construction.
 */
#include "panel/SettingRowLayout.h"

namespace kwpanel
{
namespace
{
constexpr float kCaptionWidth = 0.3f;
constexpr float kControlsX = 0.35f;
constexpr float kRowHeightInFontUnits = 3.0f;
constexpr float kImportExportWidth = 0.45f;
constexpr float kImportExportGap = 0.1f;
} // namespace

SettingRowLayout::SettingRowLayout (juce::Rectangle<int> pageBounds, float fontSizeToUse)
    : area (pageBounds.toFloat()), width (static_cast<float> (pageBounds.getWidth())), fontSize (fontSizeToUse)
{
}

float SettingRowLayout::getControlUnit (float share) const
{
    // On a page 600 wide with a font size of 10, a share of 0.3 gives 0.3 * (300 - 20) = 84.
    return share * (0.5f * width - 2.0f * fontSize);
}

juce::Rectangle<float> SettingRowLayout::nextRow()
{
    // JUCE clips a cut to what is left, so a row past the page's bottom gets a height of zero
    // instead of running over the edge.
    area.removeFromTop (fontSize);
    return area.removeFromTop (kRowHeightInFontUnits * fontSize);
}

void SettingRowLayout::placeRow (juce::Component& caption,
                                 std::initializer_list<std::pair<juce::Component*, float>> controls,
                                 float gapInFontUnits)
{
    auto row = nextRow();
    caption.setBounds (row.removeFromLeft (kCaptionWidth * width).toNearestInt());
    row.removeFromLeft ((kControlsX - kCaptionWidth) * width);
    bool isFirst = true;
    for (const auto& [control, nominalWidth] : controls)
    {
        // The gap goes before each control but the first, which must start exactly at kControlsX;
        // once the row is used up, later controls get a width of zero.
        if (!isFirst)
            row.removeFromLeft (juce::jmin (row.getWidth(), gapInFontUnits * fontSize));
        isFirst = false;
        control->setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), nominalWidth)).toNearestInt());
    }
}

void SettingRowLayout::placeImportExportRow (juce::Component& importLabel, juce::Component& exportLabel)
{
    auto row = nextRow();
    importLabel.setBounds (row.removeFromLeft (kImportExportWidth * width).toNearestInt());
    row.removeFromLeft (juce::jmin (row.getWidth(), kImportExportGap * width));
    exportLabel.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), kImportExportWidth * width)).toNearestInt());
}

void SettingRowLayout::setUpLabel (juce::Label& label, const juce::String& text, juce::Justification justification,
                                   juce::LookAndFeel& look)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setLookAndFeel (&look);
}
} // namespace kwpanel
