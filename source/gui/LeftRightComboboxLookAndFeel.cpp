/*
 * Draws a combo box as one picture with centred text on top. JUCE calls drawComboBox for the box
 * and drawLabel for the label inside it. The text colour is looked up at each paint, so a newly
 * stored index shows from the next repaint on.
 */
#include "gui/LeftRightComboboxLookAndFeel.h"

#include <BinaryData.h>

#include "gui/CJKFallbackFont.h"

namespace kwgui
{
LeftRightComboboxLookAndFeel::LeftRightComboboxLookAndFeel (UIBase& base)
    : uiBase (base),
      backgroundImage (juce::ImageCache::getFromMemory (BinaryData::LR_BG_png, BinaryData::LR_BG_pngSize))
{
}

LeftRightComboboxLookAndFeel::~LeftRightComboboxLookAndFeel() = default;

juce::Colour LeftRightComboboxLookAndFeel::getTextColour() const
{
    return uiBase.getColourMap1Colour (colourIdx.load());
}

int LeftRightComboboxLookAndFeel::getMenuWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar;
}

void LeftRightComboboxLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int,
                                                 juce::ComboBox& box)
{
    // Without a valid image the background stays unpainted, but the label still draws its text.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, box.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void LeftRightComboboxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label spans the whole box, with no room kept for an arrow, so text centred in it is
    // centred in the box.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}

void LeftRightComboboxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto text = label.getText();
    g.setColour (getTextColour());
    g.setFont (withCJKFallback (juce::Font (kFontHeight), text));
    g.drawText (text, label.getLocalBounds(), juce::Justification::centred, true);
}
} // namespace kwgui
