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

void BackgroundPanel::setBackdrop (Backdrop newBackdrop)
{
    backdrop = std::move (newBackdrop);
    setOpaque (backdrop != nullptr);
    // The cached image takes its pixel format from the opacity when it is made: make it afresh.
    setBufferedToImage (false);
    setBufferedToImage (true);
    repaint();
}

void BackgroundPanel::paint (juce::Graphics& g)
{
    if (backdrop)
        backdrop (g);
}

void BackgroundPanel::resized()
{
    gridPanel.setBounds (getLocalBounds());
}
} // namespace kwpanel
