#include "panel/BackgroundPanel.h"

namespace kwpanel
{
BackgroundPanel::BackgroundPanel (kwgui::UIBase& uiBase) : gridPanel (uiBase)
{
    setInterceptsMouseClicks (false, true);
    setOpaque (false);
    addAndMakeVisible (gridPanel);
    setBufferedToImage (true);
}

BackgroundPanel::~BackgroundPanel() = default;

void BackgroundPanel::resized()
{
    gridPanel.setBounds (getLocalBounds());
}
} // namespace kwpanel
